#include "platform/line_breaks.h"

#include <dlfcn.h>
#include <unicode/ubrk.h>
#include <unicode/utext.h>
#include <unicode/uvernum.h>

#include <cstdint>

// ICU's headers rename every entry point after its version (ubrk_open is
// ubrk_open_72): the names to look up are the macros' expansions.
#define PELKO_ICU_STRING_OF(x) #x
#define PELKO_ICU_NAME(x) PELKO_ICU_STRING_OF(x)

namespace pelko::platform {
namespace {

// The entry points of ICU's common library, looked up once.
struct IcuLineBreak {
  decltype(&ubrk_open) open = nullptr;
  decltype(&ubrk_setUText) set_text = nullptr;
  decltype(&ubrk_next) next = nullptr;
  decltype(&ubrk_close) close = nullptr;
  decltype(&utext_openUTF8) open_utf8 = nullptr;
  decltype(&utext_close) close_text = nullptr;
  bool loaded = false;
};

template <typename Fn>
bool LookUp(void* library, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  return fn != nullptr;
}

IcuLineBreak LoadIcu() {
  IcuLineBreak icu;
  // The library of the version built against, by its name in the system's
  // search path; it is never closed, since every later placement uses it.
  void* library =
      dlopen("libicuuc.so." PELKO_ICU_NAME(U_ICU_VERSION_MAJOR_NUM), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return icu;
  icu.loaded = LookUp(library, PELKO_ICU_NAME(ubrk_open), icu.open) &&
               LookUp(library, PELKO_ICU_NAME(ubrk_setUText), icu.set_text) &&
               LookUp(library, PELKO_ICU_NAME(ubrk_next), icu.next) &&
               LookUp(library, PELKO_ICU_NAME(ubrk_close), icu.close) &&
               LookUp(library, PELKO_ICU_NAME(utext_openUTF8), icu.open_utf8) &&
               LookUp(library, PELKO_ICU_NAME(utext_close), icu.close_text);
  return icu;
}

}  // namespace

bool FindLineBreaks(std::string_view utf8, std::vector<std::size_t>& breaks) {
  breaks.clear();
  // Made once and never changed, like the C library's locale of
  // base/terminal_width.cc.
  static const IcuLineBreak icu = LoadIcu();
  if (!icu.loaded) return false;
  UErrorCode status = U_ZERO_ERROR;
  UText* text = icu.open_utf8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
  // The root locale's rules: the phrase's language is not known.
  UBreakIterator* iterator = icu.open(UBRK_LINE, "", nullptr, 0, &status);
  if (U_SUCCESS(status)) icu.set_text(iterator, text, &status);
  bool found = U_SUCCESS(status);
  if (found) {
    // Over a UTF-8 text the iterator's positions are byte offsets.
    for (int32_t at = icu.next(iterator); at != UBRK_DONE; at = icu.next(iterator)) {
      const auto offset = static_cast<std::size_t>(at);
      if (offset > 0 && offset < utf8.size()) breaks.push_back(offset);
    }
  }
  if (iterator != nullptr) icu.close(iterator);
  if (text != nullptr) icu.close_text(text);
  if (!found) breaks.clear();
  return found;
}

}  // namespace pelko::platform
