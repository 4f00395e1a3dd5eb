#include "sig/phrase_words.h"

#include "sig/char_set.h"

namespace pelko::sig {
namespace {

bool IsBreakDigit(uint8_t c) {
  return c == '0' || c == '1' || c == '2';
}

// Drops the first count characters of word.
void DropFront(SigLine& word, std::size_t count) {
  const std::size_t n = word.size();
  for (std::size_t i = count; i < n; ++i) word[i - count] = word[i];
  word.SetLength(n - count);
}

}  // namespace

SigLine NextWord(std::string_view phrase, std::size_t& P, uint8_t CharSet,
                 const config::ConfigRecord& record) {
  SigLine word;
  if (P >= 1 && P <= phrase.size()) {
    while (P <= phrase.size() && phrase[P - 1] == ' ') ++P;
    const std::size_t start = P;
    while (P <= phrase.size() && phrase[P - 1] != ' ') ++P;
    word.Assign(phrase.substr(start - 1, P - start));
  }
  if (CharSet == config::kSevenBitSet) ApplySevenBitMap(word, record);
  return word;
}

int VisibleLength(std::string_view word) {
  const int length = static_cast<int>(word.size());
  if (word.empty() || word[0] != '~') return length;
  if (word.size() >= 2 && IsBreakDigit(static_cast<uint8_t>(word[1]))) return length - 2;
  return length - 1;
}

void RemoveCodes(SigLine& word, bool FormatActive, uint8_t* new_row_alignment) {
  if (!word.empty() && word[0] == '~') {
    DropFront(word, 1);
    if (!word.empty() && IsBreakDigit(word[0])) {
      if (new_row_alignment != nullptr && FormatActive) {
        *new_row_alignment = static_cast<uint8_t>(word[0] - '0');
      }
      DropFront(word, 1);
    }
  }
  if (word.empty()) return;
  std::size_t carets = 0;
  while (carets < word.size() && word[carets] == '^') ++carets;
  if (FormatActive) {
    for (std::size_t i = 0; i < carets; ++i) word[i] = ' ';
  } else {
    DropFront(word, carets);
  }
}

}  // namespace pelko::sig
