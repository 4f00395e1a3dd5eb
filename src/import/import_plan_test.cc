/*
 * Exercises an import from the fit of one entry to the summary that is printed. The inputs are
 * byte strings held in the tests, so no file on disk is read or written. PlanImport turns a file's
 * bytes and the entries into a plan, and ImportedFile then gets that plan with the same bytes and
 * mode, as the plan holds just the added phrases and the counts.
 */
#include "import/import_plan.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "phrases/phrase_list.h"

namespace pelko::importer {
namespace {

using config::TextMode;

TEST(PhraseOfEntryTest, TakenWholeOrNotAtAll) {
  const std::string ascii255(255, 'a');
  const std::string ascii256(256, 'a');
  // 255 characters of two bytes each: Unicode mode holds them, PC mode's
  // bytes are CP437 and so 255 too.
  std::string accented;
  // These 510 bytes are past the length at which FitPhrase skips the count in Unicode mode, so
  // CodePoints decides: 255 fits, and the "e" that a case below adds makes 256, which does not.
  for (int i = 0; i < 255; ++i) accented += "\xC3\xA9";
  struct Case {
    std::string entry;
    EntryFit pc;
    std::string pc_bytes;
    EntryFit unicode;
  };
  // One character without a usable code page 437 byte refuses the whole entry in PC mode:
  // Cp437Bytes gives up with an empty string there, which FitPhrase takes as no fit.
  const Case cases[] = {
      {"Plain words", EntryFit::kFits, "Plain words", EntryFit::kFits},
      {ascii255, EntryFit::kFits, ascii255, EntryFit::kFits},
      {ascii256, EntryFit::kUnfit, "", EntryFit::kUnfit},
      {accented, EntryFit::kFits, std::string(255, '\x82'), EntryFit::kFits},
      {accented + "e", EntryFit::kUnfit, "", EntryFit::kUnfit},
      {"caf\xC3\xA9 \xC2\xA3", EntryFit::kFits, "caf\x82 \x9C", EntryFit::kFits},
      {"Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", EntryFit::kUnfit, "", EntryFit::kFits},
      {"\xE2\x82\xAC 5", EntryFit::kUnfit, "", EntryFit::kFits},  // the euro sign
      // CP437 draws these below 32, where the file's line ends are.
      {"\xE2\x86\x92 right", EntryFit::kUnfit, "", EntryFit::kFits},
      {"\xE2\x98\xBA smile", EntryFit::kUnfit, "", EntryFit::kFits},
      // The file would read it back as a comment.
      {"; wink", EntryFit::kUnfit, "", EntryFit::kUnfit},
      {"", EntryFit::kUnfit, "", EntryFit::kUnfit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const EntryPhrase pc = PhraseOfEntry(c.entry, TextMode::kPc);
    EXPECT_EQ(pc.fit, c.pc);
    // Compared for unfit entries too: their phrase has to be empty, not a shortened or partly
    // converted text.
    EXPECT_EQ(pc.phrase, c.pc_bytes);
    const EntryPhrase unicode = PhraseOfEntry(c.entry, TextMode::kUnicode);
    EXPECT_EQ(unicode.fit, c.unicode);
    EXPECT_EQ(unicode.phrase, c.unicode == EntryFit::kFits ? c.entry : "");
  }
}

TEST(PlanImportTest, NoDuplicatesWithinTheEntriesOrAgainstTheFile) {
  const std::vector<std::string> entries = {"New one", "Old  ONE", "new ONE", "Other",
                                            "; no",    "other",    "Third"};
  for (const TextMode mode : {TextMode::kPc, TextMode::kUnicode}) {
    SCOPED_TRACE(mode == TextMode::kPc ? "PC" : "Unicode");
    // The comment and the blank line are no phrases, so the count starts at two and ends at 2 + 3
    // = 5. "Old  ONE" meets the file's "old one", "new ONE" and "other" meet entries added before
    // them, and "; no" is unfit before its key is looked up.
    const ImportPlan plan = PlanImport("; comment\r\nold one\r\n\r\nKept\r\n", mode, entries);
    EXPECT_EQ(plan.added, (std::vector<std::string>{"New one", "Other", "Third"}));
    EXPECT_EQ(plan.counts.added, 3u);
    EXPECT_EQ(plan.counts.duplicates, 3u);
    EXPECT_EQ(plan.counts.unfit, 1u);
    EXPECT_EQ(plan.counts.full, 0u);
    EXPECT_EQ(plan.counts.held, 5u);
  }
}

TEST(PlanImportTest, TheFilesPhrasesAreReadByItsModesRules) {
  // PC mode reads nothing after a byte 26 and lines end at CR only; the
  // rewrite keeps both as they are.
  const std::string_view file = "One\r\n\x1AHidden\r\n";
  const std::vector<std::string> entries = {"One", "Hidden"};
  const ImportPlan pc = PlanImport(file, TextMode::kPc, entries);
  EXPECT_EQ(pc.added, std::vector<std::string>{"Hidden"});
  // The new phrase goes before the byte 26, since PC mode would not read it after that.
  EXPECT_EQ(ImportedFile(file, pc, TextMode::kPc), "One\r\nHidden\r\n\x1AHidden\r\n");
  // Unicode mode: any line end, a byte that is not UTF-8 as CP437.
  const ImportPlan unicode = PlanImport("Eins\nZwei\rcaf\x82\n", TextMode::kUnicode,
                                        std::vector<std::string>{"zwei", "CAF\xC3\x89", "Drei"});
  EXPECT_EQ(unicode.added, std::vector<std::string>{"Drei"});
  EXPECT_EQ(unicode.counts.duplicates, 2u);
}

TEST(PlanImportTest, TheListStopsAtMaxPhrases) {
  std::string file;
  for (int i = 0; i < phrases::MaxPhrases - 2; ++i) file += "Phrase " + std::to_string(i) + "\n";
  const std::vector<std::string> entries = {"A", "B", "Phrase 1", "C", "C", "D"};
  // A and B take the two free places. "Phrase 1" is still a duplicate, as keys are looked up
  // before the room is checked. The first C finds the list full but leaves its key behind, so the
  // second C is a duplicate; D is the other one left out for a full list.
  const ImportPlan plan = PlanImport(file, TextMode::kUnicode, entries);
  EXPECT_EQ(plan.added, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(plan.counts.duplicates, 2u);
  EXPECT_EQ(plan.counts.full, 2u);
  EXPECT_EQ(plan.counts.held, phrases::MaxPhrases);
  // A file already past the limit gets nothing, and its count stays true.
  const ImportPlan over = PlanImport(file + "x\ny\nz\n", TextMode::kUnicode, entries);
  EXPECT_TRUE(over.added.empty());
  EXPECT_EQ(over.counts.held, phrases::MaxPhrases + 1u);
  // A, B, the first C and D: with no room from the start, the two that were added above are
  // counted here as well.
  EXPECT_EQ(over.counts.full, 4u);
}

TEST(ImportedFileTest, NewPhrasesAtTheEndWithTheFilesOwnLineEnd) {
  struct Case {
    TextMode mode;
    std::string_view file;
    std::string_view result;
  };
  // An empty file has no line end to copy, so the mode's default shows: LF in Unicode mode, CR LF
  // in PC mode. An "Old" without a line end must get one first, or "A" would run into it.
  const Case cases[] = {
      {TextMode::kUnicode, "", "A\nB\n"},
      {TextMode::kPc, "", "A\r\nB\r\n"},
      {TextMode::kUnicode, "\xEF\xBB\xBF; c\r\nOld", "\xEF\xBB\xBF; c\r\nOld\r\nA\r\nB\r\n"},
      {TextMode::kUnicode, "Old\rX\r", "Old\rX\rA\rB\r"},
      {TextMode::kPc, "Old\r", "Old\rA\rB\r"},
      {TextMode::kPc, "; c\r\nOld\r\n\x1A", "; c\r\nOld\r\nA\r\nB\r\n\x1A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file));
    // The temporary vector may go after this statement, because the plan holds its own copies of
    // the added phrases.
    const ImportPlan plan = PlanImport(c.file, c.mode, std::vector<std::string>{"A", "B"});
    EXPECT_EQ(ImportedFile(c.file, plan, c.mode), c.result);
  }
}

TEST(SummaryLineTest, CountsAndTheFile) {
  const ImportCounts counts{.added = 3, .duplicates = 2, .unfit = 1, .full = 0, .held = 7};
  EXPECT_EQ(SummaryLine(counts, TextMode::kUnicode, "/h/PELKO.TAG"),
            "Added 3 phrases; skipped 2 duplicates, 1 too long, 0 with the list full; "
            "/h/PELKO.TAG holds 7 phrases.");
  EXPECT_EQ(SummaryLine(counts, TextMode::kPc, "T"),
            "Added 3 phrases; skipped 2 duplicates, 1 too long or outside code page 437, 0 with "
            "the list full; T holds 7 phrases.");
  // Only a count of exactly 1 drops the "s"; fields not named here stay 0.
  EXPECT_EQ(SummaryLine({.added = 1, .duplicates = 1, .held = 1}, TextMode::kUnicode, "T"),
            "Added 1 phrase; skipped 1 duplicate, 0 too long, 0 with the list full; T holds 1 "
            "phrase.");
}

}  // namespace
}  // namespace pelko::importer
