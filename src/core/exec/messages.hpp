// Every message text a script or its user can see, one named constant per format.
#pragma once

#include <string_view>

#include "base/sjis_literal.hpp"

namespace sora::msg {

// Formatted lines.
inline constexpr std::string_view kErrorLine = "[エラー] %s(%d行目): %s"_sj;
inline constexpr std::string_view kCautionLine = "[注　意] %s(%d行目): %s"_sj;

// Word table and registration.
inline constexpr std::string_view kReservedWord = "\"%s\"は予約語なので、登録できません。"_sj;
inline constexpr std::string_view kManagementNumberUsed = "%sは既に使われている管理番号%dが指定されてます。"_sj;
inline constexpr std::string_view kNotImplemented = "\"%s\"命令は、まだ実装されていません。"_sj;

// Start-up.
inline constexpr std::string_view kStartFileUnreadable = "起動ファイル「%s」が読込めません。"_sj;
inline constexpr std::string_view kProgramErrorCaption = "プログラムの実行エラー"_sj;
inline constexpr std::string_view kProgramFileBroken = "指定されたプログラムファイルは壊れています。"_sj;
inline constexpr std::string_view kResourceLoadFailed = "リソースファイルの取り込みに失敗しました。"_sj;
inline constexpr std::string_view kUnpackFailed = "ファイルの展開に失敗しました。"_sj;
inline constexpr std::string_view kSystemErrorPrefix = "システムエラー:"_sj;
inline constexpr std::string_view kSystemError = "システムエラーです。"_sj;
inline constexpr std::string_view kApplicationTitle = "そらもく"_sj;

// Source preparation.
inline constexpr std::string_view kUnclosedBrace = "{ }が対応していません。『%s』の近く"_sj;
inline constexpr std::string_view kUnclosedDoubleQuote = "「」または\"\"が対応していません。『%s』の近く"_sj;
inline constexpr std::string_view kUnclosedBackQuote = "『』または''''が対応していません。『%s』の近く"_sj;
inline constexpr std::string_view kUnclosedHereString = "@@%s...%sが対応していません。『%s』の近く"_sj;
inline constexpr std::string_view kLabelDefinitionFailed =
    "ラベル\"%s\"の定義に失敗しました。既に単語として使われています。"_sj;

// Run loop and control stack.
inline constexpr std::string_view kRunaway = "実行が無限ループしている可能性があるので終了します。"_sj;
inline constexpr std::string_view kIllegalOperation = "プログラムで不正な操作がありました。"_sj;
inline constexpr std::string_view kUndefinedConstruct = "\"CheckRunControl\"で未定義の構文があります。"_sj;
inline constexpr std::string_view kRunControlError = "実行制御でエラー。"_sj;
inline constexpr std::string_view kControlStackDepth = ".制御スタック："_sj;
inline constexpr std::string_view kUndefinedJumpLabel =
    "未定義のラベル\"%s\"にジャンプしようとしました。ラベルを定義してください。"_sj;

// Error handling.
inline constexpr std::string_view kErrorInErrorHandler = "エラー処理中にエラーがおきました。"_sj;

// Error dialog.
inline constexpr std::string_view kErrorDialogCaption = "実行中にエラーが発生しました。"_sj;

}  // namespace sora::msg
