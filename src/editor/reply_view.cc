#include "editor/reply_view.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "editor/editor_state.h"
#include "editor/line_reader.h"
#include "platform/files.h"

namespace pelko::editor {

namespace {
// Columns 1 to 77: the inside of the view's box.
constexpr std::size_t kShownWidth = 77;
constexpr screen::Rect kBox{0, 1, 78, 23};
}  // namespace

void LoadReplyView(std::string_view reply_name, ReplyView& view) {
  for (auto& line : view.ReplyHead) line.clear();
  for (auto& line : view.ReplyTail) line.clear();
  // The program keeps the reply name upper-cased; the file may not be.
  std::string name = platform::ResolveName(reply_name);
  // Non-blocking: a FIFO put in the file's place since the start opens at once.
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return;
  struct stat st;
  // Only a regular file has an end to read the tail back from.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  LineReader reader;
  StartLineReader(reader, fd);
  for (auto& line : view.ReplyHead) {
    if (!AtEnd(reader)) line = ReadLine(reader);
  }
  view.ReplyTail = view.ReplyHead;
  if (!AtEnd(reader)) {
    // The lines after the head, from the end backwards: the last of them
    // push the first of the head's out of the tail.
    LastLines last = FindLastLines(fd, TakenUpTo(reader), st.st_size, kReplyViewLines);
    if (last.count > 0 && ::lseek(fd, last.start, SEEK_SET) == last.start) {
      LineReader tail_reader;
      StartLineReader(tail_reader, fd);
      std::array<ShortString<255>, kReplyViewLines> lines{};
      std::size_t taken = 0;
      while (taken < static_cast<std::size_t>(last.count) && !AtEnd(tail_reader)) {
        lines[taken++] = ReadLine(tail_reader);
      }
      std::move(view.ReplyTail.begin() + static_cast<long>(taken), view.ReplyTail.end(),
                view.ReplyTail.begin());
      std::move(lines.begin(), lines.begin() + static_cast<long>(taken),
                view.ReplyTail.end() - static_cast<long>(taken));
    }
  }
  ::close(fd);
}

bool ViewReply(EditorState& state) {
  screen::Screen& screen = state.screen;
  const uint8_t page = state.page;
  const uint8_t ViewFrameColor = state.record.ViewFrameColor;
  const uint8_t ViewTextColor = state.record.ViewTextColor;
  const ReplyView& view = state.reply_view;
  const std::string_view reply_name = state.reply_name;
  screen.SaveScreen(page, state.popup_image);
  screen.DrawBox(page, kBox, ViewFrameColor);
  screen.DrawShadow(page, kBox);
  screen.DrawDivider(page, ViewFrameColor, 0, 78, 12);
  std::string head_title = " Head of " + std::string(reply_name) + " ";
  std::string tail_title = " Tail of " + std::string(reply_name) + " ";
  // A long name would run over the frame and on into the next row.
  screen.PutString(page, ViewFrameColor, 1, 1, std::string_view(head_title).substr(0, kShownWidth));
  screen.PutString(page, ViewFrameColor, 1, 12,
                   std::string_view(tail_title).substr(0, kShownWidth));
  for (int i = 1; i <= kReplyViewLines; ++i) {
    std::string_view head = view.ReplyHead[static_cast<std::size_t>(i - 1)].view();
    std::string_view tail = view.ReplyTail[static_cast<std::size_t>(i - 1)].view();
    screen.PutString(page, ViewTextColor, 1, static_cast<uint8_t>(i + 1),
                     head.substr(0, kShownWidth));
    screen.PutString(page, ViewTextColor, 1, static_cast<uint8_t>(i + 12),
                     tail.substr(0, kShownWidth));
  }
  ReadKey(screen, state.keys);
  screen.RestoreScreen(page, state.popup_image);
  return true;
}

}  // namespace pelko::editor
