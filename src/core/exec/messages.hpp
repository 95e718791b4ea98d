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

// Literals.
inline constexpr std::string_view kLiteralOpenDoubleQuote = "対応するカッコ \" または 」 がありません。"_sj;
inline constexpr std::string_view kLiteralOpenBackQuote = "対応するカッコ ` または 』 がありません。"_sj;
inline constexpr std::string_view kLiteralOpenHereString = "対応するカッコ%sがありません。"_sj;
inline constexpr std::string_view kStringNotClosed = "文字列\"%s\"の最後に」がありません。"_sj;

// Value lookup and expressions.
inline constexpr std::string_view kParenNotClosed = "\")\"が対応していません。"_sj;
inline constexpr std::string_view kUncreatedHash =
    "作成されていないハッシュ\"%s\"が、見つかりました。メモリが足りないか、バグの可能性があります。"_sj;
inline constexpr std::string_view kNoDirectValue = "部品\"%s\"から、直接値を得ることは出来ません。"_sj;
inline constexpr std::string_view kCallNeedsParens = "関数\"%s\"の呼び出しで、引数の()は、すぐ後ろに書いてください。"_sj;
inline constexpr std::string_view kOperatorMisplaced = "演算子「%s」の位置が不正。"_sj;
inline constexpr std::string_view kBadResult = "計算結果が不正"_sj;
inline constexpr std::string_view kExpressionError = "計算式に誤りがあります。"_sj;
inline constexpr std::string_view kDivisionByZero = "0で除算しました。"_sj;
inline constexpr std::string_view kIntegerOverflow = "整数の範囲を超えました。"_sj;

// Statements and binding.
inline constexpr std::string_view kBadSyntax = "\"%s\"は、文法が正しくないため、実行できません。"_sj;
inline constexpr std::string_view kAmpersandUse = "\"&\"は、文字列との連結に使います。"_sj;
inline constexpr std::string_view kOperatorUse = "\"%s\"は、計算式で使います。"_sj;
inline constexpr std::string_view kCannotRunVariable = "変数を実行することは出来ません。"_sj;
inline constexpr std::string_view kUndefinedVerb = "\"%s\"は未定義の命令です(TxT)。綴りミスか、命令の引数に注意！"_sj;
inline constexpr std::string_view kTooManyArguments = "\"%s\"命令の引数に誤りがあります。引数が多いです。\""_sj;
inline constexpr std::string_view kArgumentError = "\"%s\"命令の引数に誤りがあります。"_sj;
inline constexpr std::string_view kTooFewArguments = "\"の形式で指定してください。引数が少ないです。"_sj;
inline constexpr std::string_view kParticleMissing = "\"の形式で指定してください。\"%s\""_sj;
inline constexpr std::string_view kStackFull = "スタックが一杯になりました。ラベルなどに再帰呼び出しがないか確認！"_sj;
inline constexpr std::string_view kCommandFailed = "『%s』命令の実行中にエラー。"_sj;
inline constexpr std::string_view kReasonIs = "理由は、"_sj;
inline constexpr std::string_view kDllFailed = "DLLの命令\"%s\"実行中にエラー。"_sj;
inline constexpr std::string_view kPartNotFound = "部品\"%s\"が特定できません。"_sj;
inline constexpr std::string_view kPartsNotBuilt = "部品\"%s\"の項目\"%s\"は、まだ扱えません（部品の機能は、まだ実装されていません）。"_sj;

// Assignment and variables.
inline constexpr std::string_view kAssignmentTo = "への代入文"_sj;
inline constexpr std::string_view kAssignFormat = "『(変数名)は,(値)。』の書式で書いてください。"_sj;
inline constexpr std::string_view kNoDigitNames = "また、数字からはじまる変数名は定義できません。"_sj;
inline constexpr std::string_view kReadOnly = "\"%s\"は、読取専用です。"_sj;
inline constexpr std::string_view kReservedAssign = "\"%s\"は\"%s\"で予約語なので代入できません。"_sj;
inline constexpr std::string_view kSystemCommand = "システム命令"_sj;
inline constexpr std::string_view kCannotAssign = "代入出来ません。"_sj;
inline constexpr std::string_view kBadItemAssign =
    "部品への不正な代入(%s,%s)。『部品の、項目名は、値』の形式で指定してください。"_sj;
inline constexpr std::string_view kCannotAssignTo = "\"%s\"には代入できません！"_sj;
inline constexpr std::string_view kWordNotCreated = "部品\"%s\"は作成されていません(TxT)。綴りミスの可能性があります。"_sj;
inline constexpr std::string_view kPartExists = "部品\"%s\"は、既に存在するので、作成できません。"_sj;
inline constexpr std::string_view kCannotChange = "変更できません！"_sj;

// Conditionals and loops.
inline constexpr std::string_view kConditionEnd = "条件分岐の終端文字を認識できませんでした。"_sj;
inline constexpr std::string_view kConditionString = "条件分岐で文字列の取得に失敗。"_sj;
inline constexpr std::string_view kConditionParen = "条件分岐で括弧の取得に失敗。"_sj;
inline constexpr std::string_view kConditionTooLong = "もしの条件が長すぎます。"_sj;
inline constexpr std::string_view kNestedIfMark = "もしを多重構造にするときは、()で範囲を括ってください。"_sj;
inline constexpr std::string_view kNeedNumber = "\"%s\"には、数値を指定してください。"_sj;
inline constexpr std::string_view kNeedCounterVariable = "\"%s\"の実行回数カウンターには、変数を指定してください。"_sj;

// Labels, subroutines and local scopes.
inline constexpr std::string_view kNoSuchLabel = "ラベル\"%s\"はありません。"_sj;
inline constexpr std::string_view kNowhereToReturn = "戻るべき場所がありません。"_sj;
inline constexpr std::string_view kBlockEndMissing = "『ここまで』がないか、『ここから』と対応していません。"_sj;
inline constexpr std::string_view kBlockMismatch = "『ここから』と『ここまで』がうまく対応していません。"_sj;
inline constexpr std::string_view kSoreNotLocal = "変数『それ』はローカル変数として使えません。"_sj;
inline constexpr std::string_view kRunTextPath = "%sの%d行目のそらもく"_sj;
inline constexpr std::string_view kFileMissing = "ファイル\"%s\"が、ありません。"_sj;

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
