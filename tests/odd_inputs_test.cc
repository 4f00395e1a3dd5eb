// Huge and odd inputs: a 100 MB reply, a sig that is a directory, 100,000
// tag-phrases, records with extreme widths, colours and character set.
// None may crash, write outside the screen or a line, or lose data.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/pelko_main.h"
#include "config/config_record.h"
#include "screen/headless_display.h"
#include "screen/keys.h"
#include "support/record_text.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace pelko {
namespace {

using test_support::RecordText;
using test_support::TempDir;
namespace fs = std::filesystem;
namespace key = screen::key;

// Drives the whole program with extreme records and files, then checks what it left on disk. Most
// tests start from BaseRecord, write it out with RecordText, and call PelkoMain in this process
// through RunHeadless, with scripted keys in place of a terminal. AppendedLines then separates the
// signature from the reply text that was there before. The memory test runs the built binary in a
// child process instead, because its peak has to be measured apart from the test's own.
config::ConfigRecord BaseRecord(const std::string& sig, const std::string& phrases) {
  config::ConfigRecord record = pelko::test_support::SampleRecord(phrases);
  record.TagLineOn = config::kFlagOn;
  record.FormatOn = config::kFlagOn;
  record.SigFile.Assign(sig);
  record.TagLine.Assign("The tag-line under the block");
  pelko::test_support::SetPlainBorder(record, config::kSevenBitSet);
  for (int c = 0; c < 128; ++c) record.SevenBitMap[c] = '#';
  record.FrameColor = record.SigColor = record.PhraseColor = 0x1E;
  record.SelectColor = record.PromptColor = record.HelpColor = 0x70;
  record.ViewFrameColor = record.ViewTextColor = record.MessageColor = 0x4F;
  record.StatusColor = 0x70;
  return record;
}

const char kSig[] = "Mira Kettunen\r\nHarbour Street 12\r\nmira@example.org\r\n";
// Three phrases, the second long enough to wrap over several lines. Tests compare the file with
// this text afterwards, so it must stay byte for byte what was written.
const char kPhrases[] =
    "I came, I saw, I signed.\r\n"
    "A phrase long enough to need several lines once it is wrapped into the narrow "
    "space that a small border leaves for it, and then some more words.\r\n"
    "Eschew obfuscation.\r\n";

// When the script runs out of keys, waiting is true and status keeps its -1. Tests therefore check
// waiting first, so that a stuck run shows its screen and not just a bad status.
struct HeadlessRun {
  int status = -1;
  bool waiting = false;
  std::string err;
  std::string screen;  // the shown page at the end, for a failure's message
};

// A headless display that answers the warnings ("... Press <ESC>") itself,
// so that a script need not know which of them an odd input brings up.
class AnsweringDisplay : public screen::HeadlessDisplay {
 public:
  screen::KeyPress NextKey(const screen::VideoModel& model) override {
    if (model.PageText(model.ShownPage()).find("Press <ESC>") != std::string::npos &&
        answers_ < 1000) {
      ++answers_;
      return {key::kEsc, 0};
    }
    return KeyScript::NextKey(model);
  }

