/*
 * Places phrases into small sig blocks and compares the resulting lines, cell by cell, with
 * strings built by hand. A Composition owns the record, block, layout and the two things a
 * placement reports, messages and AutoMode, and lends them out through Args. A test first builds
 * the block, then adjusts layout or record fields, places one or more phrases and reads the lines
 * back. The block carries over between placements, so a second phrase also shows whether the first
 * one was blanked. Tables of fixed cases cover the wrapping and alignment rules, and two seeded
 * random loops check rules that must hold whatever the shape.
 */
#include "sig/placement.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "base/glyph_text.h"
#include "sig/sig_test_support.h"

namespace pelko::sig {
namespace {

using test_support::Lines;
using test_support::MakeRecord;
using test_support::MakeSig;
using test_support::Pad;

// Records the messages instead of showing them.
struct Messages {
  // Each text is copied into a string, because the view handed to the callback need not outlive
  // the call.
  std::vector<std::string> shown;
  ShowMessageFn Fn() {
    // The function captures this object's address, so the Messages must stay alive and in place
    // for as long as the function may be called.
    return [this](std::string_view text) { shown.emplace_back(text); };
  }
};

// A bordered inner line: "[ ", the sig text up to the divider at
// position divider, the phrase area, "]".
std::string Inner(int width, int divider, const std::string& sig, const std::string& area) {
  // With divider 20 the sig is padded to 17, which puts "|" at position 2 + 17 + 1 = 20. With
  // width 40 the area then has 19 cells, positions 21 to 39, and "]" stands at 40.
  return "[ " + Pad(sig, static_cast<std::size_t>(divider - 3)) + "|" +
         Pad(area, static_cast<std::size_t>(width - divider - 1)) + "]";
}

// An unbordered line: sig text, then from position DividerColumn + 1 on the area.
std::string Plain(int width, int DividerColumn, const std::string& sig, const std::string& area) {
  // The divider is not added here: callers start the area string with "|". With DividerColumn 2 it
  // lands at position 3, because without a border DividerColumn is the position just before the
  // divider, while with a border it is the divider's own.
  return Pad(Pad(sig, static_cast<std::size_t>(DividerColumn)) + area,
             static_cast<std::size_t>(width));
}

// Owns everything a placement refers to, so a test can set one field, place a phrase and look at
// the result.
struct Composition {
  config::ConfigRecord record;
  SigBlock block;
  Layout layout;
  bool TagLineShown = false;
  bool AutoMode = true;
  Messages messages;

