// The command-line grammar.
#include <gtest/gtest.h>

#include "host/command_line.hpp"

using namespace sora;

// Each case scans into a fresh StartOptions and checks all three results. Cases that give no
// recognised level expect a security level of -1: "HIGH" is lower-cased and yields 2, while "max"
// leaves -1.
TEST(CommandLine, ScansOptionsAndTheStartFile) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::optional<std::string> start;
    bool debug;
    int security;
  };
  // Options are matched with their exact case, so "-Debug" is skipped like "-x". The word after
  // "-runtime" becomes the start file even though a later plain argument follows.
  const Case cases[] = {
      {"first file wins", {"exe", "a.smk", "b.smk"}, "a.smk", false, -1},
      {"debug flag", {"exe", "-debug", "a.smk"}, "a.smk", true, -1},
      {"security is lower-cased", {"exe", "-security", "HIGH", "a.smk"}, "a.smk", false, 2},
      {"unknown level", {"exe", "-security", "max", "a.smk"}, "a.smk", false, -1},
      {"run is ignored", {"exe", "-run", "s.smk"}, "s.smk", false, -1},
      {"unknown options are ignored", {"exe", "-x", "-Debug", "s.smk"}, "s.smk", false, -1},
      {"runtime names the start file", {"exe", "-runtime", "app.exe", "a"}, "app.exe", false, -1},
      {"no file", {"exe", "-debug"}, std::nullopt, true, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartOptions options;
    ScanArguments(c.args, options);
    EXPECT_EQ(options.start_file, c.start);
    EXPECT_EQ(options.debug, c.debug);
    EXPECT_EQ(options.security_level, c.security);
  }
}

// TakeConsoleOption removes "-console" from the vector and reports that it did. A second call
// returns false because the option is already gone, so ScanArguments never sees it.
TEST(CommandLine, ConsoleIsRemovedBeforeTheScan) {
  std::vector<std::string> args{"exe", "-console", "a.smk", "x"};
  EXPECT_TRUE(TakeConsoleOption(args));
  EXPECT_EQ(args, (std::vector<std::string>{"exe", "a.smk", "x"}));
  EXPECT_FALSE(TakeConsoleOption(args));
}
