#include "editor/phrase_commands.h"

#include <string_view>

#include "editor/message_box.h"
#include "editor/phrase_browser.h"
#include "editor/prompt_window.h"
#include "phrases/phrase_duplicates.h"
#include "phrases/phrase_list.h"

namespace pelko::editor {

namespace {

constexpr std::string_view kCommentPhrase = "Tag-Phrase can not begin with ;";
constexpr std::string_view kListFull = "Tag-Phrase list is full";
constexpr std::string_view kDuplicatePhrase = "Tag-Phrase already in the list";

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

bool RefuseFullList(EditorState& state) {
  if (state.phrases.PhraseCount() < phrases::MaxPhrases) return false;
  Tell(state, kListFull);
  return true;
}

bool AddPhrase(EditorState& state) {
  // Refused before the prompt, so that nothing is typed in vain.
  if (RefuseFullList(state)) return false;
  std::string text;
  AskText(state, PromptRows::kThree, "Add Tag-Phrase:", text, PhraseBytes(state.mode()));
  return AddPhraseText(state, text);
}

bool AddPhraseText(EditorState& state, std::string_view text) {
  phrases::TagPhraseList& phrases = state.phrases;
  const std::string_view stored = StoredForm(text);
  switch (Judge(stored)) {
    case Verdict::kEmpty:
      return false;
    case Verdict::kComment:
      Tell(state, kCommentPhrase);
      return false;
    case Verdict::kStore:
      break;
  }
  if (RefuseFullList(state)) return false;
  // Compared as the list would keep it.
  const std::string phrase = phrases::StoredPhraseText(stored, state.mode());
  if (phrases::HoldsPhrase(phrases, phrase, state.mode())) {
    Tell(state, kDuplicatePhrase);
    return false;
  }
  if (!phrases::AppendPhrase(phrases, phrase, state.mode())) return false;
  phrases.PhrasesModified = true;
  AfterAddPhrase(state);
  return true;
}

bool EditPhrase(EditorState& state) {
  if (!state.HasCurrentPhrase()) return false;
  phrases::TagPhraseList& phrases = state.phrases;
  const std::string_view old_text = phrases::ReadPhrase(phrases, state.CurrentPhrase);
  std::string text(old_text);
  AskText(state, PromptRows::kThree, "Edit Tag-Phrase:", text, PhraseBytes(state.mode()));
  // Esc, or Enter on the text as it was: no change, and no message either.
  // The block is recomposed all the same.
  if (text == old_text) return true;
  std::string_view stored = StoredForm(text);
  switch (Judge(stored)) {
    case Verdict::kEmpty:
      return true;
    case Verdict::kComment:
      Tell(state, kCommentPhrase);
      return true;
    case Verdict::kStore:
      if (stored == old_text) return true;
      phrases::ReplacePhrase(phrases, state.CurrentPhrase, stored, state.mode());
      phrases.PhrasesModified = true;
      return true;
  }
  return true;
}

uint16_t FindPhrase(const phrases::TagPhraseList& phrases, std::string_view key, uint16_t start,
                    config::TextMode mode) {
  // Only phrases that exist are examined: from start (phrase 1 at the
  // lowest) to PhraseCount, with no wrap-around.
  for (uint32_t n = start < 1 ? 1 : start; n <= phrases.PhraseCount(); ++n) {
    const std::string phrase =
        phrases::SearchKey(mode, phrases::ReadPhrase(phrases, static_cast<uint16_t>(n)));
    if (phrase.find(key) != std::string::npos) return static_cast<uint16_t>(n);
  }
  return 0;
}

bool SearchPhrases(EditorState& state) {
  std::string text(state.SearchText.view());
  AskText(state, PromptRows::kOne, "Search Tag-Phrases for Text:", text,
          decltype(state.SearchText)::kCapacity);
  if (text.empty()) return false;
  // PC mode keeps the text upper-cased, and shows it so the next time.
  const bool pc = state.mode() == config::TextMode::kPc;
  state.SearchText = ShortString<255>(pc ? phrases::SearchKey(config::TextMode::kPc, text) : text);
  const std::string key = phrases::SearchKey(state.mode(), text);
  const uint16_t found = FindPhrase(state.phrases, key, state.ListTop, state.mode());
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
