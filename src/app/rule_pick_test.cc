// The record chosen by the reply's own headers, through pelko's whole run:
// the rules file beside the records, the reply's header block or the
// command line's --header, the chooser where no rule matches, and
// --explain.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/pelko_main.h"
#include "config/config_record.h"
#include "screen/headless_display.h"
#include "screen/keys.h"
#include "support/record_text.h"
#include "support/temp_dir.h"

namespace pelko::app {
namespace {

using test_support::TempDir;

constexpr std::string_view kRules =
    "# header   pattern              record\n"
    "Newsgroups comp.lang.*          NEWS.PKO\n"
    "To         *@work.example       WORK.PKO\n"
    "Cc         *@lists.example      LIST.PKO\n"
    "Subject    *K\xc3\xa4ytt\xc3\xa4j\xc3\xa4t*    LIST.PKO\n"
    "From       mira@home.example    HOME.PKO\n";

// A directory of four Unicode-mode records, each with a sig that names it,
// and the rules above.
class RulePickTest : public ::testing::Test {
 protected:
  // Each record points to a sig file of its own whose text holds the record's name, so the signed
  // reply itself tells which record was used.
  void SetUp() override {
    for (const char* name : {"WORK", "HOME", "NEWS", "LIST"}) {
      config::ConfigRecord record = test_support::SampleRecord();
      // Unicode mode fixes the bytes the tests expect: the cut line is "-- " ended by LF, where PC
      // mode would write "--" and CR LF.
      record.UnicodeOn = 1;
      record.SigFile.Assign(dir_.Write(std::string(name) + ".SIG", std::string(name) + " sig\n"));
      dir_.Write(std::string(name) + ".PKO", test_support::RecordText(record));
    }
    dir_.Write("pelko.rules", kRules);
  }

  struct Run {
    int status = 0;
    std::string out;
    std::string err;
    bool chooser_shown = false;  // it waited for the one key given, Esc
  };

  // pelko over the directory with option A; the display holds one Esc for
  // the chooser, were it shown.
  Run RunPelko(std::vector<std::string> args) {
    // A single key is enough: Esc leaves the chooser without signing, and the key stays in the
    // queue when the chooser is never shown.
    screen::HeadlessDisplay display({screen::key::kEsc});
    pelko::StringOut out;
    pelko::StringOut err;
    Run run;
    run.status = PelkoMain(args, display, out, err);
    run.out = out.str();
    run.err = err.str();
    run.chooser_shown = display.KeysLeft() == 0;
    return run;
  }

  // The sig the reply was signed with ("WORK"), "" when it was not signed.
  static std::string SignedWith(const std::string& text) {
    // The names are tried in this order and the first one found is returned, so a text holding two
    // sigs would show only the earlier of the list. No reply text in a test may hold such a phrase
    // itself.
    for (const char* name : {"WORK", "HOME", "NEWS", "LIST"}) {
      if (text.find(std::string(name) + " sig") != std::string::npos) return name;
    }
    return "";
  }

  // The closing slash lets a file name follow directly, and the expected messages contain it too.
  std::string Directory() const { return dir_.path().string() + "/"; }

