/*
 * Picks the state directory from two environment variables, makes it, and removes or inspects
 * single files through POSIX calls. System errors come back as a Status through one helper, while
 * having no place at all is an empty string. Directory paths pass through ExpandPath first; the
 * file functions use theirs as given.
 */
#include "platform/state_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/status.h"
#include "platform/files.h"

namespace pelko::platform {

namespace {

bool Absolute(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

Status Failure(std::string_view path, int error) {
  return PosixError(path, error);
}

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable becomes an empty view, which Absolute rejects just like a set but empty one.
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

std::string StateDirectoryOf(std::string_view xdg_state_home, std::string_view home) {
  if (Absolute(xdg_state_home)) return ExpandPath(std::string(xdg_state_home) + "/pelko");
  if (Absolute(home)) return ExpandPath(std::string(home) + "/.local/state/pelko");
  return "";
}

std::string StateDirectory() {
  return StateDirectoryOf(Variable("XDG_STATE_HOME"), Variable("HOME"));
}

Status MakeStateDirectory(std::string_view directory) {
  const std::string full = ExpandPath(directory);
  struct stat st;
  if (stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Status::Ok();
  // Each step from the root down, so that only the missing ones are made.
  for (std::size_t slash = full.find('/', 1);; slash = full.find('/', slash + 1)) {
    const std::string step = full.substr(0, slash);
    // For /a/b the steps are /a, then /a/b. EEXIST also comes back for a plain file, so it passes
    // here and the stat after the loop decides.
    if (!step.empty() && mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
      return Failure(step, errno);
    }
    if (slash == std::string::npos || slash + 1 == full.size()) break;
  }
  if (stat(full.c_str(), &st) != 0) return Failure(directory, errno);
  if (!S_ISDIR(st.st_mode)) return Failure(directory, ENOTDIR);
  return Status::Ok();
}

Status RemoveStateFile(std::string_view path) {
  const std::string name(path);
  struct stat st;
  if (lstat(name.c_str(), &st) != 0) {
    return errno == ENOENT ? Status::Ok() : Failure(path, errno);
  }
  if (S_ISDIR(st.st_mode)) return Failure(path, EISDIR);
  // The file can vanish after the lstat; ENOENT here still means it is gone.
  if (unlink(name.c_str()) != 0 && errno != ENOENT) return Failure(path, errno);
  return Status::Ok();
}

bool IsSymbolicLink(std::string_view path) {
  struct stat st;
  return lstat(std::string(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace pelko::platform
