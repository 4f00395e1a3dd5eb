#include "editor/unattended_phrase.h"

#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace pelko::editor {

bool PlaceFittingPhrase(EditorState& state) {
  // The placement clears AutoMode when the phrase is too large.
  state.AutoMode = true;
  state.PlaceCurrentPhrase();
  if (state.AutoMode) return true;
  const uint16_t first = state.CurrentPhrase;
  state.warnings.push_back("tag-phrase " + std::to_string(first) + ": " +
                           std::string(sig::kPhraseTooLargeMessage));

  std::vector<uint16_t> others;
  for (int n = 1; n <= state.PhraseCount(); ++n) {
    if (n != first) others.push_back(static_cast<uint16_t>(n));
  }
  // Drawn one at a time without putting back: a random order.
  for (std::size_t left = others.size(); left > 0; --left) {
    const std::size_t pick = state.random(static_cast<uint16_t>(left));
    std::swap(others[pick], others[left - 1]);
    state.CurrentPhrase = others[left - 1];
    // Most phrases that cannot fit are told so without being placed.
    if (state.CurrentPhraseCertainlyTooLarge()) continue;
    state.AutoMode = true;
    state.PlaceCurrentPhrase();
    if (state.AutoMode) return true;
  }
  state.CurrentPhrase = first;
  state.AutoMode = false;
  state.PlaceCurrentPhrase();
  state.warnings.push_back("no tag-phrase fits the border: nothing was signed");
  return false;
}

}  // namespace pelko::editor
