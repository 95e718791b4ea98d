// The particle-aware reader: where the words of a sentence end.
#include <gtest/gtest.h>

#include <memory>

#include "base/encoding.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/particles.hpp"
#include "core/exec/registry.hpp"
#include "core/words/script_error.hpp"
#include "host/command_families.hpp"

using namespace sora;

namespace {

class SentenceWords : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAll(form, AllCommandFamilies());
    TSoraBase& base = form.Base();
    // Words the script has made: a part-like variable and a name with a particle inside.
    base.Words.Add(std::make_unique<THashNode>(Utf8ToSjis("ボタン1"), "", 0, false));
    base.Words.Add(std::make_unique<THashNode>(Utf8ToSjis("ゆで卵"), "", 0, false));
    base.Words.Add(std::make_unique<THashNode>("D", "", 0, false));
    CollectParticles(base);
  }

  // The tokens a run of word text splits into.
  std::string Tokens(const char* utf8) {
    const std::string text = Utf8ToSjis(utf8);
    const char* rest = text.c_str();
    std::string joined;
    while (*rest != '\0') {
      const std::size_t length = WordTokenLength(form.Base(), rest);
      joined += (joined.empty() ? "" : "|") + std::string(rest, length);
      rest += length;
    }
    return SjisToUtf8(joined);
  }

  std::unique_ptr<Platform> platform = CreateHeadlessPlatform();
  TfrmSora form{*platform};
};

}  // namespace

TEST_F(SentenceWords, EndAfterTheirFirstParticle) {
  struct Case { const char* words; const char* tokens; };
  const Case cases[] = {
      {"ボタンとして作成", "ボタンとして|作成"},
      {"回数に1を足す", "回数に|1を|足す"},
      {"Aを文字列として扱う", "Aを|文字列として扱う"},
      {"言って", "言って"},
      {"表示して終わる", "表示して|終わる"},
      {"もしAが", "もし|Aが"},
      {"Dの色を言う", "Dの色を|言う"},
      {"Aの文字数を言う", "Aの|文字数を|言う"},
      {"ボタン1のクリックした時は", "ボタン1のクリックした時は"},
      {"ゆで卵を言う", "ゆで卵を|言う"},
      // A particle inside a word is no okurigana: メニュー作成 is a command,
      // but メニューとして作成 is a word with として, then 作成.
      {"メニューとして作成", "メニューとして|作成"},
      {"Aを書き込む", "Aを|書き込む"},
      // A template particle that goes on into a verb (へ飛ぶ) ends the
      // sentence's last word only as the particle and its verb.
      {"Aへ飛ぶ", "Aへ|飛ぶ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(Tokens(c.words), c.tokens);
  }
}

// Where the sentence goes on after it, a template particle is taken whole
// (3秒後に、Aへ飛ぶ、タイマー設定); at the sentence's end the verb is read.
TEST_F(SentenceWords, TemplateParticlesWhereTheSentenceGoesOn) {
  struct Case { const char* text; const char* first_token; };
  const Case cases[] = {
      {"Aへ飛ぶ,タイマー設定", "Aへ飛ぶ"},  {"Aへ飛ぶタイマー設定", "Aへ飛ぶ"},
      {"Aへ飛ぶ,\r\n2:タイマー設定", "Aへ飛ぶ"}, {"Aへ飛ぶ;", "Aへ"},
      {"Aへ飛ぶ\r\n2:", "Aへ"},             {"Aへ飛ぶ", "Aへ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = Utf8ToSjis(c.text);
    EXPECT_EQ(SjisToUtf8(text.substr(0, WordTokenLength(form.Base(), text.c_str()))), c.first_token);
  }
  EXPECT_EQ(LeadingParticleLength(form.Base(), Utf8ToSjis("へ飛ぶ,タイマー設定").c_str()), 6u);
  EXPECT_EQ(LeadingParticleLength(form.Base(), Utf8ToSjis("へ飛ぶ;").c_str()), 2u);
}

TEST_F(SentenceWords, NeverSplitRegisteredNames) {
  const char* names[] = {"文字コードをEUCに変換", "ファイル名を切り出す", "エラーを無視", "ハンドルを閉じる",
                         "起動して終了まで待機", "ダイアログキャンセルの値", "母艦のパス", "タブ文字の個数"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Tokens(name), name);
  }
}

TEST_F(SentenceWords, LiteralsTakeTheLongestParticle) {
  struct Case { const char* after; std::size_t length; };
  const Case cases[] = {{"と言う", 2}, {"として作成", 6}, {"から", 4}, {"回", 2}, {"の時", 4}, {"以上の時", 8}, {"言う", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    EXPECT_EQ(LeadingParticleLength(form.Base(), Utf8ToSjis(c.after).c_str()), c.length);
  }
}
