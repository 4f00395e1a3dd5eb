/*
 * Walks a chain of symbolic links by hand, one lstat and one readlink a step, so that each link is
 * judged by its own directory before its text is used. The walk ends at the first path lstat does
 * not report as a link, or cannot look at; target is set only then.
 */
#include "platform/link_rule.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pelko::platform {

namespace {

// A symbolic-link chain longer than this is treated as a loop.
constexpr int kMaxLinkDepth = 40;

// The directory that holds path ("." for a name without one).
std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool MayFollow(const std::string& link, const struct stat& link_st) {
  struct stat dir;
  if (stat(ParentOf(link).c_str(), &dir) != 0) return false;
  const mode_t shared = S_ISVTX | S_IWOTH;
  // Both bits must be set for the owners to matter: mode 0777 or 1755 lets any link through, 1777
  // does not.
  if ((dir.st_mode & shared) != shared) return true;
  return link_st.st_uid == geteuid() || link_st.st_uid == dir.st_uid;
}

}  // namespace

Status FollowLinks(std::string_view name, std::string path, std::string& target) {
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = std::move(path);
      return Status::Ok();
    }
    if (!MayFollow(path, st)) {
      return Status::Failed(EACCES, std::string(name) +
                                        ": a link in a shared directory that belongs to another "
                                        "user is not followed");
    }
    std::string next(static_cast<std::size_t>(st.st_size) + 256, '\0');
    const ssize_t n = readlink(path.c_str(), next.data(), next.size());
    if (n < 0) {
      return PosixError(name, errno);
    }
    next.resize(static_cast<std::size_t>(n));
    // A relative link counts from the directory that holds it: a/b/link holding ../x becomes
    // a/b/../x.
    if (!next.empty() && next[0] != '/') {
      const std::size_t slash = path.rfind('/');
      if (slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    }
    path = std::move(next);
  }
  return PosixError(name, ELOOP);
}

}  // namespace pelko::platform
