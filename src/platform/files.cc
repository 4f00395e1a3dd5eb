#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/link_rule.h"
#include "platform/open_file.h"

namespace pelko::platform {

namespace {

char LowerChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerChar(a[i]) != LowerChar(b[i])) return false;
  }
  return true;
}

std::string CurrentDirectory() {
  std::string buffer(256, '\0');
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

bool LinkExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// The entry of directory whose name equals component apart from case, or "".
std::string FindEntryIgnoringCase(const std::string& directory, std::string_view component) {
  DirHandle dir(opendir(directory.empty() ? "." : directory.c_str()));
  if (!dir) return "";
  while (const dirent* entry = readdir(dir.get())) {
    if (SameIgnoringCase(entry->d_name, component)) return entry->d_name;
  }
  return "";
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string ExpandPath(std::string_view name) {
  std::string full;
  if (name.empty() || name[0] != '/') {
    full = CurrentDirectory();
    full += '/';
  }
  full += name;

  std::vector<std::string_view> kept;
  std::string_view rest(full);
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view component = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(component);
  }

  std::string out;
  for (std::string_view component : kept) {
    out += '/';
    out += component;
  }
  if (out.empty() || name.empty() || name.back() == '/') out += '/';
  return out;
}

PathParts SplitPath(std::string_view full_path) {
  PathParts parts;
  std::size_t slash = full_path.rfind('/');
  std::string_view file = full_path;
  if (slash != std::string_view::npos) {
    parts.directory = std::string(full_path.substr(0, slash + 1));
    file = full_path.substr(slash + 1);
  }
  std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) {
    parts.name = std::string(file);
  } else {
    parts.name = std::string(file.substr(0, dot));
    parts.extension = std::string(file.substr(dot));
  }
  return parts;
}

