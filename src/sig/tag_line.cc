/*
 * Composes the tag-line and puts it at the end of a block or takes it away. TagLineText makes the
 * line, AddTagLine appends it, and ToggleTagLine does one or the other by tag_line_shown. That
 * flag must agree with the block, since the toggle removes the last line without looking at its
 * text.
 */
#include "sig/tag_line.h"

#include <string_view>
#include <vector>

#include "base/text_lines.h"
#include "base/version.h"
#include "sig/seven_bit_glyphs.h"

namespace pelko::sig {

SigLine TagLineText(const config::ConfigRecord& record, uint8_t char_set, uint8_t line_width) {
  const Glyph mark = Cp437TextGlyph(config::BorderChar(record, char_set, config::role::kTagMark));
  // The cast keeps bytes above 127 from turning negative where char is signed.
  auto append_bytes = [](SigLine& line, std::string_view bytes) {
    for (char c : bytes) line.Append(Cp437TextGlyph(static_cast<uint8_t>(c)));
  };
  SigLine text;
  text.Append(mark);
  text.Append(Glyph::Blank());
  append_bytes(text, kProductName);
  text.Append(Glyph::Blank());
  append_bytes(text, kPelkoVersion);
  text.Append(Glyph::Blank());
  text.Append(mark);
  text.Append(Glyph::Blank());
  if (config::TextModeOf(record) == config::TextMode::kUnicode) {
    // UTF-8; the 7-bit set makes it ASCII as it does a phrase.
    std::vector<Glyph> glyphs =
        DecodeTextLine(record.TagLine.view(), {.tabs = TabStops::kOneBlank});
    if (char_set == config::kSevenBitSet) glyphs = SevenBitGlyphs(glyphs, record);
    text.Append(glyphs);
  } else {
    append_bytes(text, record.TagLine.view());
  }
  // Cut last, so a narrow block loses the end of TagLine first and the marks and version only
  // after that.
  text.Resize(line_width);
  return text;
}

void AddTagLine(SigBlock& block, const config::ConfigRecord& record, uint8_t char_set) {
  if (record.TagLine.empty() || block.LineCount >= kMaxBlockLines) return;
  block.LineCount += 1;
  block.MinLineCount += 1;
  block.Line(block.LineCount) = TagLineText(record, char_set, block.LineWidth);
}

bool ToggleTagLine(SigBlock& block, const config::ConfigRecord& record, uint8_t char_set,
                   bool& tag_line_shown) {
  if (record.TagLine.empty()) return false;
  if (tag_line_shown) {
    if (block.LineCount == kMaxBlockLines || block.LineCount == 0) return false;
    // Blanked while LineCount still names this line; slots beyond the count must hold blanks.
    BlankLine(block, block.LineCount);
    block.LineCount -= 1;
    // The count is unsigned and would wrap from 0 to 255.
    if (block.MinLineCount > 0) block.MinLineCount -= 1;
    tag_line_shown = false;
    return true;
  }
  // Tested here because AddTagLine does not tell whether it added a line, and the flag must not go
  // on without one.
  if (block.LineCount >= kMaxBlockLines) return false;
  AddTagLine(block, record, char_set);
  tag_line_shown = true;
  return true;
}

}  // namespace pelko::sig
