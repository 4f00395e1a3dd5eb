// The header block a reply may begin with: mutt with edit_headers, tin and
// slrn give the editor the message's headers, then an empty line, then the
// body. Read as a mail reader reads them: folded lines joined, any line end.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::config {

// One header: the name as written and the value unfolded (the line breaks of
// its folds taken out, the blanks that began its continuation lines kept),
// without the blanks around it, encoded words still encoded.
struct Header {
  std::string name;
  std::string value;
};

// As much of a reply's start as holds any header block worth reading.
inline constexpr std::size_t kHeaderBlockBytes = 64 * 1024;

// The headers at the start of text, up to the first empty line (or the end
// of text). Nothing when text does not begin with a header, or when a line
// before the empty one is neither a header nor the continuation of one, as
// in a body whose first line happens to hold a colon. A byte-order mark
// before the first header is passed over.
std::vector<Header> ReadHeaderBlock(std::string_view text);

// One "Name: value" line, as the --header option gives it: nothing when
// there is no colon or the name is empty or holds a blank or a control
// character.
std::optional<Header> ParseHeaderLine(std::string_view line);

// Header names compared as mail compares them, without regard to case.
bool SameHeaderName(std::string_view a, std::string_view b);

}  // namespace pelko::config
