/*
 * Turns the bytes of a phrase file into new bytes that carry the given edits and additions, with
 * the rest copied unchanged. Each edit looks for its old text among the lines as they stand now;
 * the matches are gathered as byte ranges, sorted, and spliced in one forward pass. An edit that
 * finds no line is not lost: its new text joins the added phrases at the end of the text, ahead of
 * the bytes past it.
 */
#include "sig/phrase_changes.h"

#include <algorithm>
#include <vector>

#include "sig/phrase_lines.h"

namespace pelko::sig {

namespace {

struct Replacement {
  std::size_t start;
  std::size_t end;
  std::string_view text;
  bool split;  // the line goes on past the phrase: its rest becomes a line
};

bool Replaced(const std::vector<Replacement>& done, std::size_t start) {
  return std::any_of(done.begin(), done.end(),
                     [start](const Replacement& r) { return r.start == start; });
}

}  // namespace

std::string ApplyPhraseChanges(std::string_view file, std::span<const PhraseEdit> edits,
                               std::span<const std::string_view> added) {
  const std::string_view text = ReadPart(file);
  std::vector<Replacement> replaced;
  std::vector<std::string_view> appended;
  for (const PhraseEdit& edit : edits) {
    std::size_t pos = 0;
    PhraseLine line;
    bool found = false;
    while (NextPhraseLine(text, pos, line)) {
      // A line already taken is passed over, so two edits with the same old text change two equal
      // lines, the earlier one first.
      if (line.comment || line.Phrase(text) != edit.old_text || Replaced(replaced, line.start)) {
        continue;
      }
      const bool split = line.end - line.start > kPhraseCapacity;
      replaced.push_back(
          {line.start, split ? line.start + kPhraseCapacity : line.end, edit.new_text, split});
      found = true;
      break;
    }
    if (!found) appended.push_back(edit.new_text);
  }
  appended.insert(appended.end(), added.begin(), added.end());
  // Edits may match lines in any order, but the copy below only moves forward through the text.
  std::sort(replaced.begin(), replaced.end(),
            [](const Replacement& a, const Replacement& b) { return a.start < b.start; });

  const std::string_view line_end = FileLineEnd(text);
  std::size_t extra = 2;
  for (const Replacement& r : replaced) extra += r.text.size() + 2;
  for (std::string_view phrase : appended) extra += phrase.size() + 2;
  std::string out;
  out.reserve(file.size() + extra);
  std::size_t copied = 0;
  for (const Replacement& r : replaced) {
    out.append(text.substr(copied, r.start - copied));
    out.append(r.text);
    if (r.split) out.append(line_end);
    copied = r.end;
  }
  out.append(text.substr(copied));
  if (!appended.empty()) {
    // Without this the first appended phrase would run on from an unended last line.
    if (!EndsWithLineEnd(text)) out.append(line_end);
    for (std::string_view phrase : appended) {
      out.append(phrase);
      out.append(line_end);
    }
  }
  out.append(file.substr(text.size()));
  return out;
}

}  // namespace pelko::sig
