// What command families keep between commands: owned by one interpreter state, gone with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "core/words/library_state.hpp"
#include "files_test_support.hpp"

using namespace sora;
using namespace sora::files_test;

namespace {

// Records its own end in a shared log.
template <int N>
struct Logged {
  // Left null unless set, so the destructor logs nothing; an object that Get makes afresh has this
  // null, which is how the test tells it from the first one.
  std::vector<int>* log = nullptr;
  ~Logged() {
    if (log) log->push_back(N);
  }
};

// Find returns null before anything is made, Get makes an object once and hands back the same one,
// Release destroys it at once, and the state's end destroys what remains, latest made first.
TEST(LibraryState, MakesEachFamilyStateOnceAndDestroysLatestFirst) {
  std::vector<int> log;
  {
    LibraryState state;
    EXPECT_EQ(state.Find<Logged<1>>(), nullptr);
    state.Get<Logged<1>>().log = &log;
    state.Get<Logged<2>>().log = &log;
    state.Get<Logged<3>>().log = &log;
    EXPECT_EQ(&state.Get<Logged<2>>(), state.Find<Logged<2>>()) << "a second Get makes no new object";

    // The log gets 2 here, before the scope ends, so Release destroys immediately.
    state.Release<Logged<2>>();
    EXPECT_EQ(log, std::vector<int>{2});
    EXPECT_EQ(state.Find<Logged<2>>(), nullptr);
    // The new Logged<2> is made after 3, so it is destroyed first at the scope's end, but it logs
    // nothing; this gives the final {2, 3, 1}.
    EXPECT_EQ(state.Get<Logged<2>>().log, nullptr) << "made afresh after a release";
    state.Release<Logged<4>>();  // never made: nothing happens
  }
  // Logged<2> was made again (last, without a log); the others go latest first.
  EXPECT_EQ(log, (std::vector<int>{2, 3, 1}));
}

// Descriptors of this process open on a file.
int OpenDescriptorsOn(const std::string& native_path) {
  // Each entry of /proc/self/fd is a link to what that descriptor has open; if the folder can't be
  // read, the loop runs zero times and the count is 0.
  int count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code link_error;
    // A link that can't be read gives an empty path, which matches no file.
    if (std::filesystem::read_symlink(entry.path(), link_error) == native_path) ++count;
  }
  return count;
}

class TwoStates : public ::testing::Test {
 protected:
  TwoStates() : first_(std::make_unique<CommandRunner>()), second_(std::make_unique<CommandRunner>()) {
    for (CommandRunner* runner : {first_.get(), second_.get()}) runner->Base().SecurityLevel = kSecurityLow;
  }
  // Declared before the runners, so it is destroyed after them and their open handles.
  ScratchFolder scratch_;
  std::unique_ptr<CommandRunner> first_;
  std::unique_ptr<CommandRunner> second_;
};

TEST_F(TwoStates, KeepTheirOwnHandlesAndCloseThemWhenDestroyed) {
  first_->Run("ハンドルを開く"_sj, {"H", Text(scratch_.Sjis("one.txt"))});
  second_->Run("ハンドルを開く"_sj, {"H", Text(scratch_.Sjis("two.txt"))});
  first_->Run("ハンドルへ一行書く"_sj, {Text("first"), "H"});
  second_->Run("ハンドルへ一行書く"_sj, {Text("second"), "H"});
  EXPECT_EQ(scratch_.Read("one.txt"), "first\r\n");
  EXPECT_EQ(scratch_.Read("two.txt"), "second\r\n");

  // Closing the handle of one state leaves the other's open.
  first_->Run("ハンドルを閉じる"_sj, {"H"});
  EXPECT_EQ(OpenDescriptorsOn(scratch_.Native("one.txt")), 0);
  EXPECT_EQ(OpenDescriptorsOn(scratch_.Native("two.txt")), 1);
  second_->Run("ハンドルへ一行書く"_sj, {Text("more"), "H"});
  EXPECT_EQ(scratch_.Read("two.txt"), "second\r\nmore\r\n");

  // A handle still open when its state dies is closed with it.
  first_->Run("ハンドルを開く"_sj, {"H", Text(scratch_.Sjis("one.txt"))});
  EXPECT_EQ(OpenDescriptorsOn(scratch_.Native("one.txt")), 1);
  // Destroying the second runner closes only its own handle; the first state's descriptor on
  // one.txt stays open.
  second_.reset();
  EXPECT_EQ(OpenDescriptorsOn(scratch_.Native("two.txt")), 0);
  EXPECT_EQ(OpenDescriptorsOn(scratch_.Native("one.txt")), 1);
  first_.reset();
  EXPECT_EQ(OpenDescriptorsOn(scratch_.Native("one.txt")), 0);
}

TEST_F(TwoStates, KeepTheirOwnIniFileAndTableSearch) {
  scratch_.Write("a.ini", "[s]\r\nk=from a\r\n");
  first_->Run("INIファイル開く"_sj, {Text(scratch_.Sjis("a.ini"))});
  first_->Run("INIファイル読む"_sj, {"V", Text("s"), Text("k")});
  EXPECT_EQ(first_->ValueOf("V"), "from a");
  // The second state never opened an INI file, so its read fails with the not-open message naming
  // the command.
  const std::string error = second_->ErrorOf("INIファイル読む"_sj, {"V", Text("s"), Text("k")});
  EXPECT_TRUE(Contains(error, Format(msg::kIniNotOpen, CommandName(*second_, "INIファイル読む"_sj)))) << error;

  first_->Run("表検索"_sj, {Text("x\r\ny\r\nx\r\n"), Text("0"), Text("x")});
  EXPECT_EQ(first_->Result(), "0");
  second_->Run("表検索"_sj, {Text("y\r\nx\r\n"), Text("0"), Text("x")});
  EXPECT_EQ(second_->Result(), "1");
  // The first table x, y, x matched at 0; the next match is at 2, unaffected by the second state's
  // search in between.
  first_->Run("表検索次の値"_sj, {});
  EXPECT_EQ(first_->Result(), "2") << "the first state's search goes on in its own table";
}

}  // namespace
