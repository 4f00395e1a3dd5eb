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

// Whether what is under the name is something that reading could wait on
// for ever or never finish: neither a regular file nor a directory (a FIFO,
// a device, a socket). Nothing under the name is no such thing.
bool ReplyIsNoFile(std::string_view name);

}  // namespace pelko::app
