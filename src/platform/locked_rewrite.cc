#include "platform/locked_rewrite.h"

#include "platform/file_lock.h"
#include "platform/link_rule.h"
#include "platform/open_file.h"

namespace pelko::platform {

Status RewriteLocked(std::string_view name, const FileChange& change, NameCase match, Flush flush,
                     const FaultPlan* faults) {
  std::string path = ResolveName(name, match);
  // Held until the new file has replaced the old one, so that another run's
  // rewrite reads this one's result and not the file before it. LockFile
  // makes sure the name still leads to the locked file.
  FileLock lock;
  Status locked = LockFile(path, lock, faults);
  // A file that is not there is made first, empty and exclusively, and then
  // locked and changed like any other: of two runs that both find none, one
  // makes it and the other waits for its rewrite and applies its own change
  // to the result, so that neither loses its changes. Through a link to a
  // file not made yet, the file made and locked is the link's end, the one
  // every run reaches.
  bool made = false;
  if (locked.missing()) {
    std::string new_path;
    const Status followed = FollowLinks(name, ResolveNameForWriting(name, match), new_path);
    if (!followed.ok()) return followed;
    made = CreateFileIfMissing(new_path) == Creation::kCreated;
    if (Status again = LockFile(new_path, lock, faults); again.ok()) {
      path = new_path;
      locked = again;
    }
  }
  // Still not there (no such directory): the write below says why.
  if (!locked.ok() && !locked.missing()) return locked;
  std::string bytes;
  Status read = ReadFile(path, bytes, SIZE_MAX, NameCase::kExact, faults);
  if (!read.ok() && !read.missing()) return read;
  const std::string changed = change(bytes);
  Status written = changed == bytes
                       ? Status::Ok()
                       : WriteFileAtomically(path, changed, NameCase::kExact, flush, faults);
  // The file made here goes again when nothing was written into it; a run
  // waiting for it then finds no file, as before.
  if (made && (changed.empty() || !written.ok())) RemoveEmptyFile(path);
  return written;
}

}  // namespace pelko::platform
