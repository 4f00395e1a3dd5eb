// The rule by which a file's symbolic links are followed, for every open of
// a file the programs read or write: the rule of the kernel's
// protected_symlinks, kept even where the kernel does not. In a
// world-writable sticky directory (such as the system's temporary directory)
// anybody may plant a link, so one there is followed only when it belongs to
// the user or to the directory's owner.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"

namespace pelko::platform {

// Where path leads: the end of its chain of symbolic links, into target
// (path itself when it is no link or does not exist yet). Failed with EACCES
// for a link the rule refuses (the message says so, naming name), ELOOP for
// a chain too long, or readlink's error.
Status FollowLinks(std::string_view name, std::string path, std::string& target);

}  // namespace pelko::platform
