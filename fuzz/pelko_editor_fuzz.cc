// The whole of pelko, headless: command line, chooser, record, start of the
// run, editor, sign-off, store and end of the run, on files and keys from
// the input. The key script is finite (at most kMaxKeys keys and the closing
// keys), so every run ends: by the user's leaving, or by KeysExhausted when
// the script runs out, which is the normal end of a run here.
//
// Input: byte 0 flags:
//   bits 0-4  the option letters A, D, M, P and S on the command line
//   bit 5     the configuration name is the scratch directory, which then
//             holds a second copy of the record, so the chooser lists them
//   bit 6     no reply file: pelko creates it
//   bit 7     the closing keys (Esc, F10, Y, ...) follow the script
// then sections (see fuzz_input.h): the record, the sig file, the tag-phrase
// file, the reply file, the key script (see DecodeKeys), and tag-phrases of
// UTF-8. When that last one is not empty, an editor session of its own on
// the same record and sig in Unicode mode, with those tag-phrases as its
// list, runs the keys, placing them as glyphs. A record of 448
// bytes or more names the scratch directory's sig and tag-phrase files in
// place of its own, so that the run never reads or writes elsewhere; a
// shorter one is written as it is (pelko then uses its defaults).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/pelko_main.h"
#include "base/glyph.h"
#include "base/glyph_text.h"
#include "config/config_record.h"
#include "editor/editor_state.h"
#include "editor/main_screen.h"
#include "editor/run_editor.h"
#include "fuzz_input.h"
#include "phrases/phrase_list.h"
#include "screen/headless_display.h"
#include "sig/sig_block.h"

namespace {

using namespace pelko;

// Writes a ShortString<78> field at offset.
void PutName(std::string& record, std::size_t offset, const std::string& name) {
  if (name.size() > 78) {
    std::fprintf(stderr, "scratch directory name too long for a record: %s\n", name.c_str());
    std::abort();
  }
  record[offset] = static_cast<char>(name.size());
  record.replace(offset + 1, name.size(), name);
}

// The block's lines as the editor leaves them: LineWidth positions and
// columns each, every wide glyph whole.
void CheckGlyphLines(const sig::SigBlock& block) {
  for (int i = 1; i <= block.LineCount && i <= sig::kSigSlots; ++i) {
    const std::span<const Glyph> line = block.Line(i).view();
    fuzz::Check(line.size() == block.LineWidth, "a line in use is LineWidth long");
    fuzz::Check(DisplayWidth(line) == block.LineWidth, "a line in use takes LineWidth columns");
    for (std::size_t p = 0; p < line.size(); ++p) {
      const bool second_half = p > 0 && line[p - 1].IsWide();
      fuzz::Check(line[p].IsContinuation() == second_half, "every wide glyph is whole");
    }
  }
}

void RunGlyphPhrases(const std::string& record_bytes, const std::string& sig_path,
                     const std::vector<uint16_t>& keys, std::string_view utf8) {
  config::RecordBytes bytes{};
  std::memcpy(bytes.data(), record_bytes.data(), std::min(record_bytes.size(), bytes.size()));
  config::ConfigRecord record = config::DecodeRecord(bytes);
  record.UnicodeOn = config::kFlagOn;
  screen::HeadlessDisplay display;
  screen::Screen screen(display);
  sig::SigBlock block;
  phrases::TagPhraseList phrases;
  phrases::ParsePhraseList(phrases, utf8, config::TextMode::kUnicode);
  editor::EditorState state(screen, record, block, phrases);
  block.LineWidth = record.BorderWidth;
  state.layout.PhraseRight = record.BorderWidth;
  state.layout.CharSet = record.CharSet == config::kSevenBitSet ? config::kSevenBitSet : 0;
  state.TagLineShown = record.BorderOn != 0 && record.TagLineOn != 0;
  state.ListTop = phrases.PhraseCount() > 0 ? 1 : 0;
  state.SigFileName.Assign(sig_path);
  state.random = [](uint16_t) { return uint16_t{0}; };
  editor::DrawMainScreen(screen, 0, record);
  // Any sig the bytes make, or none, is a block for the keys to work on.
  sig::LoadSig(block, sig_path, config::TextModeOf(record)).IgnoreError();
  sig::RebuildSigBlock(block, record, state.layout.CharSet, state.TagLineShown);
  for (uint16_t key : keys) display.PushKey(key);
  try {
    editor::RunEditor(state);
  } catch (const screen::KeysExhausted&) {
    // The script ran out first.
  }
  CheckGlyphLines(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  const uint8_t flags = input.Byte();
  std::string record = input.Section();
  const std::string sig = input.Section();
  const std::string tags = input.Section();
  const std::string reply = input.Section();
  std::vector<uint16_t> keys = fuzz::DecodeKeys(input.Section());
  const std::string glyph_phrases = input.Section();
  if ((flags & 0x80) != 0) {
    for (uint16_t key : fuzz::ClosingKeys()) keys.push_back(key);
  }

  fuzz::ClearScratchDirectory();
  const std::string& dir = fuzz::ScratchDirectory();
  if (record.size() >= config::kRecordSize) {
    PutName(record, config::offset::kSigFile, dir + "PELKO.SIG");
    PutName(record, config::offset::kPhraseFile, dir + "PELKO.TAG");
  }
  const std::string record_path = fuzz::WriteScratchFile("PELKO.PKO", record);
  if ((flags & 0x20) != 0) fuzz::WriteScratchFile("OTHER.PKO", record);
  fuzz::WriteScratchFile("PELKO.SIG", sig);
  fuzz::WriteScratchFile("PELKO.TAG", tags);
  std::string reply_path = dir + "REPLY.TXT";
  if ((flags & 0x40) == 0) fuzz::WriteScratchFile("REPLY.TXT", reply);

  std::vector<std::string> args = {reply_path, (flags & 0x20) != 0 ? dir : record_path};
  const std::string options = fuzz::OptionArgument(flags, "ADMPS");
  if (!options.empty()) args.push_back(options);

  screen::HeadlessDisplay display;
  for (uint16_t key : keys) display.PushKey(key);
  pelko::StringOut out;
  pelko::StringOut err;
  try {
    const int status = app::PelkoMain(args, display, out, err);
    // A run that found its record rewrites it whole, signed or not; a file
    // that is not exactly a record (an empty one too) is left as it was.
    if (status != 2) {
      const std::string after = fuzz::ReadScratchFile("PELKO.PKO");
      const bool no_record = record.size() != config::kRecordSize;
      fuzz::Check((no_record ? after == record : after.size() == config::kRecordSize) ||
                      (flags & 0x20) != 0,
                  "a finished run leaves a 448-byte record, or what is none as it was");
      fuzz::Check(status == 0 || !err.str().empty(), "a failure is told");
    }
  } catch (const screen::KeysExhausted&) {
    // The script ran out before the run ended.
  }
  fuzz::Check(!fuzz::ScratchHasTemporary(), "no temporary file is left behind");

  if (!glyph_phrases.empty()) {
    fuzz::WriteScratchFile("PELKO.SIG", sig);
    RunGlyphPhrases(record, dir + "PELKO.SIG", keys, glyph_phrases);
  }
  return 0;
}
