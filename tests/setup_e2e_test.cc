// pelko-setup as built, run on a terminal inside a private tmux server: the
// keys a user would press, then the bytes of the configuration file.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "config/config_record.h"
#include "support/temp_dir.h"

namespace pelko {
namespace {

namespace offset = config::offset;

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  pclose(pipe);
  return output;
}

// One private tmux server with one 80 x 25 session, removed at the end.
class Tmux {
 public:
  explicit Tmux(const std::string& shell_command)
      : socket_("pelko-setup-e2e-" + std::to_string(getpid())) {
    Run("-f /dev/null new-session -d -s t -x 80 -y 25 " + Quoted(shell_command));
    Run("set -g escape-time 0");
  }
  ~Tmux() { Run("kill-server"); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  std::string Run(const std::string& arguments) const {
    return RunCommand("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
  }
  void Keys(const std::string& keys) const { Run("send-keys -t t " + keys); }
  void Literal(const std::string& text) const { Run("send-keys -t t -l " + Quoted(text)); }
  std::string Screen() const { return Run("capture-pane -p -t t"); }

  // Polls until the screen shows (or, with present false, no longer shows)
  // the text; false after the bound.
  bool WaitFor(const std::string& text, bool present = true) const {
    for (int i = 0; i < 200; ++i) {
      if ((Screen().find(text) != std::string::npos) == present) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

 private:
  std::string socket_;
};

// A configuration record with values in every field, built from its layout.
std::string SampleRecord() {
  std::string bytes(config::kRecordSize, '\0');
  auto put_string = [&](std::size_t at, std::string_view text) {
    bytes[at] = static_cast<char>(text.size());
    bytes.replace(at + 1, text.size(), text);
  };
  put_string(offset::kVersion, "3.30");
  put_string(offset::kSigFile, "/HOME/USER/SIG.TXT");
  put_string(offset::kPhraseFile, "/HOME/USER/PHRASES.TXT");
  put_string(offset::kTagLine, "Hi");
  for (std::size_t k = 0; k < 44; ++k)
    bytes[offset::kBorderChars + k] = static_cast<char>('+' + k % 3);
  for (std::size_t k = 0; k < 128; ++k)
    bytes[offset::kSevenBitMap + k] = static_cast<char>('a' + k % 26);
  bytes[offset::kCutLineOn] = '\xFF';
  bytes[offset::kTagLineOn] = '\xFF';
  bytes[offset::kBorderWidth] = 72;
  bytes[offset::kBorderHeight] = 4;
  for (std::size_t k = offset::kFrameColor; k <= offset::kStatusColor; ++k) bytes[k] = 0x1E;
  return bytes;
}

std::string Printable(const std::string& bytes) {
  std::string out;
  char hex[4];
  for (unsigned char c : bytes) {
    std::snprintf(hex, sizeof hex, "%02X ", c);
    out += hex;
  }
  return out;
}

TEST(SetupEndToEnd, PickToggleStepEditAndSave) {
  if (RunCommand("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = std::string(PELKO_BINARY_DIR) + "/pelko-setup";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " is not built";

  testing::TempDir dir;
  std::string original;
  std::filesystem::path example = std::filesystem::path(PELKO_SOURCE_DIR) / "examples/PELKO.PKO";
  if (std::filesystem::exists(example) && std::filesystem::file_size(example) == 448) {
    original = testing::TempDir::ReadFileBytes(example.string());
  } else {
    original = SampleRecord();
  }
  std::string file = dir.Write("PELKO.PKO", original);

  Tmux tmux("cd " + Quoted(dir.path().string()) + " && " + Quoted(program) +
            "; echo EXIT=$?; sleep 60");
  ASSERT_TRUE(tmux.WaitFor("Choose a configuration file or hit <ESC> to quit")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("PELKO")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Signature ...")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("Pelko 3.30 SetUp Utility")) << tmux.Screen();

  // Border page: border toggled, width stepped.
  tmux.Keys("Down Down Down Enter");
  ASSERT_TRUE(tmux.WaitFor("Echoed    n/a")) << tmux.Screen();
  const uint8_t border_on = static_cast<uint8_t>(original[offset::kBorderOn]);
  const uint8_t width = static_cast<uint8_t>(original[offset::kBorderWidth]);
  const uint8_t new_width = width < 80 ? static_cast<uint8_t>(width + 1) : 60;
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(border_on == 0 ? "Border    On" : "Border    Off")) << tmux.Screen();
  tmux.Keys("Down Enter");
  char width_text[32];
  std::snprintf(width_text, sizeof width_text, "Width     %02u", new_width);
  ASSERT_TRUE(tmux.WaitFor(width_text)) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Echoed    n/a", false)) << tmux.Screen();

  // TagLine page: the text replaced.
  tmux.Keys("Up Enter");
  ASSERT_TRUE(tmux.WaitFor("Edit TagLine")) << tmux.Screen();
  tmux.Keys("Down Enter");
  ASSERT_TRUE(tmux.WaitFor("Enter a TagLine (optional):")) << tmux.Screen();
  const std::string tag_line = "Sent with care";
  tmux.Literal(tag_line);
  // The old text longer than the new one would keep its tail: take it off.
  const std::size_t old_length = static_cast<uint8_t>(original[offset::kTagLine]);
  for (std::size_t i = tag_line.size(); i < old_length; ++i) tmux.Keys("End BSpace");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Enter a TagLine (optional):", false)) << tmux.Screen();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Edit TagLine", false)) << tmux.Screen();

  // End page: Save Changes.
  tmux.Keys("End Enter");
  ASSERT_TRUE(tmux.WaitFor("Save Changes")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("Signature ..."), std::string::npos) << "terminal not given back";

  std::string expected = original;
  expected.replace(offset::kVersion, 11, std::string(11, '\0'));
  expected[offset::kVersion] = 4;
  expected.replace(offset::kVersion + 1, 4, "3.30");
  expected[offset::kReserved248] = static_cast<char>(0x80);
  expected[offset::kBorderHeight] = 0;
  expected[offset::kBorderOn] = static_cast<char>(~border_on);
  expected[offset::kBorderWidth] = static_cast<char>(new_width);
  expected[offset::kTagLine] = static_cast<char>(tag_line.size());
  expected.replace(offset::kTagLine + 1, tag_line.size(), tag_line);
  std::string saved = testing::TempDir::ReadFileBytes(file);
  ASSERT_EQ(saved.size(), 448u);
  EXPECT_EQ(Printable(saved), Printable(expected));
}

}  // namespace
}  // namespace pelko
