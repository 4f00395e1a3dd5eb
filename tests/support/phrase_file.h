// The bytes of a tag-phrase file of numbered phrases, for tests and
// benchmarks that need a long list.
#pragma once

#include <cstddef>
#include <string>

namespace pelko::test_support {

// count lines "Tag-phrase N: a line of the kind people collect." for N from
// 1, each ended by CR LF; with a length, each phrase is filled out with
// words and cut to exactly that many characters.
inline std::string NumberedPhraseFile(int count, std::size_t length = 0) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) {
    std::string phrase = "Tag-phrase " + std::to_string(n) + ": a line of the kind people collect.";
    if (length > 0) {
      while (phrase.size() < length) phrase += " word";
      phrase.resize(length);
    }
    bytes += phrase + "\r\n";
  }
  return bytes;
}

}  // namespace pelko::test_support
