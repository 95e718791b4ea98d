// The registry store: the text form of a root key, the locked file, and the registry and association commands.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "files_test_support.hpp"
#include "lib/data/registry_store.hpp"

using namespace sora;
using namespace sora::files_test;

namespace {

// Lays out the number as four bytes, lowest first: 42 becomes 2A 00 00 00, which is written as
// dword:0000002a.
std::string Dword(std::uint32_t number) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
  return bytes;
}

// --- The text form -------------------------------------------------------------------

TEST(RegistryTree, WritesAndReadsBackEveryValue) {
  struct Case {
    const char* name;
    std::string value_name;
    RegistryValue value;
  };
  // The values cover bytes that the text form must escape: quotes, backslashes, control bytes,
  // NUL, Shift-JIS trail bytes of 0x5C, and lone lead bytes.
  const Case cases[] = {
      {"the default value", "", {kRegString, "default"}},
      {"quotes and backslashes", "a\"b\\c", {kRegString, "\"quoted\" \\ path\\"}},
      {"line breaks and control bytes", "ctl", {kRegString, std::string("a\r\nb\tc\0d\x7F", 9)}},
      {"trail bytes 5C and 22-free Shift-JIS", Sj("表ソ"_sj), {kRegString, Sj("能力\\表"_sj)}},
      {"a lead byte without its trail before the closing quote", "lone", {kRegString, "x\x81"}},
      {"a lead byte before a quote", "lone2", {kRegString, "\x81\"y"}},
      {"single bytes undefined in the code page", "odd", {kRegString, "\x80\xA0\xFD\xFE\xFF"}},
      {"a DWORD", "count", {kRegDword, Dword(0xFFFFFFFEu)}},
      {"binary data", "data", {kRegBinary, std::string("\0\x01\xFF ", 4)}},
      {"empty binary data", "nothing", {kRegBinary, ""}},
      {"a kind kept from elsewhere", "multi", {7, std::string("a\0\0", 3)}},
  };
  TRegistryTree tree;
  // The key name "x]y" holds a "]", and the path holds Shift-JIS trail bytes of 0x5C; both must
  // survive being written and read back.
  TRegistryKey& key = tree.Create(SplitRegistryPath(Sj("Software\\表ソ\\x]y"_sj)));
  for (const auto& c : cases) key.SetValue(c.value_name, c.value);

  int bad_line = 0;
  // Parse returns no tree on failure and sets bad_line; the assertion prints that line and the
  // written text.
  const std::optional<TRegistryTree> read = TRegistryTree::Parse(tree.Serialize("title"), bad_line);
  ASSERT_TRUE(read) << "line " << bad_line << "\n" << tree.Serialize("title");
  // The look-up uses other letter case, and the name keeps the spelling it was created with.
  const TRegistryKey* found = read->Find(SplitRegistryPath(Sj("SOFTWARE\\表ソ\\X]Y"_sj)));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Name(), "x]y");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RegistryValue* value = found->FindValue(c.value_name);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->kind, c.value.kind);
    EXPECT_EQ(value->data, c.value.data);
  }
}

// Each key is written as a blank line and "[path]", the root as "[]", and its default value as
// "@". Keys are sorted without regard to case, so "B", created first, comes after "a" and "a\Sub".
// A DWORD is written as eight lowercase hex digits.
TEST(RegistryTree, FileFormIsReadableText) {
  TRegistryTree tree;
  tree.Root().SetValue("", {kRegString, "root value"});
  TRegistryKey& key = tree.Create({"B"});
  key.SetValue("n", {kRegDword, Dword(42)});
  tree.Create({"a", "Sub"});
  EXPECT_EQ(tree.Serialize("HKEY_CURRENT_USER"),
            "; HKEY_CURRENT_USER\n"
            "\n[]\n@=\"root value\"\n"
            "\n[a]\n"
            "\n[a\\Sub]\n"
            "\n[B]\n\"n\"=dword:0000002a\n");
}

