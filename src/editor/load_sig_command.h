// The load-sig command (F4): choose another sig file, possibly by wildcards,
// load it and rebuild the block.
#pragma once

#include <string_view>

#include "editor/editor_state.h"

namespace pelko::editor {

// Asks for a name (starting from SigFileName). The first regular file that
// matches it ('*' and '?' in its last component, letters in either case; a
// relative name in state.record_directory first, then in the current one) is
// loaded into the block, the block is rebuilt (border from the record, the
// tag-line while TagLineShown), and SigFileName becomes that file's full
// path in upper case. In Unicode mode the prompt takes UTF-8, the name is
// used as it stands (letters match only in their own case) and SigFileName
// keeps the found file's name as the directory holds it. Nothing found, a missing directory
// included: "File not found" and nothing changes. An empty prompt changes nothing. Whatever came of
// it, the ruler loses both markers and PhraseRight goes back to LineWidth (AfterLoadSig), and the
// block is to be recomposed: returns true.
// A file whose full path is longer than the record's 78 bytes is not loaded:
// kSigPathTooLong, and nothing changes. A file found that cannot be read:
// kSigNotRead with the system's reason ("File not read: Permission
// denied"), and nothing changes. A name typed past what the field holds
// (screen::LineEnd::kEnterCut): kSigNameCut, and nothing changes.
bool LoadSigCommand(EditorState& state);

inline constexpr std::string_view kSigPathTooLong = "Path longer than 78 bytes";
// A name typed past what the field holds: the old sig is kept.
inline constexpr std::string_view kSigNameCut = "Name longer than the field: the old sig is kept";
inline constexpr std::string_view kSigNotRead = "File not read";

}  // namespace pelko::editor