namespace {

// One character of a name on: a byte for the case-blind names, a whole UTF-8
// sequence for the exact ones (so that '?' stands for one character).
std::size_t NextCharacter(std::string_view name, std::size_t n, NameCase match) {
  ++n;
  if (match == NameCase::kExact) {
    while (n < name.size() && (static_cast<uint8_t>(name[n]) & 0xC0) == 0x80) ++n;
  }
  return n;
}

bool SameCharacter(char a, char b, NameCase match) {
  return match == NameCase::kExact ? a == b : LowerChar(a) == LowerChar(b);
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name, NameCase match) {
  // Greedy match with one backtracking point: the latest '*' seen.
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n = NextCharacter(name, n, match);
    } else if (p < pattern.size() && SameCharacter(pattern[p], name[n], match)) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      star_n = NextCharacter(name, star_n, match);
      n = star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<FoundFile> FindFiles(std::string_view directory, std::string_view pattern,
                                 std::size_t limit, NameCase match) {
  std::vector<FoundFile> found;
  std::string dir_name(directory);
  while (dir_name.size() > 1 && dir_name.back() == '/') dir_name.pop_back();
  if (dir_name.empty()) dir_name = ".";
  dir_name = ResolveName(dir_name, match);

  DirHandle dir(opendir(dir_name.c_str()));
  if (!dir) return found;
  const std::string prefix = dir_name == "/" ? "/" : dir_name + "/";
  while (found.size() < limit) {
    const dirent* entry = readdir(dir.get());
    if (entry == nullptr) break;
    std::string_view entry_name(entry->d_name);
    if (entry_name.empty() || entry_name[0] == '.') continue;
    if (!WildcardMatch(pattern, entry_name, match)) continue;
    struct stat st;
    if (stat((prefix + entry->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    FoundFile file;
    file.name = entry->d_name;
    file.size = static_cast<uint64_t>(st.st_size);
    file.stamp = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    found.push_back(std::move(file));
  }
  return found;
}

std::string ResolveName(std::string_view name, NameCase match) {
  std::string as_given(name);
  if (match == NameCase::kExact || name.empty() || LinkExists(as_given)) return as_given;

  std::string resolved = name[0] == '/' ? "/" : "";
  std::string_view rest = name;
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view component = rest.substr(0, slash);
    bool more = slash != std::string_view::npos;
    rest = more ? rest.substr(slash + 1) : std::string_view();
    if (!component.empty()) {
      std::string candidate = resolved + std::string(component);
      if (component != "." && component != ".." && !LinkExists(candidate)) {
        std::string entry = FindEntryIgnoringCase(resolved, component);
        if (entry.empty()) return as_given;
        candidate = resolved + entry;
      }
      resolved = candidate;
    }
    if (more && !resolved.empty() && resolved.back() != '/') resolved += '/';
  }
  return resolved;
}

namespace {

// What ReadWhole needs of the buffer it reads into.
char* RoomFor(std::string& bytes, std::size_t n) {
  bytes.resize(n);
  return bytes.data();
}
char* RoomFor(FileBytes& bytes, std::size_t n) {
  bytes.Reserve(n);
  return bytes.data();
}
void KeepFirst(std::string& bytes, std::size_t n) {
  bytes.resize(n);
}
void KeepFirst(FileBytes& bytes, std::size_t n) {
  bytes.SetSize(n);
}
void AppendTo(std::string& bytes, const char* more, std::size_t n) {
  bytes.append(more, n);
}
void AppendTo(FileBytes& bytes, const char* more, std::size_t n) {
  bytes.Append(more, n);
}
void Empty(std::string& bytes) {
  bytes.clear();
}
void Empty(FileBytes& bytes) {
  bytes.Clear();
}

template <typename Bytes>
Status ReadWhole(std::string_view name, Bytes& contents, std::size_t max_bytes, NameCase match,
                 const FaultPlan* faults) {
  Empty(contents);
  OpenedFile file;
  const Status opened = OpenRegularFile(ResolveName(name, match), FileAccess::kRead, file, name);
  if (!opened.ok()) return opened;
  if (const int planned = PlannedError(faults, HostCall::kRead, name); planned != 0) {
    return PosixError(name, planned);
  }
  const int fd = file.handle.fd();
  // The size the file has is read straight into place, so that it costs
  // little more than the copy from the kernel; whatever the file has grown
  // by since then follows in reads of 64 KiB.
  const std::size_t expected =
      std::min<std::size_t>(static_cast<std::size_t>(file.size), max_bytes);
  char* into = RoomFor(contents, expected);
  std::size_t got = 0;
  while (got < expected) {
    ssize_t n = read(fd, into + got, expected - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      Empty(contents);
      return PosixError(name, error);
    }
    if (n == 0) break;  // the file shrank
    got += static_cast<std::size_t>(n);
  }
  KeepFirst(contents, got);
  if (got < expected) return Status::Ok();
  char buffer[65536];
  while (contents.size() < max_bytes) {
    const std::size_t want = std::min(sizeof buffer, max_bytes - contents.size());
    ssize_t n = read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      Empty(contents);
      return PosixError(name, error);
    }
    if (n == 0) break;
    AppendTo(contents, buffer, static_cast<std::size_t>(n));
  }
  return Status::Ok();
}

}  // namespace

Status ReadFile(std::string_view name, std::string& contents, std::size_t max_bytes, NameCase match,
                const FaultPlan* faults) {
  return ReadWhole(name, contents, max_bytes, match, faults);
}

Status ReadFile(std::string_view name, FileBytes& contents, std::size_t max_bytes, NameCase match,
                const FaultPlan* faults) {
  return ReadWhole(name, contents, max_bytes, match, faults);
}

bool Exists(std::string_view name, NameCase match) {
  return LinkExists(ResolveName(name, match));
}

std::optional<FileIdentity> IdentityOf(std::string_view name) {
  struct stat info {};
  if (::stat(std::string(name).c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

std::string ResolveNameForWriting(std::string_view name, NameCase match) {
  if (match == NameCase::kExact) return std::string(name);
  std::string resolved = ResolveName(name);
  const std::size_t slash = name.rfind('/');
  if (LinkExists(resolved) || slash == std::string_view::npos) return resolved;
  return ResolveName(name.substr(0, slash + 1)) + std::string(name.substr(slash + 1));
}

Status WriteFileAtomically(std::string_view name, std::string_view bytes, NameCase match,
                           Flush flush, const FaultPlan* faults) {
  std::string target;
  const Status followed = FollowLinks(name, ResolveNameForWriting(name, match), target);
  if (!followed.ok()) return followed;
  // The host call, or the failure a test planned for it on this file.
  const auto call = [&](HostCall planned, auto&& make) -> int {
    if (const int error = PlannedError(faults, planned, target); error != 0) {
      errno = error;
      return -1;
    }
    return make();
  };

  mode_t mode = NewFileMode();
  struct stat old;
  const bool replacing = stat(target.c_str(), &old) == 0;
  if (replacing) {
    if (!S_ISREG(old.st_mode)) return NotRegularFile(name, S_ISDIR(old.st_mode));
    // A file the user may not write stays as it is, as an in-place rewrite
    // would have left it; the rename alone would get past its permissions.
    if (access(target.c_str(), W_OK) != 0) {
      return PosixError(name, errno);
    }
    mode = old.st_mode & 07777;
  } else if (errno != ENOENT) {
    // Only a file that is not there is made; a path that cannot be looked
    // into is no proof of that.
    return PosixError(name, errno);
  }

  // A dot-name, so that a directory search never lists a left-over temporary.
  std::size_t slash = target.rfind('/');
  std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = directory + "." + base + ".XXXXXX";
  FileHandle file(call(HostCall::kCreateTemp, [&] { return mkstemp(temp.data()); }));
  if (!file.is_open()) {
    return PosixError(name, errno);
  }
  file.PlanFaults(faults, target);
  const int fd = file.fd();

  // The old owner and group, when this run may give them (EPERM when it may
  // not; EINVAL for an owner this system cannot name, as in a user
  // namespace): then the new file stays the writer's. The owner goes first,
  // since a change of owner clears the set-id bits that the mode puts back.
  bool written = call(HostCall::kWrite, [&] { return WriteAll(fd, bytes) == 0 ? 0 : -1; }) == 0;
  if (written && replacing &&
      call(HostCall::kChown, [&] { return fchown(fd, old.st_uid, old.st_gid); }) != 0 &&
      errno != EPERM && errno != EINVAL) {
    written = false;
  }
  written = written && call(HostCall::kChmod, [&] { return fchmod(fd, mode); }) == 0;
  int e = written ? 0 : errno;
  if (written && flush == Flush::kToDisk) {
    e = SyncFile(file);
    written = e == 0;
  }
  if (const int closed = file.Close(); closed != 0 && written) {
    written = false;
    e = closed;
  }
  if (written &&
      call(HostCall::kRename, [&] { return rename(temp.c_str(), target.c_str()); }) != 0) {
    written = false;
    e = errno;
  }
  if (!written) {
    unlink(temp.c_str());
    return PosixError(name, e);
  }

  // Make the rename itself durable; a failure here no longer endangers the data.
  if (flush == Flush::kSkipped) return Status::Ok();
  const FileHandle dir(open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY));
  if (dir.is_open()) SyncFile(dir);
  return Status::Ok();
}

}  // namespace pelko::platform
