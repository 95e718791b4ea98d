// The office helper's line protocol and the piped child process under it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "lib/automation/office_helper.hpp"
#include "platform/posix/piped_process.hpp"

namespace sora {
namespace {

TEST(OfficeProtocol, FieldsSurviveTheLine) {
  // Every field must come back as it went, whatever it holds: the line must
  // stay one line and the fields must not run into each other.
  const std::vector<std::vector<std::string>> cases = {
      {"set", "0", "0", "12.5"},
      {"insert", "a\tb", "line\r\nnext", "back\\slash", "\\t literal"},
      {"", "", ""},
      {"日本語", "ソ連\\表"},
      {"trailing\\"},
  };
  for (const auto& fields : cases) {
    const std::string line = JoinFields(fields);
    SCOPED_TRACE(line);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(SplitFields(line), fields);
  }
}

TEST(OfficeProtocol, EscapesOnlyWhatSeparates) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"plain", "plain"}, {"a\tb", "a\\tb"}, {"a\r\nb", "a\\r\\nb"}, {"a\\b", "a\\\\b"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(EscapeField(c.in), c.out);
    EXPECT_EQ(UnescapeField(c.out), c.in);
  }
}

TEST(PipedProcess, TalksLineByLine) {
  PipedProcess child;
  std::string error;
  ASSERT_TRUE(child.Start({"cat"}, error)) << error;
  ASSERT_TRUE(child.Write("one\ntwo\n"));
  EXPECT_EQ(child.ReadLine(5000), "one");
  EXPECT_EQ(child.ReadLine(5000), "two");
  // Nothing more comes: the wait ends when its time is up, or at once when
  // the caller asks it to stop.
  EXPECT_EQ(child.ReadLine(50), std::nullopt);
  EXPECT_EQ(child.ReadLine(-1, [] { return true; }), std::nullopt);
  child.Stop(2000);
  EXPECT_FALSE(child.Running());
}

TEST(PipedProcess, FailuresAreReported) {
  PipedProcess missing;
  std::string error;
  EXPECT_FALSE(missing.Start({"/nonexistent/helper"}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(missing.Running());

  // A child that has gone: its output ends and writing to it fails without
  // the broken pipe taking this process down.
  PipedProcess gone;
  ASSERT_TRUE(gone.Start({"true"}, error)) << error;
  EXPECT_EQ(gone.ReadLine(5000), std::nullopt);
  std::string big(1 << 20, 'x');
  EXPECT_FALSE(gone.Write(big));
  gone.Stop(0);
}

TEST(PipedProcess, StopEndsAChildThatIgnoresItsInput) {
  // A helper that never reads its input is ended by signal after the grace.
  PipedProcess stubborn;
  std::string error;
  ASSERT_TRUE(stubborn.Start({"sleep", "60"}, error)) << error;
  const auto start = std::chrono::steady_clock::now();
  stubborn.Stop(100);
  EXPECT_FALSE(stubborn.Running());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
}  // namespace sora
