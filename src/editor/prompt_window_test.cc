#include "editor/prompt_window.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor_test_fixture.h"
#include "editor/phrase_commands.h"
#include "editor/tag_line_command.h"
#include "phrases/phrase_duplicates.h"
#include "phrases/phrase_list.h"
#include "screen/keys.h"

namespace pelko::editor {
namespace {

using test_support::EditorFixture;
using test_support::EditorSetup;
namespace key = screen::key;

// One of the editor's text prompts: what it starts from, the command, and
// the text it stored.
struct PromptCommand {
  const char* name;
  std::function<void(EditorFixture&)> prepare;
  std::function<void(EditorFixture&)> run;
  std::function<std::string(EditorFixture&)> stored;
};

const std::vector<PromptCommand>& Commands() {
  static const std::vector<PromptCommand> commands = {
      {"AddPhrase", [](EditorFixture&) {}, [](EditorFixture& f) { AddPhrase(f.state); },
       [](EditorFixture& f) { return phrases::ReadPhrase(f.phrases, 1).str(); }},
      {"EditPhrase",
       [](EditorFixture& f) {
         phrases::AppendPhrase(f.phrases, "x", f.state.mode());
         f.state.CurrentPhrase = 1;
       },
       [](EditorFixture& f) { EditPhrase(f.state); },
       [](EditorFixture& f) { return phrases::ReadPhrase(f.phrases, 1).str(); }},
      {"ChangeTagLine", [](EditorFixture& f) { f.record.TagLine.Assign("x"); },
       [](EditorFixture& f) { ChangeTagLine(f.state); },
       [](EditorFixture& f) { return f.record.TagLine.str(); }},
      {"SearchPhrases",
       [](EditorFixture& f) {
         phrases::AppendPhrase(f.phrases, "zero", f.state.mode());
         phrases::AppendPhrase(f.phrases, "ŁÓDŹ 日本語 🙂 É", f.state.mode());
         f.state.ListTop = 1;
         f.state.CurrentPhrase = 1;
       },
       [](EditorFixture& f) {
         SearchPhrases(f.state);
         // Found case-blind, whatever the case typed.
         EXPECT_EQ(f.state.CurrentPhrase, 2);
       },
       [](EditorFixture& f) { return f.state.SearchText.str(); }},
  };
  return commands;
}

struct Sample {
  const char* name;
  const char* typed;
  const char* stored;
};

// Latin with marks, CJK (wide), an emoji (4 bytes), and a letter with a
// combining mark typed after it (stored composed).
constexpr Sample kSamples[] = {{"Latin", "Łódź", "Łódź"},
                               {"Wide", "日本語", "日本語"},
                               {"Emoji", "🙂", "🙂"},
                               {"CombiningMark", "e\u0301", "\u00e9"}};

class UnicodePromptTest : public ::testing::TestWithParam<std::tuple<int, Sample>> {};

TEST_P(UnicodePromptTest, StoresTheTypedGlyphsAsUtf8) {
  const PromptCommand& command = Commands()[static_cast<std::size_t>(std::get<0>(GetParam()))];
  const Sample sample = std::get<1>(GetParam());
  EditorFixture f(EditorSetup{.phrases = 0, .border_on = false});
  config::SetTextMode(f.state.record, config::TextMode::kUnicode);
  command.prepare(f);
  f.display.PushKeys({key::kEnd, key::kBackspace});
  f.display.PushTyped(sample.typed);
  f.display.PushKey(key::kEnter);
  command.run(f);
  EXPECT_EQ(command.stored(f), sample.stored) << command.name;
}

std::string PromptSampleName(const ::testing::TestParamInfo<std::tuple<int, Sample>>& info) {
  return std::string(Commands()[static_cast<std::size_t>(std::get<0>(info.param))].name) + "_" +
         std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(EveryPrompt, UnicodePromptTest,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::ValuesIn(kSamples)),
                         PromptSampleName);

// More wide text than the window holds: what is stored is whole glyphs only,
// as many as the window took.
TEST(UnicodePhrasePromptTest, AGlyphIsTakenOnlyWhole) {
  EditorFixture f(EditorSetup{.phrases = 0});
  config::SetTextMode(f.state.record, config::TextMode::kUnicode);
  std::string wide;
  for (int i = 0; i < 300; ++i) wide += "日";
  f.display.PushTyped(wide);
  f.display.PushKey(key::kEnter);
  ASSERT_TRUE(AddPhrase(f.state));
  const std::string stored = phrases::ReadPhrase(f.phrases, 1).str();
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.size() % 3, 0u);
  EXPECT_EQ(stored, wide.substr(0, stored.size()));
}

TEST(UnicodePhrasePromptTest, AnUnchangedPhraseKeepsItsBytes) {
  EditorFixture f(EditorSetup{.phrases = 0});
  config::SetTextMode(f.state.record, config::TextMode::kUnicode);
  // A byte from PC days and a decomposed letter: shown as glyphs, and left
  // as they are when the text comes back as it was.
  const std::string old = "caf\x82 e\u0301";
  phrases::AppendPhrase(f.phrases, old, f.state.mode());
  f.state.CurrentPhrase = 1;
  f.display.PushKey(key::kEnter);
  EXPECT_TRUE(EditPhrase(f.state));
  EXPECT_EQ(phrases::ReadPhrase(f.phrases, 1).str(), old);
  EXPECT_FALSE(f.phrases.PhrasesModified);
  // The row as CP437 bytes: é twice.
  EXPECT_EQ(f.display.ShotRow(0, 9).substr(2, 6), "caf\x82 \x82");
}

TEST(UnicodeSearchTest, TheKeyFoldsCaseBeyondAToZ) {
  EXPECT_EQ(phrases::SearchKey(config::TextMode::kUnicode, "ŁÓDŹ Straße"), "łódź strasse");
  EXPECT_EQ(phrases::SearchKey(config::TextMode::kPc,
                               "\x9C"
                               "abc"),
            "\x9C"
            "ABC");
}

}  // namespace
}  // namespace pelko::editor
