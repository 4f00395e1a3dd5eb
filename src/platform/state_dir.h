// Where the programs keep what they remember between runs: the user's state
// directory of the XDG base-directory rules, with a folder of pelko's own.
// Nothing kept there is needed: a file lost or damaged is only forgotten.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"

namespace pelko::platform {

// xdg_state_home + "/pelko" when it is an absolute path (a relative or empty
// value is ignored, as the base-directory rules say), else home +
// "/.local/state/pelko" when home is absolute; else "" (nowhere to keep
// anything). The result is folded as ExpandPath folds it.
std::string StateDirectoryOf(std::string_view xdg_state_home, std::string_view home);

// StateDirectoryOf the environment's XDG_STATE_HOME and HOME.
std::string StateDirectory();

// Makes the directory and every missing one above it, each new one readable
// by the user alone (0700). Ok when it exists already.
Status MakeStateDirectory(std::string_view directory);

// Removes the file itself (a symbolic link, not what it points at); a
// directory is never removed (EISDIR). Ok when nothing is there.
Status RemoveStateFile(std::string_view path);

// Whether path itself is a symbolic link (a dangling one too). A state file
// is the program's own: a link in its place is replaced, never followed, so
// that a write of it cannot reach another file.
bool IsSymbolicLink(std::string_view path);

}  // namespace pelko::platform
