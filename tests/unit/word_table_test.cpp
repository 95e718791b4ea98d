// The word table: insertion, replacement, reserved words, scopes, enumeration, pairs.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/sjis_literal.hpp"
#include "core/words/arg_stack.hpp"
#include "core/words/okurigana.hpp"
#include "core/words/word_table.hpp"

using namespace sora;

namespace {

std::unique_ptr<THashNode> Var(std::string_view name, std::string_view value, bool reserved = false) {
  return std::make_unique<THashNode>(std::string(name), std::string(value), 0, reserved);
}

std::unique_ptr<THashNode> Command(std::string_view name) {
  return std::make_unique<THashNode>(StripOkurigana(name), "", "?と", "", kCommandWord, 12, WordRef{}, true);
}

}  // namespace

TEST(StripOkurigana, ReducesVerbsToTheirStems) {
  struct Case { std::string_view in; std::string_view out; };
  const Case cases[] = {
      {"言う"_sj, "言"_sj},         {"言って"_sj, "言"_sj},         {"書き込む"_sj, "書込"_sj},
      {"おわり"_sj, "おわり"_sj},   {"ボタン押す"_sj, "ボタン押"_sj}, {"abc", "abc"},
      {"A言う"_sj, "A言"_sj},       {"繰り返す"_sj, "繰返"_sj},      {"言\0う"_sj, "言"_sj},
      {"ぁ言"_sj, "ぁ言"_sj},       {"言ぁう"_sj, "言ぁ"_sj},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(StripOkurigana(c.in), c.out);
    // The quick test never claims a name is kept when stripping changes it.
    if (KeepsItsName(c.in)) {
      EXPECT_EQ(c.out, c.in);
    }
  }
  // Names the look-ups skip stripping for, and names they must not.
  EXPECT_TRUE(KeepsItsName("フィボ"_sj));
  EXPECT_TRUE(KeepsItsName("回数"_sj));
  EXPECT_FALSE(KeepsItsName("言う"_sj));
  EXPECT_FALSE(KeepsItsName(std::string_view("\x83\x30", 2)));  // read as a kana by the stripper
  EXPECT_EQ(StripOkurigana(std::string("言"_sj) + "\x83\x30"), "言"_sj);
}

// Stems are remembered in a small table: names that share a slot, and names
// asked for again after others pushed them out, must still get their own.
TEST(StripOkurigana, RememberedStemsStayTrue) {
  std::vector<std::string> names;
  for (int i = 0; i < 1000; ++i) names.push_back(std::to_string(i).append(i % 2 ? "言う"_sj : "回数"_sj));
  for (int round = 0; round < 2; ++round) {
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      const std::string stem = StripOkurigana(name);
      const std::string* changed = StemIfChanged(name);
      EXPECT_EQ(changed ? *changed : name, stem);
      EXPECT_EQ(changed != nullptr, stem != name);
    }
  }
}

TEST(HashOf, SumsBytesModulo256) {
  EXPECT_EQ(HashOf("A"), 65);
  EXPECT_EQ(HashOf("\xFF\x02"), 1);
  EXPECT_EQ(HashOf(std::string_view("a\0b", 3)), 97);
}

TEST(THash, ReplacesInPlaceAndKeepsTheCount) {
  THash table;
  EXPECT_EQ(table.Add(Var("x", "1")), 1);
  EXPECT_EQ(table.Add(Var("y", "2")), 2);
  EXPECT_EQ(table.Add(Var("x", "3")), 2);
  EXPECT_EQ(table.ValueOf("x"), "3");
  EXPECT_EQ(table.NamesText(), "x\r\ny");
  EXPECT_EQ(table.Add(nullptr), -1);
}

TEST(THash, EnumeratesByBucketThenInsertionOrder) {
  THash table;
  table.Add(Var("b", ""));   // bucket 98
  table.Add(Var("a", ""));   // bucket 97
  table.Add(Var("ab", ""));  // 97 + 98 = 195
  table.Add(Var("ba", ""));  // the same bucket, after ab
  EXPECT_EQ(table.NamesText(), "a\r\nb\r\nab\r\nba");
  EXPECT_EQ(table.AllWords().size(), 4u);
}