  // GoogleTest builds a new fixture for each test, so a test may rewrite or remove pelko.rules
  // without disturbing the others.
  TempDir dir_;
};

TEST_F(RulePickTest, TheHeaderBlockChoosesTheRecordOrLeavesItToTheChooser) {
  struct Case {
    const char* what;
    const char* reply;
    const char* record;  // "": the chooser is shown
  };
  const Case cases[] = {
      {"one address", "From: me@x.example\nTo: boss@work.example\n\nBody\n", "WORK"},
      {"several, one in quotes and capitals",
       "To: a@x.example, \"Doe, Jo\" <Jo@WORK.Example>\nSubject: x\n\nBody\n", "WORK"},
      {"folded", "To: a@x.example,\n b@y.example,\n\tjo@work.example\n\nBody\n", "WORK"},
      {"the first rule that matches wins",
       "From: mira@home.example\nCc: users@lists.example\nTo: jo@work.example\n\nBody\n", "WORK"},
      {"encoded subject", "To: a@x.example\nSubject: =?UTF-8?Q?Re:_K=C3=A4ytt=C3=A4j=C3=A4t?=\n\n",
       "LIST"},
      {"encoded name", "From: =?UTF-8?B?TWlyYQ==?= <mira@home.example>\n\nBody\n", "HOME"},
      {"a group list", "Newsgroups: de.test,comp.lang.c\nSubject: x\n\nBody\n", "NEWS"},
      {"CR LF line ends", "To: jo@work.example\r\n\r\nBody\r\n", "WORK"},
      {"no match", "To: someone@else.example\nSubject: x\n\nBody\n", ""},
      {"a group in other capitals", "Newsgroups: Comp.Lang.C\n\nBody\n", ""},
      {"no header block", "To whom it may concern: jo@work.example\n\nBody\n", ""},
      {"a body only", "Thanks, jo@work.example.\n", ""},
      {"an empty reply", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew in each round, because the run before may have appended a block to the same
    // file.
    dir_.Write("reply", c.reply);
    const Run run = RunPelko({dir_.Path("reply"), Directory(), "a"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The status is 0 either way, so only the used-up key tells a chooser that was left from a
    // rule that chose.
    EXPECT_EQ(run.chooser_shown, std::string_view(c.record).empty());
    const std::string reply = dir_.Read("reply");
    EXPECT_EQ(SignedWith(reply), c.record) << reply;
    if (!run.chooser_shown) {
      // Signing only appends: the reply's own bytes, CR LF included, must still come first.
      EXPECT_TRUE(reply.starts_with(c.reply)) << reply;
    }
  }
}

TEST_F(RulePickTest, TheSignatureCommandTakesItsHeadersFromTheCommandLine) {
  // With "-" as the reply there is no file to read headers from, and the block goes to the output
  // instead.
  Run run = RunPelko({"-", Directory(), "A", "--header", "Newsgroups: comp.lang.c"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(run.chooser_shown);
  EXPECT_TRUE(run.out.starts_with("-- \n")) << run.out;
  EXPECT_EQ(SignedWith(run.out), "NEWS");

  // Repeated, and in the --header=VALUE form, anywhere on the line.
  run = RunPelko({"--header=Subject: x", "-", Directory(), "--header", "To: jo@work.example", "A"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(SignedWith(run.out), "WORK");

  // A reply with a header block of its own adds it after the given ones.
  dir_.Write("reply", "To: jo@work.example\n\nBody\n");
  run = RunPelko({dir_.Path("reply"), Directory(), "a", "--header", "From: mira@home.example"});
  EXPECT_EQ(SignedWith(dir_.Read("reply")), "WORK");

  // Without headers: the chooser, as ever.
  run = RunPelko({"-", Directory(), "A"});
  EXPECT_TRUE(run.chooser_shown);
  EXPECT_EQ(run.out, "");

  // A header that is no "Name: value" is said and counts for nothing.
  run = RunPelko({"-", Directory(), "A", "--header", "comp.lang.c"});
  EXPECT_TRUE(run.chooser_shown);
  // Without a colon the value is dropped with a warning, which leaves no headers, so the rules are
  // not even loaded.
  EXPECT_EQ(run.err, "pelko: --header wants 'Name: value', not: comp.lang.c\n");
}

TEST_F(RulePickTest, ABrokenLineAndAMissingRecordAreToldAndPassedOver) {
  dir_.Write("pelko.rules",
             "To *@work.example\n"
             "To *@work.example GONE.PKO\n"
             "To *@work.example WORK.PKO\n");
  dir_.Write("reply", "To: jo@work.example\n\nBody\n");
  const Run run = RunPelko({dir_.Path("reply"), Directory(), "a"});
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.chooser_shown);
  EXPECT_EQ(SignedWith(dir_.Read("reply")), "WORK");
  const std::string rules = Directory() + "pelko.rules";
  EXPECT_EQ(run.err, "pelko: " + rules +
                         ":1: not a rule (HEADER PATTERN RECORD, or * RECORD): To *@work.example\n"
                         "pelko: " +
                         rules + ":2: no record GONE.PKO in " + Directory() + "\n");
}

TEST_F(RulePickTest, WithoutARulesFileOrWithOptionSTheChoiceIsAsEver) {
  dir_.Write("reply", "To: jo@work.example\n\nBody\n");
  std::filesystem::remove(dir_.Path("pelko.rules"));
  Run run = RunPelko({dir_.Path("reply"), Directory(), "a"});
  EXPECT_TRUE(run.chooser_shown);
  // A missing rules file is an ordinary case and gives no warning.
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir_.Read("reply"), "To: jo@work.example\n\nBody\n");

  dir_.Write("pelko.rules", kRules);
  run = RunPelko({dir_.Path("reply"), dir_.Path("HOME.PKO"), "sa"});
  EXPECT_FALSE(run.chooser_shown);
  EXPECT_EQ(SignedWith(dir_.Read("reply")), "HOME");
}

TEST_F(RulePickTest, ExplainTellsWhichRuleChoseAndSignsNothing) {
  dir_.Write("reply", "From: me@x.example\nTo: a@x.example, jo@work.example\n\nBody\n");
  Run run = RunPelko({"--explain", dir_.Path("reply"), Directory()});
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.chooser_shown);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "headers: From, To\n"
            "rules: " +
                Directory() +
                "pelko.rules\n"
                "line 2: Newsgroups comp.lang.* NEWS.PKO: no Newsgroups header\n"
                "line 3: To *@work.example WORK.PKO: *@work.example fits jo@work.example\n"
                "record: " +
                Directory() + "WORK.PKO\n");
  // A record was chosen, yet the reply must keep its exact bytes.
  EXPECT_EQ(dir_.Read("reply"), "From: me@x.example\nTo: a@x.example, jo@work.example\n\nBody\n");

  run = RunPelko({"-", Directory(), "--explain", "--header", "Newsgroups: Comp.Lang.C"});
  // When nothing fits, every rule gets a line with its reason: a header that is absent, or one
  // whose values do not fit.
  EXPECT_EQ(run.out,
            "headers: Newsgroups\n"
            "rules: " +
                Directory() +
                "pelko.rules\n"
                "line 2: Newsgroups comp.lang.* NEWS.PKO: comp.lang.* fits none of Comp.Lang.C\n"
                "line 3: To *@work.example WORK.PKO: no To header\n"
                "line 4: Cc *@lists.example LIST.PKO: no Cc header\n"
                "line 5: Subject *K\xc3\xa4ytt\xc3\xa4j\xc3\xa4t* LIST.PKO: no Subject header\n"
                "line 6: From mira@home.example HOME.PKO: no From header\n"
                "no rule matches: the record is chosen as without rules\n");

  run = RunPelko({"--explain", dir_.Path("new reply"), Directory()});
  EXPECT_EQ(run.out,
            "no headers (the reply begins with no header block, and no --header): "
            "the record is chosen as without rules\n");
  // Explaining must not create the missing reply.
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("new reply")));

  run = RunPelko({"--explain", dir_.Path("new reply")});
  // With no configuration argument the usage line is the whole output, and again no file may
  // appear.
  EXPECT_EQ(run.out, std::string(kUsageLine) + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("new reply")));
}

}  // namespace
}  // namespace pelko::app
