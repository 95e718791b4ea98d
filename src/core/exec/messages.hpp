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

// Security policy and its confirmations (files family).
inline constexpr std::string_view kSecurityWarningCaption = "セキュリティの警告"_sj;
inline constexpr std::string_view kSecurityPolicyFileProtected = "このプログラムは、\"SECURITY.INI\"を、操作出来ません！"_sj;
inline constexpr std::string_view kSecurityChoices = "はい\r\nいいえ\r\n全てはい\r\n全ていいえ"_sj;
inline constexpr std::string_view kSecurityAnswerYes = "はい"_sj;
inline constexpr std::string_view kSecurityAnswerAllYes = "全てはい"_sj;
inline constexpr std::string_view kSecurityAnswerAllNo = "全ていいえ"_sj;
inline constexpr std::string_view kPolicyFileNotOpenable = "『SECURITY.INI』はセキュリティ設定用ファイルなので開けません。"_sj;
inline constexpr std::string_view kRenameToPolicyFile = "『SECURITY.INI』へのファイル名変更は禁止されています。"_sj;
inline constexpr std::string_view kConfirmWriteFile = "\"%s\"へ書き込みます。"_sj;
inline constexpr std::string_view kConfirmAppendFile = "ファイル\"%s\"へ文字列を追加します。"_sj;
inline constexpr std::string_view kConfirmDeleteFile = "ファイル\"%s\"を、削除します。"_sj;
inline constexpr std::string_view kConfirmDeleteFilePermanently = "ファイル\"%s\"を、完全に削除します。"_sj;
inline constexpr std::string_view kConfirmRenameFile = "ファイル名\"%s\"を、\r\n\"%s\"に、改名します。"_sj;
inline constexpr std::string_view kConfirmMoveFile = "\"%s\"を,\"%s\"へ移動しますか？"_sj;
inline constexpr std::string_view kConfirmCreateFolder = "\"%s\" にフォルダを作成します。"_sj;
inline constexpr std::string_view kConfirmSetAttributes = "\"%s\"のファイル属性変更をしますか？"_sj;
inline constexpr std::string_view kConfirmSaveEncrypted = "\"%s\"へ保存しますか？"_sj;
inline constexpr std::string_view kConfirmSaveContainer = "\"%s\"へ保存します。"_sj;
inline constexpr std::string_view kConfirmBackup = "\"%s\"へファイルをバックアップします。"_sj;
inline constexpr std::string_view kConfirmCompress = "\"%s\"へ圧縮します。"_sj;
inline constexpr std::string_view kConfirmExtract = "\"%s\"へ解凍します。"_sj;
inline constexpr std::string_view kConfirmSelfExtractor = "\"%s\"へ自己解凍書庫を作成します。"_sj;
inline constexpr std::string_view kConfirmSaveImage = "イメージを\"%s\"へ保存します。"_sj;
inline constexpr std::string_view kConfirmSaveRichEdit = "\"%s\"へファイル保存します。よろしいですか？"_sj;
inline constexpr std::string_view kConfirmSaveEditorSettings = "エディタの設定を、\"%s\"に書きこみます。"_sj;
inline constexpr std::string_view kConfirmCreateIni = "設定ファイル\"%s\"を作成します。"_sj;
inline constexpr std::string_view kConfirmWriteIni = "設定ファイル\"%s\"にある[%s]の\"%s\"に値を書き込みます。"_sj;
inline constexpr std::string_view kConfirmSaveFormPosition = "INIファイル\"%s\"にフォーム情報を保存します。"_sj;
inline constexpr std::string_view kConfirmOpenHandle = "ファイル\"%s\"を操作しようとしています。よろしいですか？"_sj;
inline constexpr std::string_view kConfirmWriteRegistry =
    "レジストリ\"%s\"の,\"%s\"に,\r\n\"%s\"が書き込まれます。よろしいですか？"_sj;
inline constexpr std::string_view kConfirmDeleteRegistryValue = "レジストリ\"%s\"の,\"%s\"の値が,削除されます。よろしいですか？"_sj;
inline constexpr std::string_view kConfirmDeleteRegistryKey = "レジストリ\"%s\"の,\"%s\"キーが,削除されます。よろしいですか？"_sj;
inline constexpr std::string_view kConfirmChangeAssociation =
    "既に関連付けされている拡張子\"%s\"を、\"%s\"へ関連付けを変更します。"_sj;
inline constexpr std::string_view kConfirmAssociate = "拡張子\"%s\"を、\"%s\"へ関連付けます。"_sj;
inline constexpr std::string_view kConfirmRemoveAssociation = "拡張子\"%s\"の関連付けを削除します。"_sj;
// Writes that the policy also guards here: a copy may overwrite files, a
// folder deletion removes a whole tree, a shortcut writes a link file.
inline constexpr std::string_view kConfirmCopyFile = "\"%s\"を,\"%s\"へコピーしますか？"_sj;
inline constexpr std::string_view kConfirmDeleteFolder = "フォルダ\"%s\"を、削除します。"_sj;
inline constexpr std::string_view kConfirmCreateShortcut = "\"%s\"へショートカットを作成します。"_sj;

// Files and folders.
inline constexpr std::string_view kFileAccessFailed = "ファイル\"%s\"の、読み込みか書き込みに、失敗しました。"_sj;
inline constexpr std::string_view kRenameFailed = "ファイル\"%s\"の、読み込みか書き込みに、失敗しました。ファイル名の変更"_sj;
inline constexpr std::string_view kFileCopyFailed = "ファイルのコピーに失敗しました。\r\nコピー元: %s\r\nコピー先: %s"_sj;
inline constexpr std::string_view kFileNotFound = "ファイル『%s』が見つかりません。"_sj;
inline constexpr std::string_view kArgumentMissing = "引数を指定してください。"_sj;
inline constexpr std::string_view kVariableNotFound = "変数\"%s\"が見つかりません。"_sj;
inline constexpr std::string_view kHandlePrefix = "ハンドル:"_sj;
inline constexpr std::string_view kBackupWildcardTarget = "コピー先フォルダの指定に、ワイルドカードは使えません。"_sj;
inline constexpr std::string_view kChangeFolderFailed = "\"%s\"で作業フォルダの変更に失敗。理由は、%s"_sj;
inline constexpr std::string_view kClipboardUnavailable = "クリップボードは、このシステムではまだ使えません。"_sj;
inline constexpr std::string_view kDriveMissing = "存在しない"_sj;
inline constexpr std::string_view kDriveRemovable = "リムーバブルディスク"_sj;
inline constexpr std::string_view kDriveFixed = "固定"_sj;
inline constexpr std::string_view kDriveRemote = "リモート"_sj;
inline constexpr std::string_view kDriveCdRom = "CD-ROM"_sj;
inline constexpr std::string_view kDriveRamDisk = "RAMディスク"_sj;
inline constexpr std::string_view kDriveUnknown = "判別不能"_sj;

}  // namespace sora::msg
