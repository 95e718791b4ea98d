// Script texts turned into shared-memory and socket names.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/escaped_name.hpp"
#include "platform/posix/shared_block.hpp"

namespace sora {
namespace {

// Letters, digits, '-' and '_' pass through unchanged; every other byte becomes "%" and two
// upper-case hex digits, so one byte may grow to three.
TEST(EscapedName, KeepsOnlySafeBytes) {
  struct Case { const char* name; std::string in; const char* out; };
  const Case cases[] = {
      {"plain", "Block-1_a", "Block-1_a"},
      {"slash cannot make a folder", "a/b", "a%2Fb"},
      {"dots cannot climb", "../x", "%2E%2E%2Fx"},
      {"Shift-JIS bytes, 0x5C trail included", "\x83\x5C", "%83%5C"},
      {"NUL inside", std::string("a\0b", 3), "a%00b"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EscapedName(c.in, 100), c.out);
  }
}

TEST(EscapedName, LongNamesStayBoundedAndDistinct) {
  const std::string long_a(300, 'a');
  const std::string long_b = std::string(299, 'a') + "b";
  const std::string a = EscapedName(long_a, 80);
  const std::string b = EscapedName(long_b, 80);
  EXPECT_LE(a.size(), 80u);
  // The cut-off names keep the same leading part, and what follows the cut differs.
  EXPECT_NE(a, b);  // same first part: the hash tells them apart
  // A cut never leaves half of an escape behind.
  const std::string escaped = EscapedName(std::string(100, '/'), 40);
  EXPECT_LE(escaped.size(), 40u);
  // Each '/' escapes to three characters, so a '~' at a multiple of three means the cut fell
  // between escapes.
  EXPECT_EQ(escaped.find('~') % 3, 0u);
}

TEST(SharedBlock, WrittenBytesAreSeenThroughAnotherMapping) {
  // The random seed is part of the name, so runs with different seeds use different blocks.
  const std::string name = "unit test block " + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
  EXPECT_EQ(SharedBlockObjectName(name).find('/', 1), std::string::npos);
  SharedBlock writer(name);
  ASSERT_TRUE(writer.IsOpen());
  EXPECT_TRUE(writer.Created());
  std::string("hello").copy(writer.Bytes(), 5);
  {
    SharedBlock reader(name);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_FALSE(reader.Created());
    EXPECT_EQ(std::string(reader.Bytes(), 5), "hello");
  }
  // After Unlink, opening the name again creates a new block, and the new block starts zeroed.
  writer.Unlink();
  SharedBlock fresh(name);
  EXPECT_TRUE(fresh.Created());
  EXPECT_EQ(fresh.Bytes()[0], '\0');
  fresh.Unlink();
}

}  // namespace
}  // namespace sora
