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
// file, the reply file, the key script (see DecodeKeys). A record of 448
// bytes or more names the scratch directory's sig and tag-phrase files in
// place of its own, so that the run never reads or writes elsewhere; a
// shorter one is written as it is (pelko then uses its defaults).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/pelko_main.h"
#include "config/config_record.h"
#include "fuzz_input.h"
#include "screen/headless_display.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  const uint8_t flags = input.Byte();
  std::string record = input.Section();
  const std::string sig = input.Section();
  const std::string tags = input.Section();
  const std::string reply = input.Section();
  std::vector<uint16_t> keys = fuzz::DecodeKeys(input.Section());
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
  std::ostringstream out;
  std::ostringstream err;
  try {
    const int status = app::PelkoMain(args, display, out, err);
    // A run that found its record rewrites it whole, signed or not; one too
    // short to be a record is left as it was.
    if (status != 2) {
      const std::string after = fuzz::ReadScratchFile("PELKO.PKO");
      const bool short_record = !record.empty() && record.size() < config::kRecordSize;
      fuzz::Check((short_record ? after == record : after.size() == config::kRecordSize) ||
                      (flags & 0x20) != 0,
                  "a finished run leaves a 448-byte record, or a short one as it was");
      fuzz::Check(status == 0 || !err.str().empty(), "a failure is told");
    }
  } catch (const screen::KeysExhausted&) {
    // The script ran out before the run ended.
  }
  fuzz::Check(!fuzz::ScratchHasTemporary(), "no temporary file is left behind");
  return 0;
}
