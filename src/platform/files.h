// The host's file services as the programs need them: names expanded to full
// paths and split, directory searches with DOS wildcards, case-blind opening
// of the upper-case names the programs store, whole-file reads, appends and
// atomic replacement.
//
// The programs keep DOS habits: they upper-case names for their comparisons,
// displays and stored records. On a case-sensitive file system a name is
// opened as it stands first and, when that finds nothing, resolved component
// by component without regard to case (ResolveName). Unicode mode stores
// names as typed: there a name is used exactly as it stands (NameCase::kExact).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "platform/fault_plan.h"
#include "platform/file_bytes.h"

namespace pelko::platform {

// How a name finds its file: kBlind for the upper-case names PC mode stores
// (letters match in either case where the name as it stands finds nothing),
// kExact for names kept as typed (the name as it stands, nothing else).
enum class NameCase { kBlind, kExact };

// A full path split: directory with its trailing '/', base name, and the
// extension with its dot ("" when there is none).
struct PathParts {
  std::string directory;
  std::string name;
  std::string extension;
};

// The name as an absolute path: the current directory put in front of a
// relative name, "." and ".." steps resolved lexically, repeated '/' folded.
// A name ending in '/' keeps it. Case is kept.
std::string ExpandPath(std::string_view name);
PathParts SplitPath(std::string_view full_path);

// A regular file found by a directory search.
struct FoundFile {
  std::string name;   // the name as the directory holds it, without directory
  uint64_t size = 0;  // bytes
  int64_t stamp = 0;  // modification time, nanoseconds since the epoch
};

// Ordinary files of the directory (regular files, not directories or other
// kinds, not hidden dot-files; a symbolic link counts as what it points at)
// whose names match pattern, where '*' and '?' are wildcards and letters
// match in either case (kExact: only in their own case, and '?' stands for
// one UTF-8 character). In the order the directory yields them, at most
// limit of them. A directory that cannot be read yields none.
std::vector<FoundFile> FindFiles(std::string_view directory, std::string_view pattern,
                                 std::size_t limit = SIZE_MAX, NameCase match = NameCase::kBlind);

// Does the pattern match the name under the rules of FindFiles?
bool WildcardMatch(std::string_view pattern, std::string_view name,
                   NameCase match = NameCase::kBlind);

// The name to open for name: name itself when it exists, else the path found
// by matching each component case-insensitively, else name unchanged.
// kExact: name unchanged.
std::string ResolveName(std::string_view name, NameCase match = NameCase::kBlind);

// The name to write to for name: ResolveName's when the file exists; else
// the missing file in the directory ResolveName finds, the last component
// kept as given (so that a stored upper-case name creates its file in the
// directory that exists in another case). kExact: name unchanged.
std::string ResolveNameForWriting(std::string_view name, NameCase match = NameCase::kBlind);

// Reads the file (after ResolveName with match), at most max_bytes from its start.
// Missing when it or a directory on its path does not exist; Failed when it
// exists but cannot be read or is not a regular file (EISDIR for a
// directory; EINVAL, "not a regular file", for a device, FIFO or socket,
// which the read never waits on). contents is empty unless ok.
// The read fails as faults plans for name.
Status ReadFile(std::string_view name, std::string& contents, std::size_t max_bytes = SIZE_MAX,
                NameCase match = NameCase::kBlind, const FaultPlan* faults = nullptr);
// The same into a buffer that is never cleared first: for the large files
// a run reads whole.
Status ReadFile(std::string_view name, FileBytes& contents, std::size_t max_bytes = SIZE_MAX,
                NameCase match = NameCase::kBlind, const FaultPlan* faults = nullptr);

// Does an ordinary file (or anything else) exist under this name?
bool Exists(std::string_view name, NameCase match = NameCase::kBlind);

// The file a name reaches, symbolic links followed: every name of one file
// (a hard link, a symbolic link, another spelling of the path) gives the
// same identity.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  auto operator<=>(const FileIdentity&) const = default;
};
// Nothing when the name reaches no file.
std::optional<FileIdentity> IdentityOf(std::string_view name);

// Replaces the file's contents with bytes so that the old file stays whole
// until the new one is complete: a temporary file in the same directory,
// flushed, renamed over the old one. The old file's permissions are kept, and
// its owner and group where this run may set them. A symbolic link is
// written through to its target, except a link in a world-writable sticky
// directory that belongs neither to the user nor to the directory's owner
// (EACCES). The name goes through ResolveNameForWriting with match; a file is made only
// where nothing is (ENOENT), and anything but a regular file is never
// replaced (EISDIR, EINVAL). Fails cleanly, leaving the old file as it was.
// The new file and the rename are flushed to the disk before the return
// (Flush::kToDisk); a file whose loss in a crash costs nothing may skip that
// (Flush::kSkipped): it is still replaced whole or not at all.
enum class Flush { kToDisk, kSkipped };
// Each host call of the write fails as faults plans for the file it writes
// (the name after ResolveNameForWriting and the links).
Status WriteFileAtomically(std::string_view name, std::string_view bytes,
                           NameCase match = NameCase::kBlind, Flush flush = Flush::kToDisk,
                           const FaultPlan* faults = nullptr);

}  // namespace pelko::platform