TEST(THash, RefusesToReplaceAReservedWord) {
  THash table;
  table.Add(Command("言う"_sj));
  try {
    table.Add(Var("言"_sj, "x"));
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "\"言\"は予約語なので、登録できません。"_sj);
  }
  EXPECT_EQ(table.Find("言"_sj)->Kind, kCommandWord);
  EXPECT_EQ(table.Count(), 1);
}

TEST(THash, FindsCommandsUnderAnyOkuriganaOnlyWhenNormalising) {
  THash table;
  table.Add(Command("言う"_sj));
  EXPECT_NE(table.Find("言って"_sj, true), nullptr);
  EXPECT_EQ(table.Find("言って"_sj, false), nullptr);
  EXPECT_EQ(table.Find("", true), nullptr);
}

TEST(THash, DeleteWithNormalisationRemovesBothForms) {
  THash table;
  table.Add(Var("言"_sj, "stem"));
  table.Add(Var("言う"_sj, "whole"));
  EXPECT_EQ(table.Delete("言う"_sj, true), 0);
  EXPECT_EQ(table.Delete("言う"_sj, true), -1);
}

TEST(THash, PairsTextIsTrimmed) {
  THash table;
  EXPECT_EQ(table.PairsText(), "");
  table.Add(Var("k", "v"));
  EXPECT_EQ(table.PairsText(), "k=v");
}

TEST(THash, LoadPairsJoinsContinuationLines) {
  THash table;
  table.LoadPairs("a=1\r\nb=2\r\n3\r\n\r\nc=4");
  EXPECT_EQ(table.ValueOf("a"), "1");
  EXPECT_EQ(table.ValueOf("b"), "2\r\n3");
  EXPECT_EQ(table.ValueOf("c"), "4");
  EXPECT_EQ(table.Count(), 3);
}

// A table passes over names no word of it can have (by their first byte and
// length) without looking them up: every name added is still found, in the
// global table and in a scope, long names and short.
TEST(THashSo, FindsANameStartingWithAnyByte) {
  for (const std::size_t words : {std::size_t{1}, std::size_t{20}}) {
    SCOPED_TRACE(words);
    THashSo table;
    table.PushScope();
    for (int byte = 1; byte < 256; ++byte) {
      const std::string name = std::string(1, static_cast<char>(byte)) + std::string(words, 'x');
      const std::string local = name + "L";
      EXPECT_EQ(table.FindScoped(name), nullptr);
      table.Add(Var(name, "1"));
      table.AddLocal(Var(local, "2"));
      ASSERT_NE(table.FindScoped(name), nullptr) << byte;
      EXPECT_EQ(table.FindExact(name)->Value(), "1");
      ASSERT_NE(table.FindScoped(local), nullptr) << byte;
      EXPECT_EQ(table.FindScoped(local)->Value(), "2");
      EXPECT_EQ(table.FindScoped(name + "xx"), nullptr);
    }
    table.PopScope();
  }
}

TEST(THashSo, InnerScopesHideOuterOnes) {
  THashSo words;
  words.Add(Var("a", "global"));
  words.AddLocal(Var("b", "no scope: global"));
  words.PushScope();
  words.AddLocal(Var("a", "outer"));
  words.PushScope();
  words.AddLocal(Var("a", "inner"));
  EXPECT_EQ(words.FindScoped("a")->Value(), "inner");
  words.PopScope();
  EXPECT_EQ(words.FindScoped("a")->Value(), "outer");
  words.PopScope();
  words.PopScope();  // nothing open: nothing happens
  EXPECT_EQ(words.FindScoped("a")->Value(), "global");
  EXPECT_EQ(words.Find("b")->Value(), "no scope: global");
}