  // Height, tag-line state and right margin are set before RebuildSigBlock, which reads the record
  // and the tag-line state to draw the frame. A field changed after construction affects later
  // placements only, not the frame already built.
  Composition(std::vector<std::string> sig, uint8_t width, bool border_on, uint8_t height = 0,
              std::string tag_line = "", bool shown = false)
      : record(MakeRecord(width, border_on, tag_line)), block(MakeSig(sig, width)) {
    record.BorderHeight = height;
    TagLineShown = shown;
    layout.PhraseRight = width;
    RebuildSigBlock(block, record, layout.CharSet, TagLineShown);
  }
  // The result refers to this object's block, record, layout, AutoMode and messages, so it must
  // not outlive the Composition. TagLineShown is copied at the call, and line_breaks keeps its
  // default.
  PlacementArgs Args() {
    return {.block = block,
            .record = record,
            .layout = layout,
            .TagLineShown = TagLineShown,
            .AutoMode = AutoMode,
            .show_message = messages.Fn()};
  }
  void Place(std::string_view phrase) { PlacePhraseText(Args(), phrase); }
  void PlaceGlyphs(std::span<const Glyph> phrase) { PlacePhraseGlyphs(Args(), phrase); }
};

// Two border cells, 16 characters and one blank come before the divider: 2 + 16 + 1 + 1 = 20.
const std::string kSig16 = "0123456789abcdef";  // divider at 20 once bordered

// One phrase and the rows it should give. Exactly two areas are needed, as the test indexes both,
// and trailing blanks may be left off because Inner pads them.
struct PlaceCase {
  std::string name;
  uint8_t alignment;
  bool format;
  std::string phrase;
  std::vector<std::string> areas;  // the area (from position 21) of each inner line
};

// Border on, LineWidth 40, DividerColumn 20, margins 2 and 40.
TEST(PlacePhraseTest, BorderedRows) {
  // Text starts at 22 and must end by 37, so a row holds 16 columns. "ab cde fghi" takes 11 and
  // leaves 5: center shifts by 5 / 2 = 2, right by 5. In the wrap case 8 + 1 + 8 = 17 is one too
  // many, so the second word moves down. A right-aligned "ab" leaves 14 free, which with the blank
  // after the divider makes 15 blanks. The lone tilde opens a row on which "two" starts one column
  // further in.
  const std::vector<PlaceCase> cases = {
      {"left", kAlignLeft, false, "ab cde fghi", {" ab cde fghi", ""}},
      {"center of free room 5 shifts 2",
       kAlignCenter,
       false,
       "ab cde fghi",
       {"   ab cde fghi", ""}},
      {"right of free room 5 shifts 5",
       kAlignRight,
       false,
       "ab cde fghi",
       {"      ab cde fghi", ""}},
      {"one character", kAlignLeft, false, "x", {" x", ""}},
      {"blanks between and around words", kAlignLeft, false, "  ab   cd  ", {" ab cd", ""}},
      {"wrap", kAlignLeft, false, "aaaaaaaa bbbbbbbb cccc", {" aaaaaaaa", " bbbbbbbb cccc"}},
      {"break code with digit, format on",
       kAlignLeft,
       true,
       "one two six ~1seven eight",
       {" one two six", "   seven eight"}},
      {"break code with digit, format off", kAlignLeft, false, "ab ~1cd ef", {" ab cd ef", ""}},
      {"break digit 0 makes a row left",
       kAlignRight,
       true,
       "ab ~0cd",
       {std::string(15, ' ') + "ab", " cd"}},
      {"break without digit keeps the alignment",
       kAlignRight,
       true,
       "ab ~cd",
       {std::string(15, ' ') + "ab", std::string(15, ' ') + "cd"}},
      {"carets, format on", kAlignLeft, true, "^^^abc def", {"    abc def", ""}},
      {"carets, format off", kAlignLeft, false, "^^^abc def", {" abc def", ""}},
      {"caret inside a word stays", kAlignLeft, true, "a^b", {" a^b", ""}},
      {"lone tilde, format on", kAlignLeft, true, "one ~ two", {" one", "  two"}},
      {"tab belongs to the word", kAlignLeft, false, "a\tb c", {" a\tb c", ""}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name + ": \"" + c.phrase + "\"");
    // A new block for each case keeps one case's text and AutoMode out of the next.
    Composition comp({kSig16}, 40, true, 2);
    comp.layout.Alignment = c.alignment;
    comp.layout.FormatActive = c.format;
    // The expected strings have the divider fixed at 20. If the sig's width rule changed, this
    // stops the test here rather than in a row of confusing line differences.
    ASSERT_EQ(comp.block.DividerColumn, 20);
    comp.Place(c.phrase);
    std::vector<std::string> expected = {"A------------------T-------------------B"};
    expected.push_back(Inner(40, 20, kSig16, c.areas[0]));
    // The sig has one line, so the second inner line has blanks left of the divider.
    expected.push_back(Inner(40, 20, "", c.areas[1]));
    expected.push_back("C__________________U___________________D");
    EXPECT_EQ(Lines(comp.block), expected);
    // Each phrase in the table fits in two rows, so there must be no warning and AutoMode must
    // stay on.
    EXPECT_TRUE(comp.messages.shown.empty());
    EXPECT_TRUE(comp.AutoMode);
  }
}

// Margins 2 and 60, divider at 20: the first word starts at 22, and a word
// fits while it ends at 57.
TEST(PlacePhraseTest, FitEndsAtPhraseRightMinusThree) {
  // PhraseRight is 60, so the last allowed end is 57, and 57 - 22 + 1 = 36 columns. One more
  // letter would end at 58.
  const std::string fits(36, 'f');  // 22 to 57
  const std::string too_long(37, 'g');
  Composition comp({kSig16}, 60, true, 2);
  comp.Place(fits);
  EXPECT_EQ(comp.block.Line(2).ToCp437String(), Inner(60, 20, kSig16, " " + fits));
  EXPECT_EQ(comp.block.Line(3).ToCp437String(), Inner(60, 20, "", ""));
  comp.Place(too_long);  // opens the next row, where it is written whether it fits or not
  // The word moved on, so its first row must be empty, which also shows that the 36 letters placed
  // before were blanked.
  EXPECT_EQ(comp.block.Line(2).ToCp437String(), Inner(60, 20, kSig16, ""));
  EXPECT_EQ(comp.block.Line(3).ToCp437String(), Inner(60, 20, "", " " + too_long));
}

// The set is read from the layout at each placement, so switching it needs no rebuild of the
// block.
TEST(PlacePhraseTest, SevenBitSetReplacesExtendedCharacters) {
  Composition comp({kSig16}, 40, true, 1);
  comp.layout.CharSet = config::kSevenBitSet;
  // The map turns \x82 into "e" and \xff into "?".
  comp.Place("caf\x82 \xff");
  // The border was built in the extended set; only the phrase changes here.
  EXPECT_EQ(comp.block.Line(2).ToCp437String(), Inner(40, 20, kSig16, " cafe ?"));
  comp.layout.CharSet = config::kExtendedSet;
  comp.Place("caf\x82");
  // The same byte now passes unchanged, and the "?" of the longer phrase before it is gone.
  EXPECT_EQ(comp.block.Line(2).ToCp437String(), Inner(40, 20, kSig16, " caf\x82"));
}

TEST(PlacePhraseTest, UnicodeModeDecodesThePhraseAsUtf8) {
  Composition comp({kSig16}, 40, true, 1);
  comp.record.UnicodeOn = 0xFF;
  // A tab is one blank, an invalid byte its CP437 character.
  comp.Place("Łódź\t日本 \x82");
  // Looks for the divider in the UTF-8 text instead of using a fixed offset, because glyphs take
  // differing numbers of bytes. The sig holds no "|", so the first one found is the divider.
  auto area = [&] {
    std::string utf8 = ToUtf8(comp.block.Line(2).view());
    return utf8.substr(utf8.find('|') + 1);
  };
  // The text takes 1 + 4 + 1 + 4 + 1 + 1 = 12 columns, each ideograph counting two, which leaves 7
  // of the area's 19 blank.
  EXPECT_EQ(area(), " Łódź 日本 é" + std::string(7, ' ') + "]");
  // The 7-bit set makes every glyph ASCII: through SevenBitMap where CP437
  // has it (ó and é), as people write it (Ł), the letters without accents
  // (ź), else "?".
  comp.layout.CharSet = config::kSevenBitSet;
  comp.Place("Łódź\t日本 \x82");
  // Each ideograph becomes a single "?", so the text shrinks to 10 columns and 9 blanks remain.
  EXPECT_EQ(area(), " L?dz ?? e" + std::string(9, ' ') + "]");
}

TEST(PlacePhraseTest, TheSevenBitSetMapsThePhraseBeforeItsWordsAreSplit) {
  // A no-break space that the map makes a blank parts words in both modes.
  struct Case {
    const char* name;
    bool unicode;
    std::string phrase;
    std::string area;
  };
  // The first literal with \xe1 is cut in two because a hex escape would otherwise take the
  // following "e" as one more digit. In PC mode each byte gives one character, so ß becomes "s".
  // In Unicode mode the same ß becomes "ss", although the map below holds "s" for it.
  const Case cases[] = {
      {"PC mode", false, "one\xff\xfftwo three", " one two three"},
      {"Unicode mode", true, "one\u00A0\u00A0two three", " one two three"},
      {"PC mode, the map's ß and æ", false,
       "Stra\xe1"
       "e \x91",
       " Strase a"},
      {"Unicode mode, as people write them", true, "Straße æ œ þ ł ø đ “q” „q‚ ‘q’ — – … ﬁ ＡＢ",
       " Strasse ae oe th l o d \"q\" \"q' 'q' - - ... fi AB"},
  };
  for (const Case& c : cases) {
    // Width 80 leaves 56 columns for text, so the longest expected text, 48 columns, stays on the
    // one inner row.
    Composition comp({kSig16}, 80, true, 1);
    comp.record.UnicodeOn = c.unicode ? config::kFlagOn : config::kFlagOff;
    // The map covers only the upper half of CP437, so byte 0xFF is found at index 127. It is set
    // for both modes, which shows where the Unicode spelling goes its own way.
    comp.record.SevenBitMap[0xFF - 128] = ' ';
    comp.record.SevenBitMap[0xE1 - 128] = 's';
    comp.record.SevenBitMap[0x91 - 128] = 'a';
    comp.layout.CharSet = config::kSevenBitSet;
    comp.Place(c.phrase);
    EXPECT_EQ(ToUtf8(comp.block.Line(2).view()), Inner(80, 20, kSig16, c.area)) << c.name;
  }
}

TEST(PlacePhraseTest, TooLargeWarnsOnceAndKeepsShortWordsOnTheLastRow) {
  Composition comp({"ab"}, 30, true);  // one inner line, divider at 6
  // Text runs from 8 to 27. The a's end at 17, and the b's would need 19 to 28, so they are
  // dropped. "cc" still fits at 19 and 20, the d's would need 22 to 29, and "e" fits at 22.
  comp.Place("aaaaaaaaaa bbbbbbbbbb cc dddddddd e");
  EXPECT_EQ(comp.block.Line(2).ToCp437String(), Inner(30, 6, "ab", " aaaaaaaaaa cc e"));
  // Two words were dropped, yet exactly one message is expected.
  EXPECT_EQ(comp.messages.shown, std::vector<std::string>{std::string(kPhraseTooLargeMessage)});
  EXPECT_FALSE(comp.AutoMode);
}

TEST(PlacePhraseTest, ShownTagLineTakesTheLastRow) {
  Composition comp({"ab"}, 30, true, 1, "Hi", true);
  // Top border, one inner line, bottom border and tag-line make four.
  ASSERT_EQ(comp.block.LineCount, 4);
  // The second word needs another row, but the lines below belong to the bottom border and the
  // tag-line. It must be dropped with a warning and leave both lines as they were.
  comp.Place("aaaaaaaaaa bbbbbbbbbb");
  EXPECT_EQ(comp.block.Line(2).ToCp437String(), Inner(30, 6, "ab", " aaaaaaaaaa"));
  EXPECT_EQ(comp.block.Line(3).ToCp437String(), "C____U_______________________D");
  EXPECT_EQ(comp.block.Line(4).ToCp437String(), Pad("* Pelko 3.30 * Hi", 30));
  EXPECT_EQ(comp.messages.shown.size(), 1u);
}

// Mend: a word longer than a row's room stops before the right border.
TEST(PlacePhraseTest, LongWordNeverOverwritesTheRightBorder) {
  const std::string word(40, 'w');
  // With 32 a word may end at 29, the last cell before the border, so an aligned row can come
  // right up against it.
  for (uint8_t right : {30, 32}) {
    for (uint8_t alignment : {kAlignLeft, kAlignCenter, kAlignRight}) {
      SCOPED_TRACE(std::to_string(right) + "/" + std::to_string(alignment));
      Composition comp({"ab"}, 30, true, 2);
      comp.layout.PhraseRight = right;
      comp.layout.Alignment = alignment;
      // "x" stays on the first row. The long word takes the second from position 8 and is cut
      // after 22 letters, at 29. A full row has no room to shift, so all three alignments give the
      // same line.
      comp.Place("x " + word);
      EXPECT_EQ(comp.block.Line(3).ToCp437String(), Inner(30, 6, "", " " + std::string(22, 'w')));
      comp.Place("a b c d e f g h i j k l m n o p q");
      // Seventeen short words fill parts of both rows, so alignment really shifts them. Index 29
      // is position 30, the right border.
      for (int i = 2; i <= 3; ++i)
        EXPECT_EQ(comp.block.Line(i)[29], Cp437ShownGlyph(']')) << "line " << i;
    }
  }
}

// A bordered block of an empty sig has no row for text. Words that cannot be placed there do not
// count as too large: no message, and AutoMode stays on.
TEST(PlacePhraseTest, NoInnerLinePlacesNothing) {
  Composition comp({}, 20, true);
  const auto before = Lines(comp.block);
  comp.Place("some words");
  EXPECT_EQ(Lines(comp.block), before);
  EXPECT_TRUE(comp.messages.shown.empty());
  EXPECT_TRUE(comp.AutoMode);
}

// Without a border, each row starts with the divider and PhraseLeft - 1
// blanks; LineCount follows the rows the phrase takes.
TEST(PlacePhraseTest, UnborderedLineCountFollowsThePhrase) {
  // Text starts at 5, so two words end at 25 and a third would end at 36, past the line. Ten words
  // therefore take five rows, two more than the sig has.
  const std::string five_rows =
      "w000000001 w000000002 w000000003 w000000004 w000000005 w000000006 w000000007 "
      "w000000008 w000000009 w000000010";
  Composition comp({"a", "b", "c"}, 30, false);
  ASSERT_EQ(comp.block.DividerColumn, 2);
  comp.Place(five_rows);
  EXPECT_EQ(Lines(comp.block), (std::vector<std::string>{
                                   Plain(30, 2, "a", "| w000000001 w000000002"),
                                   Plain(30, 2, "b", "| w000000003 w000000004"),
                                   Plain(30, 2, "c", "| w000000005 w000000006"),
                                   Plain(30, 2, "", "| w000000007 w000000008"),
                                   Plain(30, 2, "", "| w000000009 w000000010"),
                               }));
  // The phrase needs one row, but the sig has three, so LineCount falls back to 3 and not to 1.
  comp.Place("one two three");
  EXPECT_EQ(Lines(comp.block), (std::vector<std::string>{
                                   Plain(30, 2, "a", "| one two three"),
                                   Plain(30, 2, "b", "|"),
                                   Plain(30, 2, "c", "|"),
                               }));
  // The lines past LineCount must be blank too, or a later, longer block could show words of the
  // earlier phrase.
  for (int i = 4; i <= kMaxBlockLines; ++i)
    EXPECT_EQ(comp.block.Line(i).ToCp437String(), Pad("", 30));
}

TEST(PlacePhraseTest, UnborderedTagLineFollowsThePhraseRows) {
  const std::string five_rows =
      "w000000001 w000000002 w000000003 w000000004 w000000005 w000000006 w000000007 "
      "w000000008 w000000009";
  Composition comp({"a", "b", "c"}, 30, false, 0, "Hi", true);
  ASSERT_EQ(comp.block.LineCount, 4);
  comp.Place(five_rows);
  EXPECT_EQ(comp.block.LineCount, 6);
  // Three sig lines and the tag-line: the minimum stays at 4 however many rows the phrase takes.
  EXPECT_EQ(comp.block.MinLineCount, 4);
  EXPECT_EQ(comp.block.Line(5).ToCp437String(), Plain(30, 2, "", "| w000000009"));
  EXPECT_EQ(comp.block.Line(6).ToCp437String(), Pad("* Pelko 3.30 * Hi", 30));
  comp.Place("two rows w000000003 w000000004");
  EXPECT_EQ(comp.block.LineCount, 4);
  EXPECT_EQ(comp.block.Line(4).ToCp437String(), Pad("* Pelko 3.30 * Hi", 30));
  for (int i = 5; i <= kMaxBlockLines; ++i)
    EXPECT_EQ(comp.block.Line(i).ToCp437String(), Pad("", 30));
  EXPECT_TRUE(comp.TagLineShown);
}

// Mend: without a border a word may reach LineWidth; the next placement
// blanks that position too, so nothing of an earlier phrase is left behind.
TEST(PlacePhraseTest, UnborderedRowsAreBlankedToTheLineEnd) {
  Composition comp({"a"}, 30, false);
  // "hi" stays on the first row. The long word starts the second at position 5 and runs to 30, so
  // 26 of its 40 letters are kept.
  comp.Place("hi " + std::string(40, 'z'));
  EXPECT_EQ(comp.block.LineCount, 2);
  EXPECT_EQ(comp.block.Line(2).ToCp437String(), Plain(30, 2, "", "| " + std::string(26, 'z')));
  comp.Place("x");
  EXPECT_EQ(comp.block.LineCount, 1);
  EXPECT_EQ(comp.block.Line(1).ToCp437String(), Plain(30, 2, "a", "| x"));
  EXPECT_EQ(comp.block.Line(2).ToCp437String(), Pad("", 30));
}

// Mend: a number that names no phrase places none.
TEST(PlacePhraseTest, NoSuchPhrasePlacesNothing) {
  // Phrases are numbered from 1, so 0 is invalid even for a list that has one. The cases also take
  // the number just past the end and the largest a uint16_t can hold.
  phrases::TagPhraseList empty;
  phrases::TagPhraseList one;
  ASSERT_TRUE(AppendPhrase(one, "only phrase", config::TextMode::kPc));
  struct Case {
    const phrases::TagPhraseList* list;
    uint16_t n;
  };
  for (const Case& c :
       {Case{&empty, 0}, Case{&empty, 1}, Case{&one, 0}, Case{&one, 2}, Case{&one, 65535}}) {
    SCOPED_TRACE(std::to_string(c.list->PhraseCount()) + " phrases, number " + std::to_string(c.n));
    Composition bordered({kSig16}, 40, true);
    // An earlier phrase is placed first, so the test can tell a blanked area from one that was
    // merely left alone.
    bordered.Place("earlier words");
    PlacePhrase(bordered.Args(), *c.list, c.n);
    EXPECT_EQ(bordered.block.Line(2).ToCp437String(), Inner(40, 20, kSig16, ""));

    Composition plain({"a", "b"}, 30, false);
    plain.Place("earlier words");
    PlacePhrase(plain.Args(), *c.list, c.n);
    EXPECT_EQ(Lines(plain.block),
              (std::vector<std::string>{Plain(30, 2, "a", "|"), Plain(30, 2, "b", "|")}));
  }
  Composition comp({kSig16}, 40, true);
  // AutoMode is a reference without a default, so even the shortest argument list must name a
  // variable for it. The number 1 is the counterpart to the cases above: it does place its phrase.
  bool AutoMode = true;
  PlacePhrase(
      {.block = comp.block, .record = comp.record, .layout = comp.layout, .AutoMode = AutoMode},
      one, 1);
  EXPECT_EQ(comp.block.Line(2).ToCp437String(), Inner(40, 20, kSig16, " only phrase"));
}

// Without a border, a number that names no phrase composes the block as a
// phrase of only blanks does: the divider on the sig's rows, at least one line.
TEST(PlacePhraseTest, UnborderedNoSuchPhraseIsComposedAsABlankPhrase) {
  phrases::TagPhraseList empty;
  phrases::TagPhraseList one;
  ASSERT_TRUE(AppendPhrase(one, "only phrase", config::TextMode::kPc));
  struct Case {
    std::string what;
    std::vector<std::string> sig;
    const phrases::TagPhraseList* list;
    uint16_t n;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> two_lines = {Plain(30, 2, "a", "|"), Plain(30, 2, "b", "|")};
  // An empty sig gives a line with no divider at all, unlike the rows of a sig that has lines.
  const std::vector<std::string> one_blank_line = {Pad("", 30)};
  const std::vector<Case> cases = {
      {"empty list, sig of two lines", {"a", "b"}, &empty, 1, two_lines},
      {"number 0, sig of two lines", {"a", "b"}, &one, 0, two_lines},
      {"number past the list, sig of two lines", {"a", "b"}, &one, 2, two_lines},
      {"empty list, empty sig", {}, &empty, 1, one_blank_line},
      {"number past the list, empty sig", {}, &one, 65535, one_blank_line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reference is a block that got a phrase of blanks. The other block holds real words
    // first, so a match also proves that they were cleared and the line counts reset.
    Composition blank(c.sig, 30, false);
    blank.Place("   ");
    Composition none(c.sig, 30, false);
    none.Place("earlier words");
    PlacePhrase(none.Args(), *c.list, c.n);
    EXPECT_EQ(Lines(none.block), c.expected);
    EXPECT_EQ(Lines(none.block), Lines(blank.block));
    EXPECT_EQ(none.block.LineCount, blank.block.LineCount);
    EXPECT_EQ(none.block.MinLineCount, blank.block.MinLineCount);
    EXPECT_TRUE(none.messages.shown.empty());
    EXPECT_TRUE(none.AutoMode);
  }
}

}  // namespace
}  // namespace pelko::sig

namespace pelko::sig {
namespace {

// Over many shapes of block and phrase: lines keep their length, the block
// stays within 10 lines, and a bordered block keeps its whole frame.
TEST(PlacePhraseTest, InvariantsOverManyShapes) {
  uint32_t seed = 12345;
  // A small generator giving 0 to n - 1, so n must not be 0. Unsigned arithmetic wraps by
  // definition, and the shift drops the low bits, which repeat quickly in such a generator. The
  // fixed seed lets a failing round be run again.
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const std::string alphabet = "ab ~^012 \x82\xff\t";
  // Unicode mode breaks long words: ideographs, a slash, a hyphen, a mark.
  const std::vector<std::string> unicode_alphabet = {"a",  "b",  " ", "~", "^",       "1",
                                                     "日", "。", "/", "-", "e\u0301", "🇫🇮"};
  int certain_count = 0;
  for (int round = 0; round < 4000; ++round) {
    // The first 3000 rounds use byte phrases, the last 1000 Unicode ones.
    const bool unicode = round >= 3000;
    // Half the widths are 0 to 7, too narrow for a real frame, and the others run from 20 to 255,
    // the top of uint8_t.
    const auto width = static_cast<uint8_t>(next(2) == 0 ? next(8) : 20 + next(236));
    const bool border_on = next(2) == 0;
    std::vector<std::string> sig(next(9), std::string(next(30), 's'));
    Composition comp(sig, width, border_on, static_cast<uint8_t>(next(12)), next(2) ? "Tag" : "",
                     next(2) == 0);
    comp.layout.PhraseLeft = static_cast<uint8_t>(2 + next(5));
    // The margin may lie up to two past the width. It is capped before the cast, since 255 + 2
    // would wrap to 1.
    comp.layout.PhraseRight = static_cast<uint8_t>(std::min<int>(255, width + next(3)));
    // Gives 0 to 3, so a value beyond the three named alignments is tried as well.
    comp.layout.Alignment = static_cast<uint8_t>(next(4));
    comp.layout.FormatActive = next(2) == 0;
    comp.layout.CharSet = next(2) == 0 ? config::kExtendedSet : config::kSevenBitSet;
    if (unicode) comp.record.UnicodeOn = config::kFlagOn;
    // A copy of the block before any phrase. All three placements are compared with it, so damage
    // to the frame that builds up over several phrases shows too.
    const SigBlock built = comp.block;
    for (int placement = 0; placement < 3; ++placement) {
      std::string phrase;
      const std::size_t length = next(256);
      for (std::size_t i = 0; i < length; ++i) {
        if (unicode) {
          phrase += unicode_alphabet[next(static_cast<uint32_t>(unicode_alphabet.size()))];
        } else {
          phrase += alphabet[next(alphabet.size())];
        }
      }
      // The quick bound never calls a phrase too large that the placement fits.
      const bool certainly_too_large = CertainlyTooLarge(comp.Args(), phrase);
      // A placement may clear AutoMode, so it is set again each time. False afterwards then means
      // that this phrase was too large.
      comp.AutoMode = true;
      comp.Place(phrase);
      SCOPED_TRACE("round " + std::to_string(round) + " width " + std::to_string(width) +
                   " phrase \"" + phrase + "\"");
      if (certainly_too_large) {
        // Only this direction is checked. A false answer from the bound promises nothing, so there
        // is nothing to assert for it.
        ASSERT_FALSE(comp.AutoMode);
      }
      certain_count += certainly_too_large ? 1 : 0;
      ASSERT_LE(comp.block.LineCount, kMaxBlockLines);
      // Covers the lines past LineCount as well. A wide glyph must count as two here, or the line
      // would come out shorter than the width.
      for (int i = 1; i <= kMaxBlockLines; ++i) ASSERT_EQ(comp.block.Line(i).size(), width) << i;
      if (border_on) {
        ASSERT_EQ(comp.block.LineCount, built.LineCount);
        const int bottom = comp.block.LineCount - (comp.TagLineShown ? 1 : 0);
        for (int i = 1; i <= comp.block.LineCount; ++i) {
          const SigLine& now = comp.block.Line(i);
          const SigLine& then = built.Line(i);
          if (i == 1 || i >= bottom) {
            ASSERT_EQ(now.ToCp437String(), then.ToCp437String()) << "line " << i;
          } else if (width > 0) {
            ASSERT_EQ(now[0], then[0]) << "line " << i;
            ASSERT_EQ(now[width - 1], then[width - 1]) << "line " << i;
            // On a very narrow line the divider can lie beyond the end, so the comparison stops at
            // whichever comes first.
            const int divider = comp.block.DividerColumn;
            ASSERT_EQ(now.ToCp437String().substr(0, std::min<int>(divider, width)),
                      then.ToCp437String().substr(0, std::min<int>(divider, width)))
                << "line " << i;
          }
        }
      }
    }
  }
  // Without this the check inside the loop could pass simply because the bound had not once said
  // true.
  EXPECT_GT(certain_count, 0) << "the quick bound was put to the test";
}

// Uses words, not random characters, on ordinary widths from 30 to 80, to see how often the bound
// helps as well as whether it is right.
TEST(PlacePhraseTest, TheQuickBoundCatchesPhrasesFarTooLargeAndNoOther) {
  uint32_t seed = 777;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const std::vector<std::string> words = {"word", "a", "longer-word", "日本語", "x/y", "~1", "é"};
  int too_large = 0;
  int caught = 0;
  for (int round = 0; round < 1500; ++round) {
    const auto width = static_cast<uint8_t>(30 + next(51));
    Composition comp({"Sig line one", "two", "three"}, width, true,
                     static_cast<uint8_t>(2 + next(7)));
    comp.record.UnicodeOn = config::kFlagOn;
    comp.layout.FormatActive = next(2) == 0;
    std::string phrase;
    for (std::size_t n = next(70); n > 0; --n) phrase += words[next(words.size())] + " ";
    const bool certainly = CertainlyTooLarge(comp.Args(), phrase);
    // Each round has its own Composition with AutoMode on, so no reset is needed before reading
    // it.
    comp.Place(phrase);
    if (certainly) {
      ASSERT_FALSE(comp.AutoMode) << "width " << int(width) << " phrase \"" << phrase << "\"";
    }
    too_large += comp.AutoMode ? 0 : 1;
    caught += certainly ? 1 : 0;
  }
  // Most phrases that are far too large are told without a placement.
  EXPECT_GT(caught, too_large / 4) << caught << " of " << too_large;
}

struct WideCase {
  std::string name;
  uint8_t alignment;
  uint8_t PhraseRight;
  uint8_t CharSet;
  std::vector<Glyph> phrase;
  std::string area;  // positions 7 to 29 of the first inner line, as UTF-8
  std::string next;  // the same of the second inner line; empty for blanks
};

std::vector<Glyph> Utf8(std::string_view text) {
  return SplitGlyphs(text);
}

// Border on, LineWidth 30, the divider at 6, the area's limit at 29: wide
// glyphs count two positions everywhere, and no line ever gets wider.
TEST(PlacePhraseTest, WideAndCombiningGlyphsKeepTheirColumns) {
  // Built from its two code points directly, so the accent is sure to share one glyph with its
  // letter.
  const std::vector<Glyph> acute_e = {Glyph::FromCodePoints(std::vector<char32_t>{U'e', U'\u0301'}),
                                      Cp437ShownGlyph('t')};
  // Text starts at 8 and the last free cell is 29. In the over-long case "x" takes 8 and ten
  // ideographs 9 to 28; the next would need 29 and 30, so 29 stays blank. With PhraseRight 33 a
  // row may end at 30: four columns leave 19 free, the shift puts the first ideograph at 27 and
  // 28, and the second, due at 29 and 30, is dropped whole.
  const std::vector<WideCase> cases = {
      {"mixed widths on one row", kAlignLeft, 30, config::kExtendedSet,
       Utf8("日本語 and Łódź 🙂"), " 日本語 and Łódź 🙂    ", ""},
      {"a word never splits a cluster", kAlignLeft, 30, config::kExtendedSet, Utf8("a🇫🇮b x\u0301"),
       " a🇫🇮b x\u0301" + std::string(16, ' '), ""},
      {"a combining sequence is one glyph, one position", kAlignLeft, 30, config::kExtendedSet,
       acute_e, " e\u0301t" + std::string(20, ' '), ""},
      {"an over-long word: the wide glyph at the limit leaves a blank", kAlignLeft, 30,
       config::kExtendedSet, Utf8("x日日日日日日日日日日日日"), std::string(23, ' '),
       " x日日日日日日日日日日 "},
      {"center shifts whole glyphs", kAlignCenter, 30, config::kExtendedSet, Utf8("日本 x"),
       std::string(8, ' ') + "日本 x" + std::string(9, ' '), ""},
      {"right shifts whole glyphs", kAlignRight, 30, config::kExtendedSet, Utf8("日本 x"),
       std::string(15, ' ') + "日本 x  ", ""},
      {"a wide glyph pushed onto the limit is dropped whole", kAlignRight, 33, config::kExtendedSet,
       Utf8("日日"), std::string(20, ' ') + "日 ", ""},
      {"the 7-bit set makes every glyph ASCII", kAlignLeft, 30, config::kSevenBitSet,
       Utf8("Łódź日"), " L?dz?" + std::string(17, ' '), ""},
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(c.name);
    Composition comp({"ab"}, 30, true, 2);
    comp.layout.Alignment = c.alignment;
    comp.layout.PhraseRight = c.PhraseRight;
    comp.layout.CharSet = c.CharSet;
    // Glyphs go in directly, without decoding, so this text reaches the block although the record
    // was not switched to Unicode mode.
    comp.PlaceGlyphs(c.phrase);
    ASSERT_EQ(comp.block.LineCount, 4);
    for (int i = 1; i <= comp.block.LineCount; ++i) {
      const SigLine& line = comp.block.Line(i);
      // Two separate measures of the same line: its number of cells and the columns its glyphs
      // take on screen. They agree only when each wide glyph holds exactly two cells.
      EXPECT_EQ(line.size(), 30u) << "line " << i;
      EXPECT_EQ(DisplayWidth(line.view()), 30) << "line " << i;
    }
    EXPECT_EQ(ToUtf8(comp.block.Line(2).view()), "[ ab |" + c.area + "]");
    EXPECT_EQ(ToUtf8(comp.block.Line(3).view()),
              "[    |" + (c.next.empty() ? std::string(23, ' ') : c.next) + "]");
    EXPECT_TRUE(comp.messages.shown.empty());
  }
}

}  // namespace
}  // namespace pelko::sig

namespace pelko::sig {
namespace {

std::string Repeat(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// The area of each inner line (from position 21 up to the right border), as
// UTF-8, of a bordered block 40 wide with the divider at 20: a word fits
// while it ends at position 37, so a row holds 16 columns from position 22.
std::vector<std::string> InnerAreas(const SigBlock& block) {
  std::vector<std::string> areas;
  // Leaves out the first and last lines as borders. With a tag-line shown the last line would be
  // that instead, and the bottom border would be taken for a row.
  for (int i = 2; i < block.LineCount; ++i) {
    // Indexes 20 to 38 are positions 21 to 39, so both the divider and the right border are left
    // out.
    std::string utf8 = ToUtf8(block.Line(i).view().subspan(20, 19));
    while (utf8.ends_with(' ')) utf8.pop_back();
    areas.push_back(utf8);
  }
  return areas;
}

// The areas are compared after trailing blanks are cut, so an unused row is an empty string and
// each of the three inner rows needs an entry.
struct BreakCase {
  std::string name;
  uint8_t alignment;
  bool format;
  std::string phrase;
  std::vector<std::string> areas;
  bool too_large = false;
};

// Unicode mode: a word wider than a row is broken where the line-breaking
// rules allow, else between any two clusters; one that fits a row is not.
TEST(PlacePhraseTest, UnicodeModeBreaksAWordWiderThanARow) {
  const std::string ideographs = Repeat("日", 12);  // 24 columns
  const std::vector<BreakCase> cases = {
      {"ideographs fill a row and go on",
       kAlignLeft,
       false,
       ideographs,
       {" " + Repeat("日", 8), " " + Repeat("日", 4), ""}},
      {"they start after the words before them",
       kAlignLeft,
       false,
       "ab " + ideographs,
       {" ab " + Repeat("日", 6), " " + Repeat("日", 6), ""}},
      {"no ideograph line starts with a full stop",
       kAlignLeft,
       false,
       Repeat("日", 8) + "。" + Repeat("日", 3),
       {" " + Repeat("日", 7), " 日。" + Repeat("日", 3), ""}},
      {"a word without breaks starts a row and is broken between letters",
       kAlignLeft,
       false,
       "x abcdefghijklmnopqrst",
       {" x", " abcdefghijklmnop", " qrst"}},
      {"an address breaks after its slashes",
       kAlignLeft,
       false,
       "https://example.org/a/very/long/path",
       {" https://", " example.org/a/", " very/long/path"}},
      {"a hyphen of a long word is a break",
       kAlignLeft,
       false,
       "abcdefghij-klmnopqrstu",
       {" abcdefghij-", " klmnopqrstu", ""}},
      {"a word that fits a row is still never broken",
       kAlignLeft,
       false,
       "abcdefgh ijkl-mnop",
       {" abcdefgh", " ijkl-mnop", ""}},
      {"right alignment moves the last piece",
       kAlignRight,
       false,
       ideographs,
       {" " + Repeat("日", 8), std::string(9, ' ') + Repeat("日", 4), ""}},
      {"center alignment too",
       kAlignCenter,
       false,
       ideographs,
       {" " + Repeat("日", 8), std::string(5, ' ') + Repeat("日", 4), ""}},
      {"a break code gives the broken word its own rows, the rows after it the alignment",
       kAlignLeft,
       true,
       "ab ~2" + ideographs,
       {" ab", " " + Repeat("日", 8), " " + Repeat("日", 4)}},
      {"the blanks of an indentation stay with the word",
       kAlignLeft,
       true,
       "^^abcdefghijklmnopqrst",
       {"   abcdefghijklmn", " opqrst", ""}},
      {"carets without formatting go",
       kAlignLeft,
       false,
       "^^abcdefghijklmnopqrst",
       {" abcdefghijklmnop", " qrst", ""}},
      {"too large: the rows are filled and the rest dropped",
       kAlignLeft,
       false,
       Repeat("日", 30),
       {" " + Repeat("日", 8), " " + Repeat("日", 8), " " + Repeat("日", 8)},
       true},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name + ": \"" + c.phrase + "\"");
    // Three inner rows let a word be broken twice before it counts as too large.
    Composition comp({kSig16}, 40, true, 3);
    comp.record.UnicodeOn = config::kFlagOn;
    comp.layout.Alignment = c.alignment;
    comp.layout.FormatActive = c.format;
    comp.Place(c.phrase);
    EXPECT_EQ(InnerAreas(comp.block), c.areas);
    // Breaking a word is no reason to warn; only text left over after the last row is.
    EXPECT_EQ(comp.messages.shown.size(), c.too_large ? 1u : 0u);
    for (int i = 2; i < comp.block.LineCount; ++i) {
      EXPECT_EQ(comp.block.Line(i)[39], Cp437ShownGlyph(']')) << "line " << i;
    }
  }
}

// PC mode keeps the old rule: the word goes to the next row and is cut at
// the right border.
TEST(PlacePhraseTest, PcModeStillCutsAWordWiderThanARow) {
  for (bool unicode : {false, true}) {
    Composition comp({kSig16}, 40, true, 3);
    comp.record.UnicodeOn = unicode ? config::kFlagOn : config::kFlagOff;
    comp.Place("x abcdefghijklmnopqrst");
    // PC mode writes on past the fit limit to position 39, which is 18 letters, and loses the last
    // two. Unicode mode stops at 37 after 16 letters and carries the other four to the next row.
    const std::vector<std::string> pc = {" x", " abcdefghijklmnopqr", ""};
    const std::vector<std::string> broken = {" x", " abcdefghijklmnop", " qrst"};
    EXPECT_EQ(InnerAreas(comp.block), unicode ? broken : pc);
  }
}

// Without the line-breaking rules (a host without ICU) a long word still
// breaks, between clusters; never between the halves of a wide glyph.
TEST(PlacePhraseTest, WithoutTheRulesAWordBreaksBetweenClusters) {
  Composition comp({kSig16}, 40, true, 3);
  comp.record.UnicodeOn = config::kFlagOn;
  PlacementArgs args = comp.Args();
  // Replaces the default rules with an empty function. Only this copy of the arguments changes,
  // but it still refers to the same block, so both phrases below land there.
  args.line_breaks = nullptr;
  PlacePhraseText(args, "https://example.org/a/very/long/path");
  // The pieces are now 16, 16 and 4 columns: each row is simply filled, with no regard for the
  // slashes.
  EXPECT_EQ(InnerAreas(comp.block),
            (std::vector<std::string>{" https://example.", " org/a/very/long/", " path"}));
  PlacePhraseText(args, "x" + Repeat("日", 10));
  // "x" and seven ideographs take 15 columns. The eighth would need the sixteenth and one more, so
  // it moves down whole.
  EXPECT_EQ(InnerAreas(comp.block),
            (std::vector<std::string>{" x" + Repeat("日", 7), " " + Repeat("日", 3), ""}));
}

// Without a border the fit counts the divider and the blanks that start a
// row, so that no glyph passes the line's end.
TEST(PlacePhraseTest, UnicodeModeUnborderedRowsKeepEveryGlyph) {
  Composition comp({"a", "b", "c"}, 30, false);
  comp.record.UnicodeOn = config::kFlagOn;
  comp.layout.PhraseLeft = 4;
  // The divider is at 3 and three blanks follow, so text starts at 7. Ten ideographs end at 26,
  // while an eleventh would end at 28, past the limit of 27.
  comp.Place(Repeat("日", 15));
  EXPECT_EQ(comp.block.LineCount, 3);
  const std::vector<std::string> expected = {"a |   " + Repeat("日", 10),
                                             "b |   " + Repeat("日", 5), "c |"};
  for (int i = 1; i <= 3; ++i) {
    std::string utf8 = ToUtf8(comp.block.Line(i).view());
    while (utf8.ends_with(' ')) utf8.pop_back();
    EXPECT_EQ(utf8, expected[static_cast<std::size_t>(i - 1)]) << "line " << i;
  }
}

// The three phrases of a report, in every alignment and with formatting on
// and off, framed and not: every code point reaches the block, and no line
// grows past the border.
TEST(PlacePhraseTest, UnicodeModePlacesEveryCodePointOfALongWord) {
  // With the border on, the divider is at 7 and a row has 39 columns, from 9 to 47. The ideographs
  // then go 19 to a row and need three rows, well within the eight there are.
  const std::vector<std::string> phrases = {
      Repeat("漢字", 24),                                      // 48 ideographs
      "Pneumonoultramicroscopicsilicovolcanoconiosisxyzabcd",  // 52 letters
      "See https://example.org/some/very/long/path/that/does/not/fit.html ok",
  };
  // Without a border each row starts with the divider.
  auto without_blanks = [](std::string text) {
    std::erase(text, ' ');
    std::erase(text, '|');
    return text;
  };
  for (const std::string& phrase : phrases) {
    for (bool border_on : {true, false}) {
      for (uint8_t alignment : {kAlignLeft, kAlignCenter, kAlignRight}) {
        for (bool format : {false, true}) {
          SCOPED_TRACE(phrase + (border_on ? ", border" : ", no border") + ", alignment " +
                       std::to_string(alignment) + (format ? ", format" : ""));
          Composition comp({"sig"}, 50, border_on, 8);
          comp.record.UnicodeOn = config::kFlagOn;
          comp.layout.Alignment = alignment;
          // The phrases hold neither ~ nor ^, so turning formatting on must not change which
          // characters arrive.
          comp.layout.FormatActive = format;
          comp.Place(phrase);
          EXPECT_TRUE(comp.messages.shown.empty());
          std::string placed;
          for (int i = 1; i <= comp.block.LineCount; ++i) {
            const SigLine& line = comp.block.Line(i);
            EXPECT_EQ(DisplayWidth(line.view()), 50) << "line " << i;
            // Only a framed block has border lines to skip; without a border the first and last
            // lines can hold text.
            if (border_on && (i == 1 || i == comp.block.LineCount)) continue;
            if (border_on) {
              EXPECT_EQ(line[49], Cp437ShownGlyph(']')) << "line " << i;
            }
            // With a border DividerColumn is the divider's position, so this starts just after it.
            // Without one it starts at the divider itself, which without_blanks then removes.
            const auto area = line.view().subspan(comp.block.DividerColumn);
            // The last cell of a framed line is the border, not part of the phrase.
            placed += ToUtf8(border_on ? area.first(area.size() - 1) : area);
          }
          EXPECT_EQ(without_blanks(placed), without_blanks(phrase));
        }
      }
    }
  }
}

}  // namespace
}  // namespace pelko::sig
