// The runtime's answers before a script runs: --help, --version, bad options, the "#!" line.
#include <gtest/gtest.h>

#include <sstream>

#include "host/usage.hpp"

using namespace sora;

// Status 0 follows --help, -h or --version, and 2 follows an unknown long option. An empty status
// means the options leave the start to the script, and nothing is written. Reading stops at the
// first argument that is neither an option nor an option's value, so "--help" after "a.smk"
// belongs to the script. -security and -runtime each take the next argument as their value.
TEST(InformationOptions, AnswerOnlyInFrontOfTheStartFile) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::optional<int> status;
    const char* out;  // a piece standard output must hold ("" for nothing)
    const char* err;  // a piece standard error must hold ("" for nothing)
  };
  const Case cases[] = {
      {"help", {"exe", "--help"}, 0, "Usage:  prog [options] script.smk", ""},
      {"short help", {"exe", "-h"}, 0, "使い方: prog", ""},
      {"help after options", {"exe", "-debug", "-security", "high", "--help"}, 0, "soramoku-mini", ""},
      {"version", {"exe", "--version"}, 0, "prog ", ""},
      {"unknown long option", {"exe", "--colour"}, 2, "", "unknown option: --colour"},
      {"lone double dash", {"exe", "--"}, 2, "", "unknown option: --"},
      {"after the script it is the script's", {"exe", "a.smk", "--help"}, std::nullopt, "", ""},
      {"bad option after the script", {"exe", "a.smk", "--colour"}, std::nullopt, "", ""},
      {"value of -security is not an option", {"exe", "-security", "--help", "a.smk"}, std::nullopt, "", ""},
      {"-runtime names the program", {"exe", "-runtime", "app", "--help"}, std::nullopt, "", ""},
      {"single-dash unknown stays ignored", {"exe", "-x", "a.smk"}, std::nullopt, "", ""},
      {"no arguments", {"exe"}, std::nullopt, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out, err;
    EXPECT_EQ(AnswerInformationOptions(c.args, "prog", out, err), c.status);
    // An empty expected piece, seen by its first byte, demands an empty stream; otherwise the
    // piece need only appear somewhere in it.
    if (*c.out) EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
    else EXPECT_EQ(out.str(), "");
    if (*c.err) EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    else EXPECT_EQ(err.str(), "");
  }
}

// The version answer is exactly the program name passed in, a space, RuntimeVersion() and a
// newline, with nothing after it; the version itself holds at least one dot.
TEST(InformationOptions, VersionLineIsTheRuntimeVersion) {
  std::ostringstream out, err;
  AnswerInformationOptions({"exe", "--version"}, "soramoku", out, err);
  EXPECT_EQ(out.str(), "soramoku " + std::string(RuntimeVersion()) + "\n");
  EXPECT_TRUE(RuntimeVersion().find('.') != std::string_view::npos);
}

// The terminal is asked for only when the interpreter named after "#!" is soramoku-mini, or
// soramoku followed by -console after a space or tab. A longer name, another option or a line
// without "#!" asks for none.
TEST(Shebang, AsksForTheTerminal) {
  struct Case { const char* line; bool terminal; };
  const Case cases[] = {
      {"#!/usr/bin/env soramoku-mini", true},
      {"#!/usr/local/bin/soramoku-mini", true},
      {"#!/usr/bin/env -S soramoku -console", true},
      {"#!/usr/bin/soramoku\t-console", true},
      {"#!/usr/bin/env soramoku", false},
      {"#!/usr/bin/soramoku -debug", false},
      {"#!/usr/bin/env soramoku-mini2", false},
      {"# soramoku-mini", false},
      {"soramoku-mini", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ShebangAsksForTerminal(c.line), c.terminal);
  }
}