 private:
  int answers_ = 0;
};

HeadlessRun RunHeadless(const std::vector<std::string>& args, std::vector<uint16_t> keys) {
  AnsweringDisplay display;
  for (uint16_t k : keys) display.PushKey(k);
  pelko::StringOut out, err;
  HeadlessRun run;
  try {
    run.status = app::PelkoMain(args, display, out, err);
  } catch (const screen::KeysExhausted&) {
    run.waiting = true;
  }
  run.err = err.str();
  run.screen = display.PageText(display.ShownPage());
  return run;
}

// The lines the run appended, without their line ends.
std::vector<std::string> AppendedLines(const std::string& before, const std::string& after) {
  std::vector<std::string> lines;
  EXPECT_TRUE(after.starts_with(before));
  // EXPECT_TRUE records the failure but does not leave the function, so this return keeps the code
  // below from cutting at a place that means nothing.
  if (!after.starts_with(before)) return lines;
  std::string rest = after.substr(before.size());
  std::size_t at = 0;
  // With "--\r\nab\r\n" the first end is 2 and the next search starts at 4; the second end is 6,
  // at becomes 8, the size, and the loop stops with "--" and "ab". A last piece without CR LF
  // fails the test and is left out.
  while (at < rest.size()) {
    std::size_t end = rest.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "a line without its end";
    if (end == std::string::npos) break;
    lines.push_back(rest.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Every layout key the editor has, then the sign-off.
std::vector<uint16_t> LayoutKeys() {
  std::vector<uint16_t> keys;
  // Three rounds of the same 24 keys, so that the later ones start from the layout the earlier
  // ones left; with F10 the script has 73 keys.
  for (int round = 0; round < 3; ++round) {
    for (uint16_t k :
         {key::F(8),      key::ShiftF(8),  key::F(6),       key::ShiftF(6), key::ShiftF(6),
          key::CtrlF(6),  key::CtrlF(6),   key::kLeft,      key::kLeft,     key::kRight,
          key::kCtrlLeft, key::kCtrlRight, key::kCtrlRight, key::F(5),      key::F(7),
          key::kDown,     key::kEnter,     key::kEnd,       key::kPgUp,     key::kEnter,
          key::F(1),      key::kEsc,       key::F(3),       key::kEsc}) {
      keys.push_back(k);
    }
  }
  keys.push_back(key::F(10));
  return keys;
}

TEST(OddInputsTest, ExtremeRecordsNeitherCrashNorOverrunALine) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*change)(config::ConfigRecord&);
  };
  const Case cases[] = {
      {"BorderWidth 0", [](config::ConfigRecord& r) { r.BorderWidth = 0; }},
      {"BorderWidth 1", [](config::ConfigRecord& r) { r.BorderWidth = 1; }},
      {"BorderWidth 2", [](config::ConfigRecord& r) { r.BorderWidth = 2; }},
      {"BorderWidth 3", [](config::ConfigRecord& r) { r.BorderWidth = 3; }},
      {"BorderWidth 81", [](config::ConfigRecord& r) { r.BorderWidth = 81; }},
      {"BorderWidth 255", [](config::ConfigRecord& r) { r.BorderWidth = 255; }},
      {"BorderWidth 255, no border",
       [](config::ConfigRecord& r) {
         r.BorderWidth = 255;
         r.BorderOn = config::kFlagOff;
       }},
      {"all colours 0",
       [](config::ConfigRecord& r) {
         r.FrameColor = r.SigColor = r.PhraseColor = r.SelectColor = r.PromptColor = 0;
         r.HelpColor = r.ViewFrameColor = r.ViewTextColor = r.MessageColor = r.StatusColor = 0;
       }},
      {"CharSet 7", [](config::ConfigRecord& r) { r.CharSet = 7; }},
      {"CharSet 7, BorderWidth 2",
       [](config::ConfigRecord& r) {
         r.CharSet = 7;
         r.BorderWidth = 2;
       }},
  };
  for (const Case& c : cases) {
    for (bool automatic : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (automatic ? ", option A" : ", every layout key"));
      TempDir dir;
      const std::string sig = dir.Write("SIG.TXT", kSig);
      const std::string phrases = dir.Write("TAGS.TAG", kPhrases);
      config::ConfigRecord record = BaseRecord(sig, phrases);
      // Applied after BaseRecord, so the extreme value wins, and before RecordText, so it reaches
      // the file the program loads. The same record later gives the expected line length.
      c.change(record);
      const std::string config_file = dir.Write("C.PKO", RecordText(record));
      const std::string before = "answer\r\n";
      const std::string reply = dir.Write("REPLY.TXT", before);
      std::vector<std::string> args = {reply, config_file};
      if (automatic) args.push_back("-a");
      // A phrase too large for the border turns option A off: then F10 signs.
      HeadlessRun run =
          RunHeadless(args, automatic ? std::vector<uint16_t>{key::F(10)} : LayoutKeys());
      ASSERT_FALSE(run.waiting) << run.screen;
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      std::vector<std::string> lines = AppendedLines(before, dir.Read("REPLY.TXT"));
      // Stops here if there are fewer than two lines, as lines[0] is read next and the width check
      // needs at least one line after it.
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[0], "--");
      EXPECT_LE(lines.size(), 13u) << "the cut line, 11 block lines, the tag-line";
      // Every line of the block is BorderWidth long, whatever that is.
      for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), record.BorderWidth) << lines[i];
      }
      EXPECT_EQ(dir.Read("TAGS.TAG"), kPhrases);
      EXPECT_EQ(TempDir::ReadFileBytes(config_file).size(), config::kRecordSize);
    }
  }
}

