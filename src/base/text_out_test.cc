/*
 * Checks TextOut through two sinks: StringOut for the text as written, and FailingOut for failures
 * set in advance, whose taken shows which writes got through.
 */
#include "base/text_out.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace pelko {
namespace {

TEST(TextOutTest, WritesTextCharactersAndNumbersAsAStreamWould) {
  StringOut out;
  const std::string name = "pelko";
  // The lowest int64_t takes 20 characters with its sign, the longest number here.
  out << name << ": " << 'C' << ' ' << "not a record (" << std::size_t{447} << " bytes) " << -12
      << ' ' << std::numeric_limits<int64_t>::min() << ' ' << uint16_t{65535} << '\n';
  EXPECT_EQ(out.str(), "pelko: C not a record (447 bytes) -12 -9223372036854775808 65535\n");
}

// A sink that takes so many writes, then fails them, and fails or passes
// its flush as told.
class FailingOut : public TextOut {
 public:
  FailingOut(int writes, bool deliver) : writes_(writes), deliver_(deliver) {}
  std::string taken;

 protected:
  bool Write(std::string_view text) override {
    // With writes_ at 1 the first write passes and leaves 0, and the second fails.
    if (writes_-- <= 0) return false;
    taken.append(text);
    return true;
  }
  bool Deliver() override { return deliver_; }

 private:
  int writes_;
  bool deliver_;
};

TEST(TextOutTest, AFailedWriteOrFlushFailsEveryLaterOne) {
  FailingOut write_fails(1, true);
  write_fails << "one"
              << "two"
              << "three";
  EXPECT_EQ(write_fails.taken, "one");
  EXPECT_FALSE(write_fails);
  EXPECT_FALSE(write_fails.Flush());

  FailingOut flush_fails(9, false);
  flush_fails << "block";
  EXPECT_TRUE(flush_fails);
  EXPECT_FALSE(flush_fails.Flush());
  // Eight of the nine writes are left, so only the failed flush can keep this text out of taken.
  flush_fails << "more";
  EXPECT_EQ(flush_fails.taken, "block");
  EXPECT_FALSE(flush_fails.Flush());
}

}  // namespace
}  // namespace pelko
