// The tag-phrase file: LoadPhraseList on a file of any bytes, then
// SavePhraseList of the list as changed, then a second load: the round trip
// keeps every phrase, in order, and what did not fit the list.
//
// Input: the tag-phrase file, as it stands on disk.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "sig/phrase_list.h"

namespace {

using namespace pelko;
using fuzz::Check;

std::vector<std::string> Phrases(const sig::TagPhraseList& list) {
  std::vector<std::string> out;
  for (const sig::PhraseText& phrase : list.phrases) out.emplace_back(phrase.view());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  fuzz::ClearScratchDirectory();
  const std::string path = fuzz::WriteScratchFile("PELKO.TAG", file);

  sig::TagPhraseList list;
  Check(sig::LoadPhraseList(list, path).ok(), "the file loads");
  Check(list.PhraseCount() <= sig::MaxPhrases, "at most MaxPhrases");
  for (const sig::PhraseText& phrase : list.phrases) Check(!phrase.empty(), "no empty phrase");

  sig::TagPhraseList parsed;
  sig::ParsePhraseList(parsed, file);
  const std::vector<std::string> phrases = Phrases(list);
  Check(Phrases(parsed) == phrases, "parse and load agree");
  const std::string tail = list.unloaded_tail;

  list.PhrasesModified = true;
  Check(sig::SavePhraseList(list, path).ok(), "the save succeeds");
  Check(list.phrases.empty(), "the save releases the phrases");

  sig::TagPhraseList reread;
  Check(sig::LoadPhraseList(reread, path).ok(), "the saved file loads");
  Check(Phrases(reread) == phrases, "the round trip keeps every phrase");
  Check(reread.unloaded_tail == tail, "the round trip keeps what did not fit");
  return 0;
}
