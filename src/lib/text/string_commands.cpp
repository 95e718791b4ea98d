// Registration table of the string commands: measuring, cutting, replacing, padding, case, character classes, tags and binary data.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"文字数"_sj, "?の"_sj, CmdId::CharCount, nullptr},
    {"LEN"_sj, "?"_sj, CmdId::CharCount, nullptr},
    {"バイト数"_sj, "?の"_sj, CmdId::ByteCount, nullptr},
    {"LENB"_sj, "?"_sj, CmdId::ByteCount, nullptr},
    {"行数"_sj, "?の"_sj, CmdId::LineCount, nullptr},
    {"置換"_sj, "?の,?を,?に"_sj, CmdId::Replace, nullptr},
    {"単置換"_sj, "?で,?個目の,?を,?に"_sj, CmdId::ReplaceNth, nullptr},
    {"何文字目"_sj, "?の中で,?が"_sj, CmdId::CharPosition, nullptr},
    {"何バイト目"_sj, "?の中で,?が"_sj, CmdId::BytePosition, nullptr},
    {"POS"_sj, "?,?"_sj, CmdId::BytePosition, nullptr},
    {"リフレイン"_sj, "?を,?度"_sj, CmdId::RepeatText, nullptr},
    {"確保"_sj, "?に,?バイトを"_sj, CmdId::AllocateBuffer, nullptr},
    {"RIGHT"_sj, "?,?"_sj, CmdId::Right, nullptr},
    {"LEFT"_sj, "?,?"_sj, CmdId::Left, nullptr},
    {"MID"_sj, "?の中で,?から,?つ"_sj, CmdId::Mid, nullptr},
    {"切り出す"_sj, "?の中で,?から,?つ"_sj, CmdId::Mid, nullptr},
    {"MIDB"_sj, "?,?,?"_sj, CmdId::MidBytes, nullptr},
    {"文比較"_sj, "?と,?で"_sj, CmdId::CompareText, nullptr},
    {"出現回数"_sj, "?で,?の"_sj, CmdId::CountOccurrences, nullptr},
    {"区切る"_sj, "?を,?で"_sj, CmdId::Split, nullptr},
    {"段落を切り出す"_sj, "?から,?番目の"_sj, CmdId::CutParagraph, nullptr},
    {"行揃え"_sj, "?を,?バイトで"_sj, CmdId::WrapLines, nullptr},
    {"左端を切り取る"_sj, "?から,?文字"_sj, CmdId::CutLeftEnd, nullptr},
    {"右端を切り取る"_sj, "?から,?文字"_sj, CmdId::CutRightEnd, nullptr},
    {"切り取る"_sj, "?の,?までを"_sj, CmdId::CutUntil, nullptr},
    {"範囲を切り取る"_sj, "?の,?から,?までの"_sj, CmdId::CutRange, nullptr},
    {"判別して切り取る"_sj, "?の,?までを,?で"_sj, CmdId::CutUntilEscaped, nullptr},
    {"前後の空白削除"_sj, "?の"_sj, CmdId::Trim, nullptr},
    {"トリム"_sj, "?を"_sj, CmdId::Trim, nullptr},
    {"右端削除"_sj, "?から,?文字"_sj, CmdId::DropRight, nullptr},
    {"左端削除"_sj, "?から,?文字"_sj, CmdId::DropLeft, nullptr},
    {"送り仮名削除"_sj, "?から"_sj, CmdId::RemoveOkurigana, nullptr},
    {"通貨形式に変換"_sj, "?を"_sj, CmdId::FormatCurrency, nullptr},
    {"指定形式に変換"_sj, "?を,?の"_sj, CmdId::FormatWithPattern, nullptr},
    {"右寄せ"_sj, "?を,?桁で"_sj, CmdId::AlignRight, nullptr},
    {"ゼロで埋める"_sj, "?を,?桁の"_sj, CmdId::ZeroPad, nullptr},
    {"大文字変換"_sj, "?を"_sj, CmdId::ToUpper, nullptr},
    {"小文字変換"_sj, "?を"_sj, CmdId::ToLower, nullptr},
    {"大文字か"_sj, "?が"_sj, CmdId::IsUpper, nullptr},
    {"数字か"_sj, "?が"_sj, CmdId::IsDigit, nullptr},
    {"数列か"_sj, "?が"_sj, CmdId::IsNumber, nullptr},
    {"全角か"_sj, "?が"_sj, CmdId::IsFullWidth, nullptr},
    {"ひらがなか"_sj, "?が"_sj, CmdId::IsHiragana, nullptr},
    {"カタカナか"_sj, "?が"_sj, CmdId::IsKatakana, nullptr},
    {"文字"_sj, "?の"_sj, CmdId::CharFromCode, nullptr},
    {"CHR"_sj, "?"_sj, CmdId::CharFromCode, nullptr},
    {"キーコード"_sj, "?の"_sj, CmdId::CharCode, nullptr},
    {"ASC"_sj, "?"_sj, CmdId::CharCode, nullptr},
    {"タグ削除"_sj, "?から"_sj, CmdId::RemoveTags, nullptr},
    {"タグ切り出し"_sj, "?から,?の"_sj, CmdId::ExtractTag, nullptr},
    {"テーブルタグで囲む"_sj, "?を,?で"_sj, CmdId::WrapInTableTags, nullptr},
    {"URL展開"_sj, "?を,?で"_sj, CmdId::ExpandUrl, nullptr},
    {"バイナリ取得"_sj, "?の,?を,?形式で"_sj, CmdId::GetBinary, nullptr},
    {"バイナリ設定"_sj, "?を,?の,?に,?形式で"_sj, CmdId::SetBinary, nullptr},
};

}  // namespace

extern const CommandFamily kStringFamily;
const CommandFamily kStringFamily{"文字列"_sj, kRows};

}  // namespace sora