TEST(OddInputsTest, ASigThatIsADirectory) {
  TempDir dir;
  fs::create_directory(dir.Path("SIGDIR"));
  const std::string phrases = dir.Write("TAGS.TAG", kPhrases);
  const std::string config_file =
      dir.Write("C.PKO", RecordText(BaseRecord(dir.Path("SIGDIR"), phrases)));
  const std::string reply = dir.Write("REPLY.TXT", "answer\r\n");
  // Started with it, and loaded again with F4.
  for (bool automatic : {true, false}) {
    SCOPED_TRACE(automatic ? "option A" : "F4");
    dir.Write("REPLY.TXT", "answer\r\n");
    std::vector<std::string> args = {reply, config_file};
    if (automatic) args.push_back("a");
    std::vector<uint16_t> keys;
    if (!automatic) {
      keys = {key::F(4), key::kEnter, key::F(10)};
    }
    HeadlessRun run = RunHeadless(args, keys);
    ASSERT_FALSE(run.waiting) << run.screen;
    EXPECT_TRUE(fs::is_directory(dir.Path("SIGDIR")));
    // Option A would sign an empty frame unseen: it signs nothing and says why.
    EXPECT_EQ(run.err, "pelko: sig file not read: " + dir.Path("SIGDIR") + ": Is a directory\n");
    if (automatic) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(dir.Read("REPLY.TXT"), "answer\r\n");
      continue;
    }
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines = AppendedLines("answer\r\n", dir.Read("REPLY.TXT"));
    EXPECT_GE(lines.size(), 2u);
  }
}

TEST(OddInputsTest, OneHundredThousandTagPhrasesKeepTheirTail) {
  TempDir dir;
  std::string text;
  // The number makes each line different, so the comparisons below notice a lost, doubled or moved
  // phrase.
  for (int i = 1; i <= 100000; ++i) text += "Tag-phrase number " + std::to_string(i) + "\r\n";
  const std::string phrases = dir.Write("TAGS.TAG", text);
  const std::string config_file = dir.Write("C.PKO", RecordText(BaseRecord("", phrases)));
  // All three runs sign this one reply; the test looks only at the tag-phrase file, which must be
  // intact before the next run starts.
  const std::string reply = dir.Write("REPLY.TXT", "");

  HeadlessRun automatic = RunHeadless({reply, config_file, "A"}, {});
  EXPECT_EQ(automatic.status, 0) << automatic.err;
  EXPECT_EQ(dir.Read("TAGS.TAG"), text) << "a random pick writes nothing";

  // The list is full: a phrase cannot be added, and nothing is written.
  std::vector<uint16_t> keys = {key::F(2)};
  for (char c : std::string("Mine")) keys.push_back(screen::CharKey(static_cast<uint8_t>(c)));
  keys.push_back(key::kEnter);
  keys.push_back(key::F(10));
  HeadlessRun full = RunHeadless({reply, config_file}, keys);
  ASSERT_FALSE(full.waiting) << full.screen;
  EXPECT_EQ(full.status, 0) << full.err;
  EXPECT_EQ(dir.Read("TAGS.TAG"), text);

  // The phrase in the block edited: the file is written again, the lines
  // past the loaded ones included.
  keys = {key::kEnd, key::kEnter, key::ShiftF(2), key::kEnd};
  for (char c : std::string(" edited")) keys.push_back(screen::CharKey(static_cast<uint8_t>(c)));
  keys.push_back(key::kEnter);
  keys.push_back(key::F(10));
  HeadlessRun edited = RunHeadless({reply, config_file}, keys);
  ASSERT_FALSE(edited.waiting) << edited.screen;
  EXPECT_EQ(edited.status, 0) << edited.err;
  std::string after = dir.Read("TAGS.TAG");
  const std::size_t mine = after.find(" edited\r\n");
  ASSERT_NE(mine, std::string::npos);
  // " edited" has 7 characters. If "Tag-phrase number 5" was edited, the first part ends after the
  // 5 and the second begins at its CR LF, so the joined text must equal the original, all 100,000
  // lines of it.
  EXPECT_EQ(after.substr(0, mine) + after.substr(mine + 7), text);
}

// The binary run under GNU time, which writes its peak resident size in KiB
// to .rss in the directory.
struct BinaryRun {
  int status = -1;
  // RunBinaryMeasured leaves this at 0; the caller fills it from .rss.
  long max_rss_kib = 0;
};

BinaryRun RunBinaryMeasured(const TempDir& dir, const std::vector<std::string>& args,
                            const std::string& program = "pelko") {
  const std::string binary = std::string(PELKO_BINARY_DIR) + "/" + program;
  const std::string state_home = pelko::test_support::StateHomeIn(dir);
  pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(120);
    if (setenv("XDG_STATE_HOME", state_home.c_str(), 1) != 0) _exit(123);
    int in = open("/dev/null", O_RDONLY);
    int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0) _exit(121);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv = {const_cast<char*>("/usr/bin/time"),
                               const_cast<char*>("-o"),
                               const_cast<char*>(".rss"),
                               const_cast<char*>("-f"),
                               const_cast<char*>("%M"),
                               const_cast<char*>(binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    alarm(60);
    execv(argv[0], argv.data());
    _exit(122);
  }
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  BinaryRun run;
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  return run;
}

