/*
 * Checks the table-driven NFC and case folding against utf8proc run over the same text in one
 * call, so an expected value is computed and not written by hand, except for invalid input, where
 * the answer must be nullopt. Fixed samples come first, then two random generators that build
 * UTF-8 one code point at a time. Whole is the shared reference: its fold argument selects which
 * of ComposedText and CaseFoldedText it stands against.
 */
#include "base/normal_forms.h"

#include <gtest/gtest.h>
#include <utf8proc.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace pelko {
namespace {

// utf8proc's own mapping of the whole text: what the table must agree with.
std::optional<std::string> Whole(std::string_view text, bool fold) {
  utf8proc_uint8_t* mapped = nullptr;
  // These flags have to stay equal to the ones the mapping code passes to utf8proc, or the
  // comparison would be between two different forms.
  const auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE |
                                                      (fold ? UTF8PROC_CASEFOLD : 0));
  const utf8proc_ssize_t n =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                   static_cast<utf8proc_ssize_t>(text.size()), &mapped, options);
  // On an error utf8proc_map leaves no buffer behind, so only the successful path has one to free.
  if (n < 0) return std::nullopt;
  std::string result(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(n));
  std::free(mapped);
  return result;
}

TEST(NormalFormsTest, AgreesWithTheWholeTextMappedAtOnce) {
  const std::vector<std::string> cases = {
      "",
      "Plain ASCII, Upper and lower",
      "Zażółć gęślą jaźń ŻÓŁĆ",
      "Straße İstanbul ŉ ǰ ſ",
      "e\u0301 E\u0301\u0323 a\u0308\u0304 \u1E9B\u0323",  // letters and their marks
      "Σοφία ΌΣΟΣ ς \u0374 \u037E \u0387",                 // Greek with its singletons
      "Ёжик ЁЖИК й и\u0306 \u0483\u0489",                  // Cyrillic and its marks
      "한국어 \u1100\u1161\u11A8 日本語 ﬁ Ａ",             // outside the table
      "\u212B \u2126 \u212A",                              // singletons beyond it
      "a\u0300",                                           // a mark after the last letter
      "\u0300 at the start",
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(ComposedText(text), Whole(text, false)) << text;
    EXPECT_EQ(CaseFoldedText(text), Whole(text, true)) << text;
  }
}

// The alphabet includes edges of the table's range: 0x300, 0x483 and 0x531 fall outside it, 0x48A
// and 0x52F inside.
TEST(NormalFormsTest, AgreesOnRandomTextsOfLettersAndMarks) {
  // Letters of the table, the marks that compose with them and some beyond.
  const std::vector<char32_t> alphabet = {
      'a',   'Z',   ' ',   0xC5,   0xDF,   0x130,  0x149,  0x17F,  0x1F0,  0x2B9,
      0x300, 0x301, 0x307, 0x308,  0x30C,  0x323,  0x345,  0x386,  0x391,  0x3A3,
      0x3C2, 0x3C9, 0x374, 0x387,  0x3D2,  0x401,  0x419,  0x439,  0x483,  0x48A,
      0x4D1, 0x52F, 0x531, 0x1100, 0x1161, 0x11A8, 0xAC00, 0x212B, 0x1E9B, 0x1F00};
  std::mt19937 engine(7);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  // Counts code points, not bytes; 0 makes the empty text a case too.
  std::uniform_int_distribution<int> length(0, 12);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int n = length(engine); n > 0; --n) {
      utf8proc_uint8_t bytes[4];
      const utf8proc_ssize_t size =
          utf8proc_encode_char(static_cast<utf8proc_int32_t>(alphabet[pick(engine)]), bytes);
      text.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    }
    ASSERT_EQ(ComposedText(text), Whole(text, false)) << text;
    ASSERT_EQ(CaseFoldedText(text), Whole(text, true)) << text;
  }
}

// Runs of ASCII are mapped many bytes at a time: long texts of mostly
// printable ASCII (every one of its characters), with letters and marks
// between them.
TEST(NormalFormsTest, AgreesOnLongRandomTextsOfMostlyAscii) {
  const std::vector<char32_t> beyond = {0xC5,  0xDF,  0x130, 0x17F, 0x301,  0x308,
                                        0x391, 0x3C2, 0x401, 0x439, 0x1100, 0x212B};
  std::mt19937 engine(13);
  std::uniform_int_distribution<int> ascii(0x20, 0x7E);
  std::uniform_int_distribution<std::size_t> pick(0, beyond.size() - 1);
  // The eight-byte step needs nine ASCII bytes in a row; at 85 percent each, nine draws are all
  // ASCII about 23 times in 100.
  std::uniform_int_distribution<int> length(0, 60);
  std::uniform_int_distribution<int> percent(0, 99);
  for (int i = 0; i < 5000; ++i) {
    std::string text;
    for (int n = length(engine); n > 0; --n) {
      if (percent(engine) < 85) {
        text += static_cast<char>(ascii(engine));
        continue;
      }
      utf8proc_uint8_t bytes[4];
      const utf8proc_ssize_t size =
          utf8proc_encode_char(static_cast<utf8proc_int32_t>(beyond[pick(engine)]), bytes);
      text.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    }
    ASSERT_EQ(ComposedText(text), Whole(text, false)) << text;
    ASSERT_EQ(CaseFoldedText(text), Whole(text, true)) << text;
    // One-way check: a true answer must mean NFC changes nothing, while a false one is accepted
    // for any text.
    ASSERT_EQ(IsOwnComposedText(text) && ComposedText(text) != text, false) << text;
  }
}

TEST(NormalFormsTest, TextThatIsNotUtf8IsNone) {
  // In "ab\xC3" the failure is met only while looking past the b, after a has already been mapped;
  // the partial result must be dropped.
  for (const std::string text : {"\xFF", "ab\xC3", "\xC3(", "ok \xED\xA0\x80"}) {
    EXPECT_EQ(ComposedText(text), std::nullopt) << text;
    EXPECT_EQ(CaseFoldedText(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace pelko
