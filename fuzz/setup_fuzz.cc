// The whole of pelko-setup, headless: options, chooser, the record opened
// for editing, the menus and pages, and the save, on a record and keys from
// the input. The key script is finite, so every run ends: by the user's
// leaving, or by KeysExhausted when the script runs out.
//
// Input: byte 0 flags:
//   bits 0-3  the option letters D, B, M and S on the command line
//   bit 4     the configuration name is the scratch directory, which then
//             holds a second copy of the record, so the chooser lists them
//   bit 5     the record is written as it is, of any length (otherwise it
//             is cut or padded with zero bytes to 448, the only size the
//             chooser offers)
//   bit 7     the closing keys (Esc, F10, Y, ...) follow the script
// then sections (see fuzz_input.h): the record, the key script (see
// DecodeKeys).
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_record.h"
#include "fuzz_input.h"
#include "screen/headless_display.h"
#include "setup/setup_main.h"

namespace {

using namespace pelko;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  const uint8_t flags = input.Byte();
  std::string record = input.Section();
  std::vector<uint16_t> keys = fuzz::DecodeKeys(input.Section());
  if ((flags & 0x80) != 0) {
    for (uint16_t key : fuzz::ClosingKeys()) keys.push_back(key);
  }
  if ((flags & 0x20) == 0) record.resize(config::kRecordSize, '\0');

  fuzz::ClearScratchDirectory();
  const std::string& dir = fuzz::ScratchDirectory();
  const std::string record_path = fuzz::WriteScratchFile("PELKO.PKO", record);
  if ((flags & 0x10) != 0) fuzz::WriteScratchFile("OTHER.PKO", record);

  std::vector<std::string> args = {(flags & 0x10) != 0 ? dir : record_path};
  const std::string options = fuzz::OptionArgument(flags, "DBMS");
  if (!options.empty()) args.push_back(options);

  screen::HeadlessDisplay display;
  for (uint16_t key : keys) display.PushKey(key);
  pelko::StringOut out;
  pelko::StringOut err;
  try {
    setup::SetupMain(args, display, out, err);
  } catch (const screen::KeysExhausted&) {
    // The script ran out before the run ended.
  }
  fuzz::Check(!fuzz::ScratchHasTemporary(), "no temporary file is left behind");
  const std::size_t written = fuzz::ReadScratchFile("PELKO.PKO").size();
  fuzz::Check(written == record.size() || written == config::kRecordSize,
              "the record stays as it was or is rewritten whole");
  return 0;
}
