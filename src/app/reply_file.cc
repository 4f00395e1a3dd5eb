#include "app/reply_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace pelko::app {

ReplyCreation CreateReplyIfMissing(std::string_view name) {
  if (name.empty()) return ReplyCreation::kLeftAlone;
  const std::string path(name);
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) return ReplyCreation::kExisted;
  // O_EXCL: a file that appeared since the look is never truncated.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? ReplyCreation::kExisted : ReplyCreation::kLeftAlone;
  close(fd);
  return ReplyCreation::kCreated;
}

bool ReplyIsNoFile(std::string_view name) {
  if (name.empty()) return false;
  struct stat st;
  // stat, not open: opening a FIFO waits for a writer.
  if (stat(std::string(name).c_str(), &st) != 0) return false;
  return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

}  // namespace pelko::app
