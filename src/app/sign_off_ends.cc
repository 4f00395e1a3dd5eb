/*
 * Picks the line ends around an appended block from the text mode and the reply's last two bytes.
 */
#include "app/sign_off_ends.h"

namespace pelko::app {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLf = "\n";

}  // namespace

SignOffEnds ChooseSignOffEnds(config::TextMode mode, std::string_view reply_end) {
  // The '\0' only keeps back() off an empty view; either mode tests for empty before the value
  // could matter.
  const char last = reply_end.empty() ? '\0' : reply_end.back();
  if (mode == config::TextMode::kPc) {
    const bool ended = reply_end.empty() || last == '\n' || last == '\r';
    return {ended ? std::string_view() : kCrLf, kCrLf};
  }
  if (reply_end.empty()) return {{}, kLf};
  if (last != '\n') return {kLf, last == '\r' ? kCrLf : kLf};
  return {{}, reply_end.ends_with(kCrLf) ? kCrLf : kLf};
}

std::string_view CutLine(config::TextMode mode) {
  return mode == config::TextMode::kPc ? kPcCutLine : kUnicodeCutLine;
}

}  // namespace pelko::app
