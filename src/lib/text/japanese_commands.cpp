// Japanese text commands: full-width and half-width forms, kana, and the Japanese encodings.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "lib/text/jis_codes.hpp"
#include "lib/text/letter_case.hpp"
#include "lib/text/width_tables.hpp"

namespace sora {

namespace {

// The commands that map a text to another form of it.
template <std::string (*Convert)(std::string_view)>
void cmd_convert(TfrmSora& f) {
  SetTextResult(f, Convert(PopArg(f)));
}

// 文字コードをEUCに変換 and its siblings: the source encoding is guessed.
// An empty text leaves それ as it was, apart from its type tag.
template <int Target>
void cmd_to_kanji_code(TfrmSora& f) {
  const std::string text = PopArg(f);
  if (text.empty()) {
    if (THashNode* result = f.Base().ResultWord) result->TypeTag = "s";
    SetTag(f.LastType, "s");
    return;
  }
  SetTextResult(f, ConvertKanjiCode(text, DetectKanjiCode(text), Target));
}

int KanjiCodeOfName(std::string_view upper_name) {
  if (upper_name == "EUC") return kCodeEuc;
  if (upper_name == "JIS") return kCodeJis;
  return kCodeSjis;
}

void cmd_convert_kanji_code(TfrmSora& f) {
  const std::string to = ToUpperText(PopArg(f));
  const std::string from = ToUpperText(PopArg(f));
  std::string text = PopArg(f);
  if (from != to) text = ConvertKanjiCode(text, KanjiCodeOfName(from), KanjiCodeOfName(to));
  SetTextResult(f, std::move(text));
}

void cmd_utf8_to_sjis(TfrmSora& f) {
  const std::string argument = PopArg(f);
  std::string_view text = argument;
  // A byte-order mark is no character of the text.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii && !LooksLikeUtf8(text)) throw std::runtime_error(std::string(msg::kUtf8ConversionFailed));
  SetTextResult(f, Utf8ToSjis(text));
}

const CommandDef kRows[] = {
    {"半角変換"_sj, "?を"_sj, CmdId::ToHalfWidth, cmd_convert<ToHalfWidth>},
    {"英数半角変換"_sj, "?を"_sj, CmdId::AlnumToHalfWidth, cmd_convert<HalfWidthAlnum>},
    {"全角変換"_sj, "?を"_sj, CmdId::ToFullWidth, cmd_convert<ToFullWidth>},
    {"ひらがな変換"_sj, "?を"_sj, CmdId::ToHiragana, cmd_convert<ToHiragana>},
    {"カタカナ変換"_sj, "?を"_sj, CmdId::ToKatakana, cmd_convert<ToKatakana>},
    {"文字コードをEUCに変換"_sj, "?の"_sj, CmdId::ToEuc, cmd_to_kanji_code<kCodeEuc>},
    {"文字コードをJISに変換"_sj, "?の"_sj, CmdId::ToJis, cmd_to_kanji_code<kCodeJis>},
    {"文字コードをSJISに変換"_sj, "?の"_sj, CmdId::ToSjis, cmd_to_kanji_code<kCodeSjis>},
    {"文字コード変換"_sj, "?の,?から,?へ"_sj, CmdId::ConvertCharCode, cmd_convert_kanji_code},
    {"SJISからUTF8に変換"_sj, "?を"_sj, CmdId::SjisToUtf8, cmd_convert<SjisToUtf8>},
    {"UTF8からSJISに変換"_sj, "?を"_sj, CmdId::Utf8ToSjis, cmd_utf8_to_sjis},
};

}  // namespace

extern const CommandFamily kJapaneseFamily;
const CommandFamily kJapaneseFamily{"日本語変換"_sj, kRows};

}  // namespace sora
