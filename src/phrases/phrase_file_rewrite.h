// The one way the tag-phrase file is changed, by a run of pelko at its end
// and by pelko-import: under the lock every rewrite takes, the file is read
// as it is now, the caller's change is applied to those bytes and the result
// replaces the file atomically. Whoever changed the file in the meantime
// keeps their change, since this one is applied to their result.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "platform/fault_plan.h"

namespace pelko::phrases {

// Given the file's bytes as they are now (empty for a file that is not
// there), the bytes it is to hold.
using PhraseFileChange = std::function<std::string(std::string_view bytes)>;

// platform::RewriteLocked on the tag-phrase file: the lock, the read, change
// called once, the write unless nothing changed, a missing file made where
// the link rule puts it and removed again when nothing was written into it;
// each host call fails as faults plans (a test's seam).
Status RewritePhraseFile(std::string_view name, const PhraseFileChange& change,
                         const platform::FaultPlan* faults = nullptr);

}  // namespace pelko::phrases
