#include "editor/phrase_commands.h"

#include <string_view>

#include "base/strings.h"
#include "editor/message_box.h"
#include "editor/phrase_browser.h"
#include "editor/prompt_window.h"
#include "sig/phrase_list.h"

namespace pelko::editor {

namespace {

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

void Tell(EditorState& state, std::string_view text) {
  ShowMessage(state.popup(), state.record.MessageColor, text);
}

}  // namespace

bool AddPhrase(EditorState& state) {
  sig::TagPhraseList& phrases = state.phrases;
  // Refused before the prompt, so that nothing is typed in vain.
  if (phrases.PhraseCount() >= sig::MaxPhrases) {
    Tell(state, kListFull);
    return false;
  }
  ShortString<255> text;
  AskText(state, PromptRows::kThree, "Add Tag-Phrase:", text);
  std::string_view stored = StoredForm(text.view());
  switch (Judge(stored)) {
    case Verdict::kEmpty:
      return false;
    case Verdict::kComment:
      Tell(state, kCommentPhrase);
      return false;
    case Verdict::kStore:
      if (!sig::AppendPhrase(phrases, stored)) return false;
      phrases.PhrasesModified = true;
      AfterAddPhrase(state);
      return true;
  }
  return false;
}

bool EditPhrase(EditorState& state) {
  if (!state.HasCurrentPhrase()) return false;
  sig::TagPhraseList& phrases = state.phrases;
  const std::string_view old_text = sig::ReadPhrase(phrases, state.CurrentPhrase);
  ShortString<255> text(old_text);
  AskText(state, PromptRows::kThree, "Edit Tag-Phrase:", text);
  // Esc, or Enter on the text as it was: no change, and no message either.
  // The block is recomposed all the same.
  if (text.view() == old_text) return true;
  std::string_view stored = StoredForm(text.view());
  switch (Judge(stored)) {
    case Verdict::kEmpty:
      return true;
    case Verdict::kComment:
      Tell(state, kCommentPhrase);
      return true;
    case Verdict::kStore:
      if (stored == old_text) return true;
      sig::ReplacePhrase(phrases, state.CurrentPhrase, stored);
      phrases.PhrasesModified = true;
      return true;
  }
  return true;
}

uint16_t FindPhrase(const sig::TagPhraseList& phrases, std::string_view upcased, uint16_t start) {
  // Only phrases that exist are examined: from start (phrase 1 at the
  // lowest) to PhraseCount, with no wrap-around.
  for (uint32_t n = start < 1 ? 1 : start; n <= phrases.PhraseCount(); ++n) {
    const ShortString<255> phrase =
        UpcasedCopy(ShortString<255>(sig::ReadPhrase(phrases, static_cast<uint16_t>(n)).view()));
    if (phrase.view().find(upcased) != std::string_view::npos) return static_cast<uint16_t>(n);
  }
  return 0;
}

bool SearchPhrases(EditorState& state) {
  ShortString<255> text = state.SearchText;
  AskText(state, PromptRows::kOne, "Search Tag-Phrases for Text:", text);
  if (text.empty()) return false;
  state.SearchText = UpcasedCopy(text);
  const uint16_t found = FindPhrase(state.phrases, state.SearchText.view(), state.ListTop);
  if (found == 0) {
    Tell(state, "Text not found");
    return false;
  }
  if (found == state.CurrentPhrase) return false;
  state.CurrentPhrase = found;
  ShowAtTop(state, found);
  return true;
}

}  // namespace pelko::editor
