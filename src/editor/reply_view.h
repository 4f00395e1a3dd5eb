// The reply view (F3): the first and the last ten lines of the reply file,
// read once at the start of the run and shown in a full-screen window.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/short_string.h"
#include "config/config_record.h"
#include "platform/file_path.h"

namespace pelko::editor {

struct EditorState;

inline constexpr int kReplyViewLines = 10;

// Line i (from 1) of each half is at index i - 1. Lines the file does not
// have are empty; a file of ten lines or fewer has ReplyTail == ReplyHead.
// PC mode: a line's bytes (CP437). Unicode mode: the UTF-8 of the glyphs
// the view shows of it, decoded again when it is drawn.
struct ReplyView {
  std::array<ShortString<255>, kReplyViewLines> ReplyHead{};
  std::array<ShortString<255>, kReplyViewLines> ReplyTail{};
};

// Reads the reply file once (opened as it stands, else found without regard
// to case); memory stays bounded whatever the file's size. PC mode: as
// bytes, through a LineReader. Unicode mode: lines as
// TextLineStream gives them (UTF-8, LF, CR LF or a lone CR, a byte-order
// mark skipped), each kept as the glyphs of its first 77 columns (a tab to
// the next multiple of 8, a wide glyph that would be split left out), the
// tail read from the start of the file's last ten line feeds. A file that
// cannot be opened or read (or is not a regular file, or is reached through
// a link the link rule refuses) leaves the lines read before the failure and
// the rest empty.
void LoadReplyView(const platform::FilePath& reply_path, ReplyView& view,
                   config::TextMode mode = config::TextMode::kPc);

// F3: shows state.reply_view on the page until one key is read with ReadKey
// (a scan code it leaves pending goes to the editor's next read), then
// restores the page from the pop-up image. The titles carry
// state.reply_shown_name; text
// lines are cut at 77 columns (Unicode mode: drawn as glyphs).
bool ViewReply(EditorState& state);

}  // namespace pelko::editor
