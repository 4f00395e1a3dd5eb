#include "phrases/phrase_file_rewrite.h"

#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/open_file.h"

namespace pelko::phrases {

Status RewritePhraseFile(std::string_view name, const PhraseFileChange& change) {
  std::string path = platform::ResolveName(name);
  // Held until the new file has replaced the old one, so that another run's
  // rewrite reads this one's result and not the file before it.
  platform::FileLock lock;
  Status locked = platform::LockFile(path, lock);
  // A file that is not there is made first, empty and exclusively, and then
  // locked and changed like any other: of two runs that both find none, one
  // makes it and the other waits for its rewrite and applies its own change
  // to the result, so that neither loses its phrases.
  bool made = false;
  if (locked.missing()) {
    const std::string new_path = platform::ResolveNameForWriting(name);
    made = platform::CreateFileIfMissing(new_path) == platform::Creation::kCreated;
    if (Status again = platform::LockFile(new_path, lock); again.ok()) {
      path = new_path;
      locked = again;
    }
  }
  // Still not there (no such directory, a link to nothing): the write below
  // says why, or makes the file where the link leads.
  if (!locked.ok() && !locked.missing()) return locked;
  std::string bytes;
  Status read = platform::ReadFile(path, bytes);
  if (!read.ok() && !read.missing()) return read;
  const std::string changed = change(bytes);
  Status written = changed == bytes ? Status::Ok() : platform::WriteFileAtomically(path, changed);
  // The file made here goes again when nothing was written into it; a run
  // waiting for it then finds no file, as before.
  if (made && (changed.empty() || !written.ok())) platform::RemoveEmptyFile(path);
  return written;
}

}  // namespace pelko::phrases
