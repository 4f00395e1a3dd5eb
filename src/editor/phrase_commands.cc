#include "editor/phrase_commands.h"

#include <string_view>

#include "editor/message_box.h"
#include "screen/strings.h"
#include "sig/phrase_list.h"

namespace pelko::editor {

namespace {

constexpr uint8_t kBoxLeft = 1;
constexpr uint8_t kBoxTop = 8;
constexpr uint8_t kBoxRight = 78;
constexpr uint8_t kThreeRowBottom = 12;
constexpr uint8_t kOneRowBottom = 10;

constexpr std::string_view kCommentPhrase = "Tag-Phrase can not begin with ;";
constexpr std::string_view kListFull = "Tag-Phrase list is full";

// The text as the tag-phrase file reads it back: the file skips every byte
// of 32 or less before a line, so a phrase stored with them would come back
// different.
std::string_view StoredForm(std::string_view typed) {
  std::size_t first = 0;
  while (first < typed.size() && static_cast<uint8_t>(typed[first]) <= 32) ++first;
  return typed.substr(first);
}

enum class Verdict { kEmpty, kComment, kStore };

// What may be stored of a typed text; a phrase beginning with ";" would be
// read back as a comment and lost.
Verdict Judge(std::string_view stored) {
  if (stored.empty()) return Verdict::kEmpty;
  if (stored.front() == ';') return Verdict::kComment;
  return Verdict::kStore;
}

}  // namespace

void AddPhrase(screen::Screen& screen, uint8_t page, screen::PromptState& prompt,
               screen::ScreenImage& popup_image, uint8_t PromptColor, uint8_t MessageColor,
               sig::TagPhraseList& phrases) {
  // Refused before the prompt, so that nothing is typed in vain.
  if (phrases.PhraseCount() >= sig::MaxPhrases) {
    ShowMessage(screen, page, popup_image, MessageColor, kListFull);
    return;
  }
  ShortString<255> text;
  screen::PromptBox(screen, prompt, text, page, kBoxLeft, kBoxTop, kBoxRight, kThreeRowBottom,
                    PromptColor, "Add Tag-Phrase:");
  std::string_view stored = StoredForm(text.view());
  switch (Judge(stored)) {
    case Verdict::kEmpty:
      return;
    case Verdict::kComment:
      ShowMessage(screen, page, popup_image, MessageColor, kCommentPhrase);
      return;
    case Verdict::kStore:
      if (sig::AppendPhrase(phrases, stored)) phrases.PhrasesModified = true;
      return;
  }
}

void EditPhrase(screen::Screen& screen, uint8_t page, screen::PromptState& prompt,
                screen::ScreenImage& popup_image, uint8_t PromptColor, uint8_t MessageColor,
                sig::TagPhraseList& phrases, uint16_t CurrentPhrase) {
  if (CurrentPhrase < 1 || CurrentPhrase > phrases.PhraseCount()) return;
  const std::string_view old_text = sig::ReadPhrase(phrases, CurrentPhrase);
  ShortString<255> text(old_text);
  screen::PromptBox(screen, prompt, text, page, kBoxLeft, kBoxTop, kBoxRight, kThreeRowBottom,
                    PromptColor, "Edit Tag-Phrase:");
  // Esc, or Enter on the text as it was: no change, and no message either.
  if (text.view() == old_text) return;
  std::string_view stored = StoredForm(text.view());
  switch (Judge(stored)) {
    case Verdict::kEmpty:
      return;
    case Verdict::kComment:
      ShowMessage(screen, page, popup_image, MessageColor, kCommentPhrase);
      return;
    case Verdict::kStore:
      if (stored == old_text) return;
      sig::ReplacePhrase(phrases, CurrentPhrase, stored);
      phrases.PhrasesModified = true;
      return;
  }
}

void SearchPhrases(screen::Screen& screen, uint8_t page, screen::PromptState& prompt,
                   screen::ScreenImage& popup_image, uint8_t PromptColor, uint8_t MessageColor,
                   const sig::TagPhraseList& phrases, ShortString<255>& SearchText, uint16_t start,
                   uint16_t& CurrentPhrase) {
  ShortString<255> text = SearchText;
  screen::PromptBox(screen, prompt, text, page, kBoxLeft, kBoxTop, kBoxRight, kOneRowBottom,
                    PromptColor, "Search Tag-Phrases for Text:");
  if (text.empty()) return;
  SearchText = UpcasedCopy(text);
  // Only phrases that exist are examined: from start (phrase 1 at the
  // lowest) to PhraseCount, with no wrap-around.
  for (uint32_t n = start < 1 ? 1 : start; n <= phrases.PhraseCount(); ++n) {
    const ShortString<255> phrase = UpcasedCopy(sig::ReadPhrase(phrases, static_cast<uint16_t>(n)));
    if (phrase.view().find(SearchText.view()) != std::string_view::npos) {
      CurrentPhrase = static_cast<uint16_t>(n);
      return;
    }
  }
  ShowMessage(screen, page, popup_image, MessageColor, "Text not found");
}

}  // namespace pelko::editor
