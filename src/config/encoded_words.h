// Header text as a mail reader shows it: the encoded words of a header
// ("=?UTF-8?Q?M=C3=A4kel=C3=A4?=", "=?utf-8?B?TcOka2Vsw6Q=?=") decoded to
// UTF-8, in the Q and the B encoding.
#pragma once

#include <string>
#include <string_view>

namespace pelko::config {

// The text with each encoded word in UTF-8, US-ASCII, ISO-8859-1 or
// ISO-8859-15 decoded to UTF-8, and the blanks between two encoded words
// dropped, as readers join them. A word in another character set, or one
// whose encoded text is damaged, stays as it stands.
std::string DecodeEncodedWords(std::string_view text);

}  // namespace pelko::config