TEST(RegistryTree, NamesIgnoreLetterCaseAndKeepTheirFirstSpelling) {
  TRegistryTree tree;
  TRegistryKey& key = tree.Create({"Software", "Maker"});
  // A path differing only in case returns the very same key object.
  EXPECT_EQ(&tree.Create({"SOFTWARE", "maker"}), &key);
  key.SetValue("Name", {kRegString, "1"});
  // Setting "NAME" replaces the data of "Name" but keeps the first spelling and the single entry.
  key.SetValue("NAME", {kRegString, "2"});
  ASSERT_EQ(key.Values().size(), 1u);
  EXPECT_EQ(key.Values()[0].first, "Name");
  EXPECT_EQ(key.Values()[0].second.data, "2");
  tree.Create({"software", "b"});
  tree.Create({"software", "C"});
  std::string order;
  for (const auto& subkey : tree.Find({"Software"})->Subkeys()) order += subkey->Name() + " ";
  // Subkeys are listed without regard to case, so "b" comes before "C" and "Maker".
  EXPECT_EQ(order, "b C Maker ");
  // Deleting a key takes its whole subtree. The root, given as the empty path, cannot be deleted.
  EXPECT_TRUE(tree.Delete({"software"}));
  EXPECT_EQ(tree.Find({"Software", "Maker"}), nullptr);
  EXPECT_FALSE(tree.Delete({}));
}

// A key of many values (and a root of many keys) parses in linear time and
// keeps the order of its file; look-ups stay right as values come and go.
TEST(RegistryTree, LargeKeysKeepTheirOrderAndLookUps) {
  // With 50,000 values and 50,000 subkeys, parsing must not grow faster than the file, and the
  // file's order must be kept.
  constexpr int kCount = 50000;
  std::string text = "; root\n\n[Big]\n";
  for (int i = 0; i < kCount; ++i) text += "\"V" + std::to_string(i) + "\"=\"" + std::to_string(i) + "\"\n";
  // Keys are written sorted, as the store writes them.
  for (int i = 0; i < kCount; ++i) text += "\n[Many\\K" + std::to_string(100000 + i) + "]\n";
  int bad_line = 0;
  std::optional<TRegistryTree> tree = TRegistryTree::Parse(text, bad_line);
  ASSERT_TRUE(tree);
  TRegistryKey* big = tree->Find({"big"});
  ASSERT_NE(big, nullptr);
  ASSERT_EQ(big->Values().size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(big->Values()[123].first, "V123");
  EXPECT_EQ(tree->Find({"Many"})->Subkeys().size(), static_cast<std::size_t>(kCount));
  EXPECT_NE(tree->Find({"many", "k100777"}), nullptr);

  struct Case { const char* name; const char* value; const char* expected; };  // expected: null for missing
  // Removing V10 shifts the later values down one place, so V20, at index 20 before, sits at index
  // 19. The differently cased "v20" replaces it in place, and "New" goes to the end.
  ASSERT_TRUE(big->DeleteValue("v10"));
  big->SetValue("v20", {kRegString, "twenty"});
  big->SetValue("New", {kRegString, "new"});
  const Case cases[] = {
      {"deleted", "V10", nullptr},      {"before the deleted", "V9", "9"},
      {"after the deleted", "V11", "11"}, {"replaced in place", "V20", "twenty"},
      {"the last of the file", "V49999", "49999"}, {"added at the end", "NEW", "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RegistryValue* value = big->FindValue(c.value);
    if (!c.expected) {
      EXPECT_EQ(value, nullptr);
      continue;
    }
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->data, c.expected);
  }
  EXPECT_EQ(big->Values()[19].first, "V20");
  EXPECT_EQ(big->Values().back().first, "New");
  // Parsing the written form gives the same text again.
  const std::string written = tree->Serialize("root");
  std::optional<TRegistryTree> again = TRegistryTree::Parse(written, bad_line);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Serialize("root"), written);
}

