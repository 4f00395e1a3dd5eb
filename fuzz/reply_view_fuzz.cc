// The reply view: LoadReplyView on a reply file of any bytes, then the view
// shown once on a headless page and closed by one key, in either mode.
//
// Input: byte 0 the key that closes the view (see DecodeKeys: one byte, or
// 0xF0-0xFF and two more for a raw code); the rest is the reply file.
#include <cstdint>
#include <string>

#include "config/config_record.h"
#include "editor/editor_state.h"
#include "editor/reply_view.h"
#include "fuzz_input.h"
#include "phrases/phrase_list.h"
#include "screen/headless_display.h"
#include "screen/screen.h"
#include "sig/sig_block.h"

namespace {

using namespace pelko;
using fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  std::string key_bytes(1, static_cast<char>(input.Byte()));
  if (static_cast<uint8_t>(key_bytes[0]) >= 0xF0) {
    key_bytes += static_cast<char>(input.Byte());
    key_bytes += static_cast<char>(input.Byte());
  }
  const std::string reply = input.Rest();
  fuzz::ClearScratchDirectory();
  const std::string path = fuzz::WriteScratchFile("REPLY.TXT", reply);

  for (config::TextMode mode : {config::TextMode::kPc, config::TextMode::kUnicode}) {
    screen::HeadlessDisplay display;
    for (uint16_t key : fuzz::DecodeKeys(key_bytes)) display.PushKey(key);
    screen::Screen screen(display);
    config::ConfigRecord record;
    record.ViewFrameColor = 0x1F;
    record.ViewTextColor = 0x17;
    sig::SigBlock block;
    phrases::TagPhraseList phrases;
    editor::EditorState state(screen, record, block, phrases);
    state.reply_shown_name = path;
    config::SetTextMode(state.record, mode);

    editor::LoadReplyView(platform::FilePath(path), state.reply_view, mode);
    const bool unicode = mode == config::TextMode::kUnicode;
    if (reply.find_first_of(unicode ? "\r\n" : "\n") == std::string::npos) {
      Check(state.reply_view.ReplyHead[1].empty(),
            "a file without a line end has one line at most");
    }

    try {
      editor::ViewReply(state);
    } catch (const screen::KeysExhausted&) {
      Check(false, "the view waits for one key only");
    }
  }
  return 0;
}
