#include "phrases/phrase_file_rewrite.h"

#include "platform/locked_rewrite.h"

namespace pelko::phrases {

Status RewritePhraseFile(std::string_view name, const PhraseFileChange& change) {
  return platform::RewriteLocked(name, change);
}

}  // namespace pelko::phrases