// The sentence reader asks for the longest kana name of any open scope that
// a word begins with; the answer must follow the scopes as they open and
// close, however many are open.
TEST(THashSo, LongestScopedKanaNameFollowsTheScopes) {
  THashSo words;
  const auto longest = [&words](std::string_view text) {
    std::size_t best = 0;
    const THashNode* known = nullptr;
    words.LongestScopedKanaName(text, best, known);
    return known ? std::string(known->Value()) + ":" + std::to_string(best) : std::string("none");
  };
  words.PushScope();
  words.AddLocal(Var("残りかず"_sj, "outer"));
  words.AddLocal(Var("X", "not kana"));
  for (int i = 0; i < 10000; ++i) words.PushScope();
  words.AddLocal(Var("残りかずの値"_sj, "inner"));
  struct Case { const char* name; std::string_view text; std::string out; };
  const Case open_cases[] = {
      {"the longest name wins", "残りかずの値を"_sj, "inner:" + std::to_string("残りかずの値"_sj.size())},
      {"a shorter name where the longer does not fit", "残りかずを"_sj, "outer:" + std::to_string("残りかず"_sj.size())},
      {"names without kana are not kana names", "Xを"_sj, "none"},
      {"no name begins the text", "残る"_sj, "none"},
  };
  for (const auto& c : open_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(longest(c.text), c.out);
  }
  words.PopScope();
  EXPECT_EQ(longest("残りかずの値を"_sj), "outer:" + std::to_string("残りかず"_sj.size()));
  for (int i = 0; i < 10000; ++i) words.PopScope();
  EXPECT_EQ(longest("残りかずの値を"_sj), "none");
  // A name only the global table has is not a scoped name.
  words.Add(Var("残りかず"_sj, "global"));
  EXPECT_EQ(longest("残りかずを"_sj), "none");
}

TEST(TStack, EmptyStackYieldsEmptyText) {
  TStack stack;
  EXPECT_EQ(stack.Pop(), "");
  stack.Push("a");
  stack.Push("b");
  EXPECT_EQ(stack.PeekAt(0), "a");
  EXPECT_EQ(stack.PeekAt(2), "");
  EXPECT_EQ(stack.Shift(), "a");
  EXPECT_EQ(stack.Pop(), "b");
  EXPECT_EQ(stack.Shift(), "");
}

// A known value stands for the token's text without its particle: once the
// text is anything else it is read again instead.
TEST(TStack, KnownValueHoldsForItsOwnTextOnly) {
  struct Case {
    std::string pushed;
    std::size_t cut;
    bool known;
  };
  const Case cases[] = {
      {"`a`\x82\xF0", 2, true},   // the particle cut off
      {"`a`\x82\xF0", 0, false},  // bound by the empty particle: nothing cut
      {"`a`\x82\xF0", 1, false},  // cut short of the particle
      {"`a`", 0, true},           // pushed without a particle
  };
  for (const Case& c : cases) {
    TStack stack;
    auto known = std::make_shared<KnownValue>();
    known->value = "a";
    known->text_size = 3;
    stack.Push(c.pushed, known);
    std::string& text = stack.Items().back().text;
    text.resize(text.size() - c.cut);
    EXPECT_EQ(stack.Items().back().Known() != nullptr, c.known) << c.pushed << " cut " << c.cut;
    const StackItem popped = stack.PopItem();
    EXPECT_EQ(popped.Known() != nullptr, c.known);
    EXPECT_EQ(popped.text, c.pushed.substr(0, c.pushed.size() - c.cut));
  }
  TStack stack;
  stack.Push("1", nullptr);
  EXPECT_EQ(stack.PopItem().Known(), nullptr);
  EXPECT_EQ(stack.PopItem().text, "");
}

// An argument kept with its statement leaves its text in its known value
// until it is read as text: by its value, by a raw pop, in a list of the
// stack's items, or by position.
TEST(TStack, AKeptArgumentGivesItsTextWhenReadAsText) {
  auto known = std::make_shared<KnownValue>();
  known->value = "a";
  known->text = "`a`";
  TStack stack;
  const auto push_two = [&] {
    stack.Push("b", nullptr);
    stack.PushKnown(known);
  };
  push_two();
  const StackItem popped = stack.PopItem();
  ASSERT_NE(popped.Known(), nullptr);
  EXPECT_EQ(popped.Known()->value, "a");
  EXPECT_EQ(stack.Pop(), "b");
  push_two();
  EXPECT_EQ(stack.PeekAt(1), "`a`");
  EXPECT_EQ(stack.Pop(), "`a`");
  push_two();
  EXPECT_EQ(stack.Items().back().text, "`a`");
  EXPECT_EQ(stack.Items().back().Known(), nullptr);  // written out, the text is read as text
  stack.Clear();
  stack.PushKnown(known);
  EXPECT_EQ(stack.Shift(), "`a`");
}
