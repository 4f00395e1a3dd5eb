// The configuration record: decode and encode, the main program's load and
// store, the set-up utility's open and save.
//
// Input: the configuration file, of any length. Bytes 448 to 451, when the
// input has them, choose the working values folded back at the store: byte
// 448 flags (bit 0 TagLineShown, bit 1 FormatActive, bit 2 CharSet 12
// instead of 0, bit 3 the file keeps every byte of the input, else its
// first 448), byte 449 LineCount, bytes 450-451 CurrentPhrase
// (least-significant byte first); a shorter input folds back zeros.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "config/config_record.h"
#include "config/record_file.h"
#include "fuzz_input.h"

namespace {

using namespace pelko;
using fuzz::Check;

config::RecordBytes FirstBytes(const std::string& file) {
  config::RecordBytes bytes{};
  std::memcpy(bytes.data(), file.data(), std::min(file.size(), bytes.size()));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::InputReader extra(data + std::min(size, config::kRecordSize),
                          size - std::min(size, config::kRecordSize));
  const uint8_t flags = extra.Byte();
  const bool longer = (flags & 8) != 0;
  const std::string file(reinterpret_cast<const char*>(data),
                         longer ? size : std::min(size, config::kRecordSize));
  const uint8_t line_count = extra.Byte();
  uint16_t CurrentPhrase = extra.Byte();
  CurrentPhrase = static_cast<uint16_t>(CurrentPhrase | extra.Byte() << 8);
  fuzz::ClearScratchDirectory();

  // Decoding is total, and what it gives encodes to bytes that decode to the
  // same record.
  const config::RecordBytes raw = FirstBytes(file);
  const config::RecordBytes encoded = config::EncodeRecord(config::DecodeRecord(raw));
  Check(config::EncodeRecord(config::DecodeRecord(encoded)) == encoded, "decode/encode is stable");

  // The main program's load and store.
  const std::string path = fuzz::WriteScratchFile("PELKO.PKO", file);
  config::RecordLoad load = config::LoadRecord(path);
  config::ConfigRecord& record = load.record;
  const config::WorkingValues& values = load.values;
  const config::LoadedRecord& as_loaded = load.loaded;
  Check(as_loaded.read.ok() == (file.size() == config::kRecordSize), "exactly a record loads");
  config::FoldBackValues fold;
  fold.TagLineShown = (flags & 1) != 0;
  fold.FormatActive = (flags & 2) != 0;
  fold.CharSet = (flags & 4) != 0 ? config::kSevenBitSet : config::kExtendedSet;
  fold.LineCount = line_count;
  fold.CurrentPhrase = CurrentPhrase;
  fold.SigFileName = values.SigFileName;
  Status stored = config::StoreRecord(path, record, fold, as_loaded);
  const std::string after_store = fuzz::ReadScratchFile("PELKO.PKO");
  if (file.size() != config::kRecordSize) {
    // Not exactly a record, an empty file too: never written over.
    Check(!stored.ok() && after_store == file, "what is not a record is left as it is");
  } else {
    Check(stored.ok(), "the store succeeds");
    Check(after_store.size() == config::kRecordSize, "the store writes 448 bytes");
    // Only the changed fields are written; what is meaningful is the record.
    Check(config::DecodeRecord(FirstBytes(after_store)) == record, "the store writes the record");
  }

  // The set-up utility's open and save, on the file as it came.
  fuzz::WriteScratchFile("SETUP.PKO", file);
  const std::string setup_path = fuzz::ScratchDirectory() + "SETUP.PKO";
  config::RecordEdit opened = config::OpenForEditing(setup_path);
  const config::ConfigRecord& edited = opened.record;
  config::LoadedRecord& opened_as = opened.loaded;
  if (opened_as.read.ok() && file.size() > config::kRecordSize) {
    Check(!config::SaveRecord(setup_path, edited, opened_as).ok() &&
              fuzz::ReadScratchFile("SETUP.PKO") == file,
          "a longer file is never saved over");
  } else if (opened_as.read.ok()) {
    Check(config::SaveRecord(setup_path, edited, opened_as).ok(), "the save succeeds");
    const std::string saved = fuzz::ReadScratchFile("SETUP.PKO");
    Check(saved.size() == config::kRecordSize, "the save writes 448 bytes");
    Check(config::DecodeRecord(FirstBytes(saved)) == edited, "the save writes the record");
    const config::RecordEdit reopened = config::OpenForEditing(setup_path);
    Check(reopened.loaded.read.ok(), "a saved record opens");
    Check(reopened.record == edited, "open after save");
  }
  return 0;
}
