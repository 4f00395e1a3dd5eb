// The tag-phrase file: LoadPhraseList on a file of any bytes, a run's edits
// and additions, then SavePhraseList. Applying no change leaves the bytes as
// they were; applying changes keeps every line that no edit touched, in
// order, the bytes after a byte 26, and puts the added phrases at the end of
// the read part. Each input runs in both modes, each by its own rules (in
// Unicode mode the whole file is the read part). The random pick over the
// loaded phrases, led by the script's bytes, repeats a recent pick only when
// every phrase is one, and its memory reads back as written; the file's
// bytes read as a memory file give at most its limit.
//
// Input: a section with the tag-phrase file as it stands on disk, then
// steps up to the end: a byte (even: add, odd: edit phrase
// 1 + (byte / 2) % PhraseCount) and a section with the typed text.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_lines.h"
#include "fuzz_input.h"
#include "phrases/pc_phrase_lines.h"
#include "phrases/phrase_changes.h"
#include "phrases/phrase_list.h"
#include "phrases/recent_picks.h"
#include "phrases/unicode_phrase_lines.h"

namespace {

using namespace pelko;
using fuzz::Check;

constexpr int kMaxSteps = 64;
// A few picks in turn reach every rule of the window on short lists.
constexpr std::size_t kMaxPicks = 12;

std::vector<std::string> Phrases(const phrases::TagPhraseList& list) {
  std::vector<std::string> out;
  for (uint16_t n = 1; n <= list.PhraseCount(); ++n)
    out.emplace_back(phrases::ReadPhrase(list, n).view());
  return out;
}

bool Unicode(config::TextMode mode) {
  return mode == config::TextMode::kUnicode;
}

// One line of the read part as its bytes, and the phrase an edit of its
// loaded text may have replaced (empty for a comment or a blank line).
struct FileLine {
  std::string_view bytes;
  std::string_view phrase;
};

// Every line of the read part, comments too, by the mode's rules.
std::vector<FileLine> Lines(std::string_view text, config::TextMode mode) {
  std::vector<FileLine> lines;
  if (Unicode(mode)) {
    pelko::TextLineSplitter splitter(text);
    while (const std::optional<pelko::TextLine> line = splitter.Next()) {
      const phrases::UnicodePhraseLine read = phrases::ClassifyUnicodePhraseLine(line->text);
      lines.push_back({line->text, phrases::CutUnicodePhrase(read.phrase)});
    }
    return lines;
  }
  std::size_t pos = 0;
  phrases::PhraseLine line;
  while (phrases::NextPhraseLine(text, pos, line)) {
    const std::string_view bytes = text.substr(line.start, line.end - line.start);
    lines.push_back({bytes, line.comment ? std::string_view() : line.Phrase(text)});
  }
  return lines;
}

void PickInTurn(const phrases::TagPhraseList& list, std::string_view script) {
  if (list.PhraseCount() == 0) return;
  phrases::RecentPicks recent;
  for (const char value : script.substr(0, kMaxPicks)) {
    const std::size_t window =
        std::min<std::size_t>(phrases::RepeatWindow(list.PhraseCount()), recent.hashes.size());
    const std::set<uint64_t> lately(recent.hashes.begin(), recent.hashes.begin() + window);
    const uint16_t n = phrases::PickUnrepeated(list, recent, [value](uint16_t count) {
      return static_cast<uint16_t>(static_cast<uint8_t>(value) % count);
    });
    Check(n >= 1 && n <= list.PhraseCount(), "the pick is a phrase number");
    if (lately.count(phrases::PhraseHash(phrases::ReadPhrase(list, n))) != 0) {
      for (uint16_t k = 1; k <= list.PhraseCount(); ++k) {
        Check(lately.count(phrases::PhraseHash(phrases::ReadPhrase(list, k))) != 0,
              "a repeat only when all are recent");
      }
    }
    phrases::RememberPick(recent, phrases::ReadPhrase(list, n), list.PhraseCount());
    Check(recent.hashes.size() <= phrases::RepeatWindow(list.PhraseCount()), "within the window");
  }
  const std::string memory = phrases::FormatRecentPicks(recent, "/t");
  Check(phrases::ParseRecentPicks(memory, "/t").hashes == recent.hashes, "the memory reads back");
}

std::string_view ReadPart(std::string_view file, config::TextMode mode) {
  return Unicode(mode) ? file : phrases::ReadPart(file);
}

void RunMode(config::TextMode mode, const std::string& file, const std::string& script) {
  fuzz::ClearScratchDirectory();
  const std::string path = fuzz::WriteScratchFile("PELKO.TAG", file);

  phrases::TagPhraseList list;
  Check(phrases::LoadPhraseList(list, path, mode).ok(), "the file loads");
  Check(list.PhraseCount() <= phrases::MaxPhrases, "at most MaxPhrases");
  for (uint16_t n = 1; n <= list.PhraseCount(); ++n) {
    Check(!phrases::ReadPhrase(list, n).empty(), "no empty phrase");
  }
  phrases::TagPhraseList parsed;
  phrases::ParsePhraseList(parsed, file, mode);
  Check(Phrases(parsed) == Phrases(list), "parse and load agree");

  Check(phrases::ApplyPhraseChanges(file, {}, {}, mode) == file, "no change keeps the bytes");
  PickInTurn(list, script);
  Check(phrases::ParseRecentPicks(file, "/t").hashes.size() <= phrases::kMaxRecentPicks,
        "a memory file holds at most its limit");

  // The loaded texts of the phrases the steps edit: a line holding one of
  // them may be the one replaced.
  std::set<std::string> edited_old;
  std::string_view steps = script;
  for (int step = 0; step < kMaxSteps && !steps.empty(); ++step) {
    const auto op = static_cast<uint8_t>(steps[0]);
    fuzz::InputReader reader(reinterpret_cast<const uint8_t*>(steps.data()) + 1, steps.size() - 1);
    const std::string text = reader.Section();
    steps.remove_prefix(std::min(steps.size(), 3 + text.size()));
    if ((op & 1) == 0 || list.PhraseCount() == 0) {
      phrases::AppendPhrase(list, text, mode);
    } else {
      const auto n = static_cast<uint16_t>(1 + (op / 2) % list.PhraseCount());
      if (n <= list.loaded_count) edited_old.insert(phrases::ReadPhrase(parsed, n).str());
      phrases::ReplacePhrase(list, n, text, mode);
    }
  }
  std::vector<std::string> added;
  for (uint16_t n = list.loaded_count + 1; n <= list.PhraseCount(); ++n) {
    added.push_back(phrases::ReadPhrase(list, n).str());
    // What the file would read back: no byte that ends a line or the file,
    // none of 32 or less first.
    const std::string_view ends = Unicode(mode) ? "\r\n" : "\r\x1A";
    for (char c : added.back()) Check(ends.find(c) == std::string_view::npos, "no added line end");
    Check(!added.back().empty() && static_cast<uint8_t>(added.back().front()) > 32,
          "an added phrase starts past the blanks");
  }
  const bool changed = phrases::HasPhraseChanges(list);

  list.PhrasesModified = true;
  Check(phrases::SavePhraseList(list, path, mode).ok(), "the save succeeds");
  Check(list.phrases.empty(), "the save releases the phrases");
  Check(!fuzz::ScratchHasTemporary(), "no temporary left behind");
  const std::string now = fuzz::ReadScratchFile("PELKO.TAG");
  if (!changed) {
    Check(now == file, "a run without changes leaves the file");
    return;
  }

  const std::string_view old_text = ReadPart(file, mode);
  const std::string_view new_text = ReadPart(now, mode);
  Check(std::string_view(now).substr(new_text.size()) ==
            std::string_view(file).substr(old_text.size()),
        "the bytes from the byte 26 on are kept");
  // Every untouched line, in order.
  const std::vector<FileLine> new_lines = Lines(new_text, mode);
  std::size_t at = 0;
  for (const FileLine& line : Lines(old_text, mode)) {
    const bool may_be_replaced =
        !line.phrase.empty() && edited_old.count(std::string(line.phrase)) != 0;
    if (may_be_replaced) continue;
    while (at < new_lines.size() && new_lines[at].bytes != line.bytes) ++at;
    Check(at < new_lines.size(), "every untouched line is kept, in order");
    ++at;
  }
  // The added phrases close the read part, each with the file's line end.
  std::string tail;
  for (const std::string& phrase : added) {
    tail += phrase;
    tail += pelko::FileLineEnd(old_text, mode);
  }
  Check(new_text.ends_with(tail), "the added phrases are at the end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  const std::string file = input.Section();
  const std::string script = input.Rest();
  for (config::TextMode mode : {config::TextMode::kPc, config::TextMode::kUnicode}) {
    RunMode(mode, file, script);
  }
  return 0;
}
