#include "editor/reply_view.h"

#include <fcntl.h>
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
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  LineReader reader;
  StartLineReader(reader, fd);
  for (auto& line : view.ReplyHead) {
    if (!AtEnd(reader)) line = ReadLine(reader);
  }
  view.ReplyTail = view.ReplyHead;
  // The tail is kept as a ring so that each further line costs one copy;
  // oldest is the index of the oldest of the last ten lines.
  std::size_t oldest = 0;
  while (!AtEnd(reader)) {
    view.ReplyTail[oldest] = ReadLine(reader);
    oldest = (oldest + 1) % view.ReplyTail.size();
  }
  std::rotate(view.ReplyTail.begin(), view.ReplyTail.begin() + static_cast<long>(oldest),
              view.ReplyTail.end());
  if (fd >= 0) ::close(fd);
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