TEST(RegistryTree, ReportsTheFirstLineItCannotRead) {
  struct Case {
    const char* name;
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"a value without a name", "[k]\n=\"v\"\n", 2},
      {"an unclosed string", "; c\n[k]\n\"n\"=\"v\n", 3},
      {"an unknown escape", "[k]\n\"n\"=\"\\q\"\n", 2},
      {"a short hex escape", "[k]\n\"n\"=\"\\x4\"\n", 2},
      {"text after a string", "[k]\n\"n\"=\"v\" x\n", 2},
      {"a DWORD too long", "[k]\n\"n\"=dword:123456789\n", 2},
      {"a DWORD that is not hexadecimal", "[k]\n\"n\"=dword:12g\n", 2},
      {"a broken byte list", "[k]\n\"n\"=hex:41,,42\n", 2},
      {"a kind without a number", "[k]\n\"n\"=hex():41\n", 2},
      {"a control character in a key name", "[k]\n[\x01]\n", 2},
      {"a stray line", "[k]\njunk\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int bad_line = 0;
    EXPECT_FALSE(TRegistryTree::Parse(c.text, bad_line));
    EXPECT_EQ(bad_line, c.line);
  }
}

// Empty parts from leading, doubled or trailing backslashes are dropped, and "/" does not split.
// The 0x5C trail bytes of 表 and ソ do not split either. A control character, a 256-byte name, or
// more than kMaxRegistryDepth parts make a path invalid.
TEST(RegistryPaths, SplitAtBackslashesOnly) {
  struct Case {
    std::string path;
    RegistryPath parts;
    bool valid;
  };
  const Case cases[] = {
      {"", {}, true},
      {"\\A\\\\B\\", {"A", "B"}, true},
      {"a/b", {"a/b"}, true},
      {Sj("表\\ソ"_sj), {Sj("表"_sj), Sj("ソ"_sj)}, true},
      {"tab\there", {"tab\there"}, false},
      {std::string(256, 'x'), {std::string(256, 'x')}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(SplitRegistryPath(c.path), c.parts);
    EXPECT_EQ(IsValidRegistryPath(c.parts), c.valid);
  }
  EXPECT_FALSE(IsValidRegistryPath(RegistryPath(kMaxRegistryDepth + 1, "k")));
}

// --- The store on disk ----------------------------------------------------------------

class RegistryStoreFiles : public ::testing::Test {
 protected:
  // scratch_ is declared before config_, so it is built first and its path is ready when config_
  // is set up.
  RegistryStoreFiles() : config_("XDG_CONFIG_HOME", scratch_.Native("config")) {}
  ScratchFolder scratch_;
  EnvironmentGuard config_;
};

TEST_F(RegistryStoreFiles, LivesInTheUserConfigurationFolder) {
  // The folder is "soramoku/registry/" under XDG_CONFIG_HOME. A relative XDG_CONFIG_HOME is passed
  // over in favour of HOME/.config.
  EXPECT_EQ(RegistryFolder(), scratch_.Native("config/soramoku/registry/"));
  {
    EnvironmentGuard relative("XDG_CONFIG_HOME", "not/absolute");
    EnvironmentGuard home("HOME", "/home/someone");
    EXPECT_EQ(RegistryFolder(), "/home/someone/.config/soramoku/registry/");
  }
  const TRegistryStore store(RegistryFolder(), "HKEY_CURRENT_USER");
  bool empty = false;
  // Reading a store with no file gives an empty tree and must create no folder.
  store.Read([&](const TRegistryTree& tree) { empty = tree.Root().Subkeys().empty(); });
  EXPECT_TRUE(empty);
  EXPECT_FALSE(scratch_.Exists("config")) << "reading made the folder";

  // After the change, the file holds the header comment and the key. The soramoku folder must be
  // readable only by its owner.
  store.Update([](TRegistryTree& tree) {
    tree.Create({"k"}).SetValue("n", {kRegString, "v"});
    return true;
  });
  EXPECT_EQ(scratch_.Read("config/soramoku/registry/HKEY_CURRENT_USER.reg"),
            "; soramoku registry: HKEY_CURRENT_USER\n\n[k]\n\"n\"=\"v\"\n");
  EXPECT_EQ(std::filesystem::status(scratch_.Native("config/soramoku")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

// A file that cannot be parsed makes Update throw, naming the file and its first bad line (2), and
// the file stays as it was.
TEST_F(RegistryStoreFiles, ABrokenFileIsNeitherReadNorOverwritten) {
  scratch_.Write("config/soramoku/registry/HKEY_USERS.reg", "[k]\n\"n\"=what\n");
  const TRegistryStore store(RegistryFolder(), "HKEY_USERS");
  try {
    store.Update([](TRegistryTree&) { return true; });
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              Format(msg::kRegistryFileBroken, scratch_.Sjis("config/soramoku/registry/HKEY_USERS.reg"), 2));
  }
  EXPECT_EQ(scratch_.Read("config/soramoku/registry/HKEY_USERS.reg"), "[k]\n\"n\"=what\n");
}

TEST_F(RegistryStoreFiles, ConcurrentWritersLoseNothing) {
  const TRegistryStore store(RegistryFolder(), "HKEY_CURRENT_USER");
  constexpr int kWriters = 4;
  constexpr int kRounds = 25;
  // Each bump reads the counter, adds one and writes it back in one Update. So the total of
  // kWriters × kRounds = 100 holds only if Updates from separate processes never overlap.
  auto bump = [&] {
    store.Update([](TRegistryTree& tree) {
      TRegistryKey& key = tree.Create({"counter"});
      const RegistryValue* old = key.FindValue("n");
      key.SetValue("n", {kRegString, std::to_string((old ? std::stoi(old->data) : 0) + 1)});
      return true;
    });
  };
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child must never return into the test runner.
      try {
        for (int i = 0; i < kRounds; ++i) bump();
      } catch (...) {
        // _exit leaves the child without running the test runner's exit handlers; any failure
        // shows up as exit status 1.
        _exit(1);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::string count;
  store.Read([&](const TRegistryTree& tree) { count = tree.Find({"counter"})->FindValue("n")->data; });
  EXPECT_EQ(count, std::to_string(kWriters * kRounds));
}

// --- The commands ----------------------------------------------------------------------

class RegistryCommands : public ::testing::Test {
 protected:
  // Commands run with the program's folders in scratch space and at kSecurityLow; the tests that
  // check questions raise the level to kSecurityMid.
  RegistryCommands() : config_("XDG_CONFIG_HOME", scratch_.Native("config")) {
    Base().ProgramPath = scratch_.Sjis("prog/main.smk");
    Base().ProgramFolder = scratch_.Sjis("prog/");
    Base().RuntimeFolder = scratch_.Sjis("runtime/");
    Base().SecurityLevel = kSecurityLow;
  }
  // The destructor closes any key a test left open.
  ~RegistryCommands() override { Run("レジストリ閉じる"_sj, {}); }
  TSoraBase& Base() { return runner_.Base(); }
  void Run(std::string_view name, const std::vector<std::string>& tokens) { runner_.Run(name, tokens); }
  std::string ErrorOf(std::string_view name, const std::vector<std::string>& tokens) {
    return runner_.ErrorOf(name, tokens);
  }
  // The root goes in as a number token, and the path as a text token.
  void Open(const std::string& root, const std::string& path) { Run("レジストリ開く"_sj, {root, Text(path)}); }
  void SetResult(const std::string& value) { Base().ResultWord->SetValue(value); }
  // Reads through a new TRegistryStore, so it sees what reached the file. The value is copied out,
  // since the tree lives only during the callback.
  std::optional<RegistryValue> Stored(std::string_view root, const RegistryPath& path, std::string_view name) {
    std::optional<RegistryValue> found;
    TRegistryStore(RegistryFolder(), root).Read([&](const TRegistryTree& tree) {
      if (const TRegistryKey* key = tree.Find(path))
        if (const RegistryValue* value = key->FindValue(name)) found = *value;
    });
    return found;
  }
  bool KeyExists(std::string_view root, const RegistryPath& path) {
    bool exists = false;
    TRegistryStore(RegistryFolder(), root).Read([&](const TRegistryTree& tree) { exists = tree.Find(path); });
    return exists;
  }

  ScratchFolder scratch_;
  EnvironmentGuard config_;
  CommandRunner runner_;
};

// Root 1 is HKEY_CURRENT_USER, and "$2" opens HKEY_LOCAL_MACHINE. The backslashes at either end of
// the path are dropped.
TEST_F(RegistryCommands, OpeningMakesTheKey) {
  Open("1", "\\Software\\Test\\");
  EXPECT_TRUE(KeyExists("HKEY_CURRENT_USER", {"Software", "Test"}));
  Open("$2", Sj("表ソ"_sj));
  EXPECT_TRUE(KeyExists("HKEY_LOCAL_MACHINE", {Sj("表ソ"_sj)}));
}

// A root that is negative, fractional, not a number or unknown, or a path with a control
// character, fails with the argument error.
TEST_F(RegistryCommands, RejectsRootsAndPathsItCannotOpen) {
  const std::string message = Format(msg::kArgumentError, CommandName(runner_, "レジストリ開く"_sj));
  struct Case {
    const char* name;
    std::string root;
    std::string path;
  };
  const Case cases[] = {
      {"a negative root", "-1", "k"},
      {"a root that is no number", Text("abc"), "k"},
      {"a fraction", "1.5", "k"},
      {"a root with no key behind it", "4", "k"},
      {"a control character in a key name", "1", "a\tb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open("1", "first");
    const std::string error = ErrorOf("レジストリ開く"_sj, {c.root, Text(c.path)});
    EXPECT_TRUE(Contains(error, message)) << error;
    // The key open before is gone too.
    EXPECT_TRUE(Contains(ErrorOf("レジストリ読む"_sj, {Text("n")}), msg::kRegistryNotOpen));
  }
}

// A fresh fixture has no key open, so each of these commands must fail with kRegistryNotOpen.
TEST_F(RegistryCommands, EveryCommandButOpenAndCloseNeedsAnOpenKey) {
  struct Case {
    std::string_view command;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"レジストリ読む"_sj, {Text("n")}},
      {"レジストリ書く"_sj, {Text("n")}},
      {"レジストリのDWORDを読む"_sj, {Text("n")}},
      {"レジストリにDWORDを書く"_sj, {"1", Text("n")}},
      {"レジストリのバイナリを読む"_sj, {Text("n"), "1"}},
      {"レジストリにバイナリを書く"_sj, {Text("x"), Text("n"), "1"}},
      {"レジストリサブキー取得"_sj, {}},
      {"レジストリ値削除"_sj, {Text("n")}},
      {"レジストリキー削除"_sj, {Text("n")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Sj(c.command));
    EXPECT_TRUE(Contains(ErrorOf(c.command, c.tokens), msg::kRegistryNotOpen));
  }
}

// A string read back gets the tag "e" when it starts with an ASCII digit or "$", and "s"
// otherwise; full-width digits count as "s". An empty string leaves the tag as it was. Names
// ignore case, and a missing value reads as "".
TEST_F(RegistryCommands, StringsReadBackWithATagFromTheirFirstCharacter) {
  Open("1", "Software\\Test");
  struct Case {
    std::string value;
    const char* tag;
  };
  const Case cases[] = {{"0123", "e"}, {"$1F", "e"}, {"abc", "s"}, {Sj("１２"_sj), "s"}, {"", "before"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    SetResult(c.value);
    Run("レジストリ書く"_sj, {Text("n")});
    Base().ResultWord->SetValue("other");
    Base().ResultWord->TypeTag = "before";
    Run("レジストリ読む"_sj, {Text("N")});
    EXPECT_EQ(runner_.Result(), c.value);
    EXPECT_EQ(runner_.ResultTag(), c.tag);
  }
  Run("レジストリ読む"_sj, {Text("missing")});
  EXPECT_EQ(runner_.Result(), "");
}

// Numbers from −2147483648 to 4294967295 are stored as 32 bits and read back signed: 2147483648
// reads −2147483648, and 4294967295 reads −1. A fraction is cut toward zero, so 7.9 becomes 7.
// Anything outside that range is an argument error.
TEST_F(RegistryCommands, DwordsAreSigned32BitNumbers) {
  Open("1", "k");
  struct Case {
    const char* written;
    const char* read;
  };
  const Case cases[] = {{"42", "42"}, {"-5", "-5"}, {"2147483648", "-2147483648"}, {"4294967295", "-1"},
                        {"7.9", "7"},  {"-2147483648", "-2147483648"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    Run("レジストリにDWORDを書く"_sj, {c.written, Text("d")});
    Run("レジストリのDWORDを読む"_sj, {Text("d")});
    EXPECT_EQ(runner_.Result(), c.read);
    EXPECT_EQ(runner_.ResultTag(), "e");
  }
  for (const char* too_big : {"4294967296", "-2147483649"}) {
    SCOPED_TRACE(too_big);
    EXPECT_TRUE(Contains(ErrorOf("レジストリにDWORDを書く"_sj, {too_big, Text("d")}),
                         Format(msg::kArgumentError, CommandName(runner_, "レジストリにDWORDを書く"_sj))));
  }
}

// The count of bytes is taken from the text's start, and a count beyond the text writes the whole
// text. Double-byte text counts bytes, so 表 is 2. A negative count is an argument error.
TEST_F(RegistryCommands, BinaryValuesHoldTheFirstBytesOfTheText) {
  Open("1", "k");
  struct Case {
    const char* name;
    std::string text;
    const char* count;
    std::string stored;
  };
  const Case cases[] = {
      {"the first n bytes", "abcdef", "3", "abc"},
      {"a count beyond the text writes the text", "ab", "10", "ab"},
      {"an empty text is one blank", "", "1", " "},
      {"a count of zero writes nothing", "abc", "0", ""},
      {"double-byte text is bytes", Sj("表"_sj), "2", Sj("表"_sj)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run("レジストリにバイナリを書く"_sj, {Text(c.text), Text("b"), c.count});
    Run("レジストリのバイナリを読む"_sj, {Text("b"), "1"});
    EXPECT_EQ(runner_.Result(), c.stored);
    EXPECT_EQ(Stored("HKEY_CURRENT_USER", {"k"}, "b")->kind, kRegBinary);
  }
  EXPECT_TRUE(Contains(ErrorOf("レジストリにバイナリを書く"_sj, {Text("x"), Text("b"), "-1"}),
                       Format(msg::kArgumentError, CommandName(runner_, "レジストリにバイナリを書く"_sj))));
}

// Each read command accepts only its own kind. A missing DWORD is an error, unlike a missing
// string, which reads as "".
TEST_F(RegistryCommands, ReadingTheWrongKindFails) {
  Open("1", "k");
  SetResult("text");
  Run("レジストリ書く"_sj, {Text("s")});
  Run("レジストリにDWORDを書く"_sj, {"1", Text("d")});
  struct Case {
    std::string_view command;
    std::vector<std::string> tokens;
    std::string message;
  };
  const Case cases[] = {
      {"レジストリ読む"_sj, {Text("d")}, Format(msg::kRegistryWrongKind, "d")},
      {"レジストリのDWORDを読む"_sj, {Text("s")}, Format(msg::kRegistryWrongKind, "s")},
      {"レジストリのDWORDを読む"_sj, {Text("none")}, Format(msg::kRegistryValueMissing, "none")},
      {"レジストリのバイナリを読む"_sj, {Text("s"), "1"}, Format(msg::kRegistryWrongKind, "s")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string error = ErrorOf(c.command, c.tokens);
    EXPECT_TRUE(Contains(error, c.message)) << error;
  }
}

// Opening a deep path creates each key on the way. The subkeys come back joined by CR LF and
// sorted without regard to case. Deleting a value or a key ignores case, and deleting a key
// removes what lies under it.
TEST_F(RegistryCommands, ListsAndDeletes) {
  Open("1", "App");
  Open("1", "App\\Zeta");
  Open("1", "App\\alpha\\deep");
  Open("1", "App");
  Run("レジストリサブキー取得"_sj, {});
  EXPECT_EQ(runner_.Result(), "alpha\r\nZeta");

  SetResult("v");
  Run("レジストリ書く"_sj, {Text("n")});
  Run("レジストリ値削除"_sj, {Text("N")});
  EXPECT_FALSE(Stored("HKEY_CURRENT_USER", {"App"}, "n"));
  Run("レジストリキー削除"_sj, {Text("ALPHA")});
  EXPECT_FALSE(KeyExists("HKEY_CURRENT_USER", {"App", "alpha", "deep"}));

  struct Case {
    std::string_view command;
    const char* name;
  };
  // Deleting what is already gone fails, and so does an empty key name; App itself must survive.
  const Case failures[] = {{"レジストリ値削除"_sj, "n"}, {"レジストリキー削除"_sj, "alpha"}, {"レジストリキー削除"_sj, ""}};
  for (const auto& c : failures) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Contains(ErrorOf(c.command, {Text(c.name)}), Format(msg::kCannotDelete, c.name)));
  }
  EXPECT_TRUE(KeyExists("HKEY_CURRENT_USER", {"App"}));
}

// At kSecurityMid each change asks exactly one question. Answering no stores nothing. The binary
// question shows only the two bytes that would be written.
TEST_F(RegistryCommands, AsksBeforeEveryChange) {
  Base().SecurityLevel = kSecurityMid;
  Open("1", "Software\\Test");
  SetResult("value");
  struct Case {
    std::string_view command;
    std::vector<std::string> tokens;
    std::string prompt;
  };
  const Case cases[] = {
      {"レジストリ書く"_sj, {Text("n")}, Format(msg::kConfirmWriteRegistry, "Software\\Test", "n", "value")},
      {"レジストリにDWORDを書く"_sj, {"12", Text("d")}, Format(msg::kConfirmWriteRegistry, "Software\\Test", "d", "12")},
      {"レジストリにバイナリを書く"_sj, {Text("abc"), Text("b"), "2"},
       Format(msg::kConfirmWriteRegistry, "Software\\Test", "b", "ab")},
      {"レジストリ値削除"_sj, {Text("n")}, Format(msg::kConfirmDeleteRegistryValue, "Software\\Test", "n")},
      {"レジストリキー削除"_sj, {Text("k")}, Format(msg::kConfirmDeleteRegistryKey, "Software\\Test", "k")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Sj(c.command));
    runner_.Dialogs().prompts.clear();
    runner_.Dialogs().answers = {Sj(msg::kSecurityAnswerNo)};
    Run(c.command, c.tokens);
    ASSERT_EQ(runner_.Dialogs().prompts.size(), 1u);
    EXPECT_EQ(runner_.Dialogs().prompts[0], c.prompt);
  }
  EXPECT_FALSE(Stored("HKEY_CURRENT_USER", {"Software", "Test"}, "n"));
  EXPECT_FALSE(Stored("HKEY_CURRENT_USER", {"Software", "Test"}, "d"));
  EXPECT_FALSE(Stored("HKEY_CURRENT_USER", {"Software", "Test"}, "b"));
}

TEST_F(RegistryCommands, AssociationsWithOrWithoutTheDot) {
  scratch_.Write("app/editor", "#!/bin/sh\n");
  const std::string app = scratch_.Sjis("app/editor");
  const std::string icon = "\"" + scratch_.Sjis("runtime/") + "soramoku.ico\"";
  // ".smk" and " smk " give the same keys: the extension key names the type "smkFile". The program
  // is trimmed and quoted, and the icon comes from RuntimeFolder.
  for (const char* extension : {".smk", " smk "}) {
    SCOPED_TRACE(extension);
    Run("関連付ける"_sj, {Text(extension), Text(" " + app + " "), Text(Sj("そらもく"_sj))});
    const std::pair<RegistryPath, std::string> expected[] = {
        {{".smk"}, "smkFile"},
        {{"smkFile"}, Sj("そらもく"_sj)},
        {{"smkFile", "DefaultIcon"}, icon},
        {{"smkFile", "shell", "open", "command"}, "\"" + app + "\" \"%1\""},
    };
    for (const auto& [path, value] : expected) {
      const std::optional<RegistryValue> stored = Stored("HKEY_CLASSES_ROOT", path, "");
      ASSERT_TRUE(stored) << JoinRegistryPath(path);
      EXPECT_EQ(stored->data, value);
    }
  }
  // Removal ignores case and the dot, and takes both the extension key and its type key.
  Run("関連付けを削除"_sj, {Text("SMK")});
  EXPECT_FALSE(KeyExists("HKEY_CLASSES_ROOT", {".smk"}));
  EXPECT_FALSE(KeyExists("HKEY_CLASSES_ROOT", {"smkFile"}));
}

TEST_F(RegistryCommands, AssociationQuestionsAndFailures) {
  scratch_.Write("app/editor", "");
  const std::string app = scratch_.Sjis("app/editor");
  Base().SecurityLevel = kSecurityMid;
  // The answers are used in order: yes to the first association, no to changing it (asked because
  // .txt is now set), and no to removing it, so .txt remains.
  runner_.Dialogs().answers = {Sj(msg::kSecurityAnswerYes), Sj(msg::kSecurityAnswerNo), Sj(msg::kSecurityAnswerNo)};
  Run("関連付ける"_sj, {Text("txt"), Text(app), Text("d")});
  Run("関連付ける"_sj, {Text("txt"), Text(app), Text("d")});
  Run("関連付けを削除"_sj, {Text(".txt")});
  const std::vector<std::string> prompts = {Format(msg::kConfirmAssociate, "txt", app),
                                            Format(msg::kConfirmChangeAssociation, "txt", app),
                                            Format(msg::kConfirmRemoveAssociation, "txt")};
  EXPECT_EQ(runner_.Dialogs().prompts, prompts);
  EXPECT_TRUE(KeyExists("HKEY_CLASSES_ROOT", {".txt"}));

  const std::string missing = scratch_.Sjis("app/none");
  const std::string error = ErrorOf("関連付ける"_sj, {Text("txt"), Text(missing), Text("d")});
  // A program that does not exist fails with the argument error followed by the
  // missing-application message.
  EXPECT_TRUE(Contains(error, Format(msg::kArgumentError, CommandName(runner_, "関連付ける"_sj)) + Format(msg::kApplicationMissing, missing)))
      << error;

  // Nothing to do without an extension or a program.
  runner_.Dialogs().prompts.clear();
  Run("関連付ける"_sj, {Text(""), Text(app), Text("d")});
  Run("関連付ける"_sj, {Text("x"), Text(" "), Text("d")});
  EXPECT_TRUE(runner_.Dialogs().prompts.empty());
}

// .odd's default value is a single blank, so it names no file type. Removing the association
// deletes only .odd and leaves the unrelated "other".
TEST_F(RegistryCommands, RemovingAnAssociationWithoutAFileTypeKeepsTheRest) {
  Open("0", ".odd");
  Open("0", "other");
  // .odd is opened again so that the write below lands on it and not on "other".
  Open("0", ".odd");
  SetResult(" ");
  Run("レジストリ書く"_sj, {Text("")});
  Run("関連付けを削除"_sj, {Text("odd")});
  EXPECT_FALSE(KeyExists("HKEY_CLASSES_ROOT", {".odd"}));
  EXPECT_TRUE(KeyExists("HKEY_CLASSES_ROOT", {"other"}));
}

}  // namespace
