// How the composition reaches the message box: the caller passes a function
// that shows one text and waits for the user (the editor's ShowMessage, or a
// recorder in tests), so the block is composed without a terminal.
#pragma once

#include <functional>
#include <string_view>

namespace pelko::sig {

using ShowMessageFn = std::function<void(std::string_view text)>;

}  // namespace pelko::sig
