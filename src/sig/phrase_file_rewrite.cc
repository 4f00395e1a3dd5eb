#include "sig/phrase_file_rewrite.h"

#include "platform/file_lock.h"
#include "platform/files.h"

namespace pelko::sig {

Status RewritePhraseFile(std::string_view name, const PhraseFileChange& change) {
  const std::string path = platform::ResolveName(name);
  // Held until the new file has replaced the old one, so that another run's
  // rewrite reads this one's result and not the file before it. A file that
  // is not there has nobody to share it with.
  platform::FileLock lock;
  if (Status locked = platform::LockFile(path, lock); !locked.ok() && !locked.missing()) {
    return locked;
  }
  std::string bytes;
  Status read = platform::ReadFile(path, bytes);
  if (!read.ok() && !read.missing()) return read;
  const std::string changed = change(bytes);
  if (changed == bytes) return Status::Ok();
  return platform::WriteFileAtomically(path, changed);
}

}  // namespace pelko::sig
