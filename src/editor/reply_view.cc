#include "editor/reply_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/text_lines.h"

#include "editor/editor_state.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "platform/open_file.h"

namespace pelko::editor {

namespace {
// Columns 1 to 77: the inside of the view's box.
constexpr std::size_t kShownWidth = 77;
constexpr screen::Rect kBox{0, 1, 78, 23};

// Unicode mode: how a line is shown, as glyphs, in the columns of a
// terminal of these rules.
std::vector<Glyph> ShownGlyphs(std::string_view utf8, bool continuations,
                               const ClusterRules& rules = {}) {
  return DecodeTextLine(utf8, {.tabs = TabStops::kEveryEight,
                               .max_columns = kShownWidth,
                               .continuations = continuations,
                               .rules = rules});
}

// Unicode mode: a line as the view keeps it, the UTF-8 of its shown glyphs
// (as many as 255 bytes hold).
ShortString<255> KeptLine(std::string_view line) {
  std::string utf8;
  for (const Glyph& g : ShownGlyphs(line, false)) {
    if (utf8.size() + g.Utf8().size() > ShortString<255>::kCapacity) break;
    g.AppendTo(utf8);
  }
  return ShortString<255>(utf8);
}

// Unicode mode: the lines of fd from `from` to `size`, given to on_line until
// it returns false or the file ends.
template <typename OnLine>
void StreamLines(int fd, int64_t from, int64_t size, OnLine&& on_line) {
  // No more bytes of a line than the view's columns could show.
  TextLineStream stream(kShownWidth * Glyph::kMaxBytes);
  bool more = true;
  auto take = [&](const TextLine& line) {
    if (more) more = on_line(line.text);
  };
  // Zeros collapsed: a hole of a sparse reply is passed over. A failed read
  // ends the file there.
  platform::FeedFileCollapsingZeros(fd, from, size, [&](std::string_view piece) {
    stream.Feed(piece, take);
    return more;
  });
  if (more) stream.Finish(take);
}

void LoadUnicodeView(int fd, int64_t size, ReplyView& view) {
  std::size_t head = 0;
  StreamLines(fd, 0, size, [&](std::string_view line) {
    view.ReplyHead[head++] = KeptLine(line);
    return head < view.ReplyHead.size();
  });
  view.ReplyTail = view.ReplyHead;
  if (head < view.ReplyHead.size()) return;
  // The last ten lines lie within the last ten line feeds' lines, since each
  // line feed ends a line; a lone CR only adds lines.
  const platform::LastLines last = platform::FindLastLines(fd, 0, size, kReplyViewLines);
  if (last.count <= 0) return;
  std::array<ShortString<255>, kReplyViewLines> ring{};
  std::size_t count = 0;
  StreamLines(fd, last.start, size, [&](std::string_view line) {
    ring[count++ % ring.size()] = KeptLine(line);
    return true;
  });
  // Ten lines or fewer in all: the tail is the head.
  if (last.start == 0 && count <= ring.size()) return;
  if (count < ring.size()) return;  // a failed read: the tail stays the head
  for (std::size_t i = 0; i < ring.size(); ++i) {
    view.ReplyTail[i] = ring[(count + i) % ring.size()];
  }
}

}  // namespace

void LoadReplyView(const platform::FilePath& reply_path, ReplyView& view, config::TextMode mode) {
  for (auto& line : view.ReplyHead) line.clear();
  for (auto& line : view.ReplyTail) line.clear();
  // No reply to show (the block goes to standard output).
  if (reply_path.view().empty()) return;
  // Found as the other inputs are: as it stands, else without regard to case.
  platform::OpenedFile file;
  if (!platform::OpenRegularFile(platform::ResolveName(reply_path.view()),
                                 platform::FileAccess::kRead, file)
           .ok()) {
    return;
  }
  const int fd = file.handle.fd();
  if (mode == config::TextMode::kUnicode) {
    LoadUnicodeView(fd, file.size, view);
    return;
  }
  platform::LineReader reader;
  platform::StartLineReader(reader, fd);
  for (auto& line : view.ReplyHead) {
    if (!AtEnd(reader)) line = ReadLine(reader);
  }
  view.ReplyTail = view.ReplyHead;
  if (AtEnd(reader)) return;
  // The lines after the head, from the end backwards: the last of them push
  // the first of the head's out of the tail.
  const platform::LastLines last =
      platform::FindLastLines(fd, TakenUpTo(reader), file.size, kReplyViewLines);
  if (last.count <= 0) return;
  platform::LineReader tail_reader;
  platform::StartLineReader(tail_reader, fd, last.start);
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

bool ViewReply(EditorState& state) {
  screen::Screen& screen = state.screen;
  const uint8_t page = state.page;
  const uint8_t view_frame_color = state.record.ViewFrameColor;
  const uint8_t view_text_color = state.record.ViewTextColor;
  const ReplyView& view = state.reply_view;
  const std::string_view shown_name = state.reply_shown_name;
  screen.SaveScreen(page, state.popup_image.image());
  screen.DrawBox(page, kBox, view_frame_color);
  screen.DrawShadow(page, kBox);
  screen.DrawDivider(page, view_frame_color, 0, 78, 12);
  std::string head_title = " Head of " + std::string(shown_name) + " ";
  std::string tail_title = " Tail of " + std::string(shown_name) + " ";
  // A long name would run over the frame and on into the next row.
  const bool unicode = state.mode() == config::TextMode::kUnicode;
  const ClusterRules widths = screen.display().Widths();
  if (unicode) {
    screen.PutGlyphs(page, view_frame_color, 1, 1, ShownGlyphs(head_title, true, widths));
    screen.PutGlyphs(page, view_frame_color, 1, 12, ShownGlyphs(tail_title, true, widths));
  } else {
    screen.PutString(page, view_frame_color, 1, 1,
                     std::string_view(head_title).substr(0, kShownWidth));
    screen.PutString(page, view_frame_color, 1, 12,
                     std::string_view(tail_title).substr(0, kShownWidth));
  }
  if (!state.chosen_by_rule.empty()) {
    const std::string foot = " Record " + state.chosen_by_rule + " ";
    if (unicode) {
      // Within the frame, a wide glyph that would cross its corner left out.
      std::vector<Glyph> shown = ShownGlyphs(foot, true, widths);
      if (shown.size() > kShownWidth - 1) shown.resize(kShownWidth - 1);
      if (!shown.empty() && shown.back().IsWide()) shown.pop_back();
      screen.PutGlyphs(page, view_frame_color, 2, 23, shown);
    } else {
      screen.PutString(page, view_frame_color, 2, 23,
                       std::string_view(foot).substr(0, kShownWidth - 1));
    }
  }
  auto put = [&](int row, std::string_view line) {
    if (unicode) {
      screen.PutGlyphs(page, view_text_color, 1, static_cast<uint8_t>(row),
                       ShownGlyphs(line, true, widths));
    } else {
      screen.PutString(page, view_text_color, 1, static_cast<uint8_t>(row),
                       line.substr(0, kShownWidth));
    }
  };
  for (int i = 1; i <= kReplyViewLines; ++i) {
    put(i + 1, view.ReplyHead[static_cast<std::size_t>(i - 1)].view());
    put(i + 12, view.ReplyTail[static_cast<std::size_t>(i - 1)].view());
  }
  ReadKey(screen, state.keys);
  screen.RestoreScreen(page, state.popup_image.image());
  return true;
}

}  // namespace pelko::editor
