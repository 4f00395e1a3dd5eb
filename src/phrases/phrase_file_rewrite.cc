/*
 * Hands the change to platform::RewriteLocked, asking for case-blind names and a flush to disk,
 * and returns its status as is.
 */
#include "phrases/phrase_file_rewrite.h"

#include "platform/locked_rewrite.h"

namespace pelko::phrases {

Status RewritePhraseFile(std::string_view name, const PhraseFileChange& change,
                         const platform::FaultPlan* faults) {
  return platform::RewriteLocked(name, change, platform::NameCase::kBlind, platform::Flush::kToDisk,
                                 faults);
}

}  // namespace pelko::phrases
