// The reply file made sure of before anything else can fail: created empty
// when it does not exist, never truncated when it does.
#pragma once

#include <string_view>

namespace pelko::app {

enum class ReplyCreation {
  kExisted,   // something is there under the name (a file, or not a file at all)
  kCreated,   // it was missing and is now an empty file
  kLeftAlone  // it could not be created (no such directory, no permission, no name)
};

// Creates the file empty when nothing exists under the name; anything else
// (an existing file or directory, a directory that does not exist, any other
// error) leaves everything as it is.
ReplyCreation CreateReplyIfMissing(std::string_view name);

}  // namespace pelko::app
