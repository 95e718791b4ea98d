// Registration table of the Japanese-text commands: width, kana and character-code conversion.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"半角変換"_sj, "?を"_sj, CmdId::ToHalfWidth, nullptr},
    {"英数半角変換"_sj, "?を"_sj, CmdId::AlnumToHalfWidth, nullptr},
    {"全角変換"_sj, "?を"_sj, CmdId::ToFullWidth, nullptr},
    {"ひらがな変換"_sj, "?を"_sj, CmdId::ToHiragana, nullptr},
    {"カタカナ変換"_sj, "?を"_sj, CmdId::ToKatakana, nullptr},
    {"文字コードをEUCに変換"_sj, "?の"_sj, CmdId::ToEuc, nullptr},
    {"文字コードをJISに変換"_sj, "?の"_sj, CmdId::ToJis, nullptr},
    {"文字コードをSJISに変換"_sj, "?の"_sj, CmdId::ToSjis, nullptr},
    {"文字コード変換"_sj, "?の,?から,?へ"_sj, CmdId::ConvertCharCode, nullptr},
    {"SJISからUTF8に変換"_sj, "?を"_sj, CmdId::SjisToUtf8, nullptr},
    {"UTF8からSJISに変換"_sj, "?を"_sj, CmdId::Utf8ToSjis, nullptr},
};

}  // namespace

extern const CommandFamily kJapaneseFamily;
const CommandFamily kJapaneseFamily{"日本語変換"_sj, kRows};

}  // namespace sora