TEST(OddInputsTest, AHundredMegabyteReplyIsSignedInBoundedMemory) {
  const std::string binary = std::string(PELKO_BINARY_DIR) + "/pelko";
  if (!fs::exists(binary)) GTEST_SKIP() << binary << " is not built";
  TempDir dir;
  const std::string reply = dir.Path("REPLY.TXT");
  constexpr std::size_t kSize = 100u << 20;
  {
    std::ofstream out(reply, std::ios::binary);
    const std::string line = "> a quoted line of a very long thread, and so on and so forth.\r\n";
    std::string chunk;
    while (chunk.size() < (1u << 20)) chunk += line;
    // The 64-byte line fills 1 MiB exactly after 16,384 copies. Were its length changed, the
    // resize would still keep the chunk at 1 MiB, and the replace below would still end it with CR
    // LF.
    chunk.resize(1u << 20);
    chunk.replace(chunk.size() - 2, 2, "\r\n");
    // 100 chunks of 1 MiB give exactly kSize bytes, which the size and tail checks below count on.
    for (std::size_t written = 0; written < kSize; written += chunk.size()) out << chunk;
  }
  const std::string phrases = dir.Write("TAGS.TAG", kPhrases);
  const std::string sig = dir.Write("SIG.TXT", kSig);
  dir.Write("C.PKO", RecordText(BaseRecord(sig, phrases)));

  // Measured by GNU time: a child's own peak would count the pages it had
  // from this (much larger) process before its exec.
  if (!fs::exists("/usr/bin/time")) GTEST_SKIP() << "/usr/bin/time is not installed";
  BinaryRun run = RunBinaryMeasured(dir, {"REPLY.TXT", "C.PKO", "-a"});
  std::istringstream measured(dir.Read(".rss"));
  measured >> run.max_rss_kib;
  EXPECT_EQ(run.status, 0);
  // Well below the file's size: the view reads the head and the tail only.
  // The sanitizers' shadow memory and allocator take their own share.
#if defined(__SANITIZE_ADDRESS__)
  constexpr long kBoundKib = 48 * 1024;
#else
  // 16,384 KiB against a reply of 102,400 KiB, so a program that held the whole file in memory
  // could not pass.
  constexpr long kBoundKib = 16 * 1024;
#endif
  EXPECT_LT(run.max_rss_kib, kBoundKib) << run.max_rss_kib << " KiB";
  EXPECT_GT(fs::file_size(reply), kSize);
  // The signature may add fewer than 2000 bytes, so a reply copied twice would show.
  EXPECT_LT(fs::file_size(reply), kSize + 2000);
  std::ifstream in(reply, std::ios::binary);
  // Goes to the last two bytes of the original text. The tail must then start with its CR LF and
  // go straight on to the cut line, with no byte lost or put in between.
  in.seekg(static_cast<std::streamoff>(kSize) - 2);
  std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(tail.starts_with("\r\n--\r\n")) << tail;
}

// A source of one 50 MB line: read whole, but the line is decoded only until
// it is too long for a phrase, so the peak stays near the source's size.
TEST(OddInputsTest, AFiftyMegabyteLineIsImportedInBoundedMemory) {
  if (!fs::exists(std::string(PELKO_BINARY_DIR) + "/pelko-import")) GTEST_SKIP();
  if (!fs::exists("/usr/bin/time")) GTEST_SKIP() << "/usr/bin/time is not installed";
  TempDir dir;
  constexpr std::size_t kSize = 50u << 20;
  {
    std::ofstream out(dir.Path("one-line.txt"), std::ios::binary);
    const std::string chunk = std::string(1u << 20, 'x') + "\xC3\xA9";
    for (std::size_t written = 0; written < kSize; written += chunk.size()) out << chunk;
    out << "\nA short one\n";
  }
  const std::string phrases = dir.Write("TAGS.TAG", "Old\r\n");
  dir.Write("C.PKO", RecordText(BaseRecord(dir.Write("SIG.TXT", kSig), phrases)));
  BinaryRun run = RunBinaryMeasured(dir, {"C.PKO", "one-line.txt"}, "pelko-import");
  std::istringstream measured(dir.Read(".rss"));
  measured >> run.max_rss_kib;
  EXPECT_EQ(run.status, 0);
  // The source's 50 MB and its one copy at most; decoding it whole took 2 GB.
  constexpr long kBoundKib = 160 * 1024;
  EXPECT_LT(run.max_rss_kib, kBoundKib) << run.max_rss_kib << " KiB";
  EXPECT_EQ(dir.Read("TAGS.TAG"), "Old\r\nA short one\r\n");
}

}  // namespace
}  // namespace pelko
