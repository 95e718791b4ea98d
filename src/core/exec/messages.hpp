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
// Two slots in this order: %s first, then %d for the management number that is already taken.
inline constexpr std::string_view kManagementNumberUsed = "%sは既に使われている管理番号%dが指定されてます。"_sj;
// %s is the command's name, such as RunningCommandName returns.
inline constexpr std::string_view kNotImplemented = "\"%s\"命令は、まだ実装されていません。"_sj;

// Start-up.
inline constexpr std::string_view kStartFileUnreadable = "起動ファイル「%s」が読込めません。"_sj;
// This text and every text after it down to kApplicationTitle has no format slot.
inline constexpr std::string_view kProgramErrorCaption = "プログラムの実行エラー"_sj;
inline constexpr std::string_view kProgramFileBroken = "指定されたプログラムファイルは壊れています。"_sj;
inline constexpr std::string_view kResourceLoadFailed = "リソースファイルの取り込みに失敗しました。"_sj;
inline constexpr std::string_view kUnpackFailed = "ファイルの展開に失敗しました。"_sj;
// Ends with a colon, so the reason text goes straight after it.
inline constexpr std::string_view kSystemErrorPrefix = "システムエラー:"_sj;
inline constexpr std::string_view kSystemError = "システムエラーです。"_sj;
inline constexpr std::string_view kApplicationTitle = "そらもく"_sj;

// Source preparation.
inline constexpr std::string_view kUnclosedBrace = "{ }が対応していません。『%s』の近く"_sj;
// Names both quote pairs, 「」 and plain double quotes. The single %s is the source text near the
// unclosed one.
inline constexpr std::string_view kUnclosedDoubleQuote = "「」または\"\"が対応していません。『%s』の近く"_sj;
// The four single quotes inside the literal are shown to the user exactly as written.
inline constexpr std::string_view kUnclosedBackQuote = "『』または''''が対応していません。『%s』の近く"_sj;
// The two %s on either side of the dots take the here-string's marks. The third %s takes the
// nearby source text.
inline constexpr std::string_view kUnclosedHereString = "@@%s...%sが対応していません。『%s』の近く"_sj;
// %s is the label's name; the text says the name is already in use as a word.
inline constexpr std::string_view kLabelDefinitionFailed =
    "ラベル\"%s\"の定義に失敗しました。既に単語として使われています。"_sj;

// Literals.
inline constexpr std::string_view kLiteralOpenDoubleQuote = "対応するカッコ \" または 」 がありません。"_sj;
inline constexpr std::string_view kLiteralOpenBackQuote = "対応するカッコ ` または 』 がありません。"_sj;
// %s is the closing mark that was looked for and not found.
inline constexpr std::string_view kLiteralOpenHereString = "対応するカッコ%sがありません。"_sj;
// %s is the string's own text, which lacks its closing 」.
inline constexpr std::string_view kStringNotClosed = "文字列\"%s\"の最後に」がありません。"_sj;

// Value lookup and expressions.
inline constexpr std::string_view kParenNotClosed = "\")\"が対応していません。"_sj;
// %s is the name of the hash that was found uncreated.
inline constexpr std::string_view kUncreatedHash =
    "作成されていないハッシュ\"%s\"が、見つかりました。メモリが足りないか、バグの可能性があります。"_sj;
// TfrmSora::PartValue and SetPartValue raise this when no part model is installed; %s is the
// part's name.
inline constexpr std::string_view kNoDirectValue = "部品\"%s\"から、直接値を得ることは出来ません。"_sj;
// %s is the function's name. The text asks for the argument parentheses to follow it directly.
inline constexpr std::string_view kCallNeedsParens = "関数\"%s\"の呼び出しで、引数の()は、すぐ後ろに書いてください。"_sj;
// %s is the misplaced operator's text.
inline constexpr std::string_view kOperatorMisplaced = "演算子「%s」の位置が不正。"_sj;
// This text and the three after it have no slots; they cover a bad result, a wrong expression,
// division by zero and integer overflow.
inline constexpr std::string_view kBadResult = "計算結果が不正"_sj;
inline constexpr std::string_view kExpressionError = "計算式に誤りがあります。"_sj;
inline constexpr std::string_view kDivisionByZero = "0で除算しました。"_sj;
inline constexpr std::string_view kIntegerOverflow = "整数の範囲を超えました。"_sj;

// Statements and binding.
inline constexpr std::string_view kBadSyntax = "\"%s\"は、文法が正しくないため、実行できません。"_sj;
// Fixed text with the & already written in; no slot.
inline constexpr std::string_view kAmpersandUse = "\"&\"は、文字列との連結に使います。"_sj;
// %s is the operator, which belongs in an expression.
inline constexpr std::string_view kOperatorUse = "\"%s\"は、計算式で使います。"_sj;
inline constexpr std::string_view kCannotRunVariable = "変数を実行することは出来ません。"_sj;
// %s is the undefined word; the "(TxT)" is part of the text.
inline constexpr std::string_view kUndefinedVerb = "\"%s\"は未定義の命令です(TxT)。綴りミスか、命令の引数に注意！"_sj;
// Ends with an opening double quote. kTooFewArguments and kParticleMissing each begin with a
// closing one, so joining either after this text closes the quote.
inline constexpr std::string_view kTooManyArguments = "\"%s\"命令の引数に誤りがあります。引数が多いです。\""_sj;
inline constexpr std::string_view kArgumentError = "\"%s\"命令の引数に誤りがあります。"_sj;
// No slot; begins with the closing double quote.
inline constexpr std::string_view kTooFewArguments = "\"の形式で指定してください。引数が少ないです。"_sj;
// Begins with a closing quote and has one %s, which is quoted again inside.
inline constexpr std::string_view kParticleMissing = "\"の形式で指定してください。\"%s\""_sj;
// No slot; the text tells the user to check labels for recursive calls.
inline constexpr std::string_view kStackFull = "スタックが一杯になりました。ラベルなどに再帰呼び出しがないか確認！"_sj;
// %s is the command's name, set in 『』 brackets.
inline constexpr std::string_view kCommandFailed = "『%s』命令の実行中にエラー。"_sj;
// A fragment meaning "the reason is", ending in 、 so that a reason can follow.
inline constexpr std::string_view kReasonIs = "理由は、"_sj;
// %s is the name of the DLL command that failed.
inline constexpr std::string_view kDllFailed = "DLLの命令\"%s\"実行中にエラー。"_sj;
// PopVariable raises this when no word is found and create is false; %s is the name after its back
// quotes are dropped.
inline constexpr std::string_view kPartNotFound = "部品\"%s\"が特定できません。"_sj;
// Two slots, the part and then the property, in the order TfrmSora::PartProperty and
// SetPartProperty pass them.
inline constexpr std::string_view kPartsNotBuilt = "部品\"%s\"の項目\"%s\"は、まだ扱えません（部品の機能は、まだ実装されていません）。"_sj;

// Assignment and variables.
inline constexpr std::string_view kAssignmentTo = "への代入文"_sj;
inline constexpr std::string_view kAssignFormat = "『(変数名)は,(値)。』の書式で書いてください。"_sj;
// Begins with また ("also"), so it reads as a second sentence after another message.
inline constexpr std::string_view kNoDigitNames = "また、数字からはじまる変数名は定義できません。"_sj;
// %s is the read-only word.
inline constexpr std::string_view kReadOnly = "\"%s\"は、読取専用です。"_sj;
// Two slots: the word, then the kind of word that reserves it.
inline constexpr std::string_view kReservedAssign = "\"%s\"は\"%s\"で予約語なので代入できません。"_sj;
inline constexpr std::string_view kSystemCommand = "システム命令"_sj;
inline constexpr std::string_view kCannotAssign = "代入出来ません。"_sj;
// Two %s shown together in parentheses, separated by a comma.
inline constexpr std::string_view kBadItemAssign =
    "部品への不正な代入(%s,%s)。『部品の、項目名は、値』の形式で指定してください。"_sj;
inline constexpr std::string_view kCannotAssignTo = "\"%s\"には代入できません！"_sj;
// %s is the word that was not created; "(TxT)" is literal text.
inline constexpr std::string_view kWordNotCreated = "部品\"%s\"は作成されていません(TxT)。綴りミスの可能性があります。"_sj;
// %s is the part that already exists.
inline constexpr std::string_view kPartExists = "部品\"%s\"は、既に存在するので、作成できません。"_sj;
inline constexpr std::string_view kCannotChange = "変更できません！"_sj;

// Conditionals and loops.
inline constexpr std::string_view kConditionEnd = "条件分岐の終端文字を認識できませんでした。"_sj;
inline constexpr std::string_view kConditionString = "条件分岐で文字列の取得に失敗。"_sj;
inline constexpr std::string_view kConditionParen = "条件分岐で括弧の取得に失敗。"_sj;
inline constexpr std::string_view kConditionTooLong = "もしの条件が長すぎます。"_sj;
inline constexpr std::string_view kNestedIfMark = "もしを多重構造にするときは、()で範囲を括ってください。"_sj;
// %s is what needed a number.
inline constexpr std::string_view kNeedNumber = "\"%s\"には、数値を指定してください。"_sj;
// %s is the command whose repeat counter must be a variable.
inline constexpr std::string_view kNeedCounterVariable = "\"%s\"の実行回数カウンターには、変数を指定してください。"_sj;

// Labels, subroutines and local scopes.
inline constexpr std::string_view kNoSuchLabel = "ラベル\"%s\"はありません。"_sj;
// This text and the three after it have no slots.
inline constexpr std::string_view kNowhereToReturn = "戻るべき場所がありません。"_sj;
inline constexpr std::string_view kBlockEndMissing = "『ここまで』がないか、『ここから』と対応していません。"_sj;
inline constexpr std::string_view kBlockMismatch = "『ここから』と『ここまで』がうまく対応していません。"_sj;
inline constexpr std::string_view kSoreNotLocal = "変数『それ』はローカル変数として使えません。"_sj;
// %s then %d, a name and a line number. For example, ("a.txt", 3) gives "a.txtの3行目のそらもく".
inline constexpr std::string_view kRunTextPath = "%sの%d行目のそらもく"_sj;
// %s is the missing file's name.
inline constexpr std::string_view kFileMissing = "ファイル\"%s\"が、ありません。"_sj;

// Run loop and control stack.
inline constexpr std::string_view kRunaway = "実行が無限ループしている可能性があるので終了します。"_sj;
inline constexpr std::string_view kIllegalOperation = "プログラムで不正な操作がありました。"_sj;
// The name CheckRunControl is written into the text itself.
inline constexpr std::string_view kUndefinedConstruct = "\"CheckRunControl\"で未定義の構文があります。"_sj;
inline constexpr std::string_view kRunControlError = "実行制御でエラー。"_sj;
// Begins with a period and ends with a colon, as a piece to join between other texts.
inline constexpr std::string_view kControlStackDepth = ".制御スタック："_sj;
// %s is the undefined label the jump aimed at.
inline constexpr std::string_view kUndefinedJumpLabel =
    "未定義のラベル\"%s\"にジャンプしようとしました。ラベルを定義してください。"_sj;

// Error handling.
inline constexpr std::string_view kErrorInErrorHandler = "エラー処理中にエラーがおきました。"_sj;

// Error dialog.
inline constexpr std::string_view kErrorDialogCaption = "実行中にエラーが発生しました。"_sj;
// The letter after & in each button text is the button's access key, so D, O and C here.
inline constexpr std::string_view kErrorDialogDebugButton = "デバッグする(&D)"_sj;
inline constexpr std::string_view kErrorDialogContinueButton = "実行を続ける(&O)"_sj;
inline constexpr std::string_view kErrorDialogQuitButton = "終了(&C)"_sj;

// Buttons of the desktop's dialogs.
inline constexpr std::string_view kOkButton = "&OK"_sj;

// Security policy and its confirmations (files family).
inline constexpr std::string_view kSecurityWarningCaption = "セキュリティの警告"_sj;
// The policy file's name, SECURITY.INI, is written into the text.
inline constexpr std::string_view kSecurityPolicyFileProtected = "このプログラムは、\"SECURITY.INI\"を、操作出来ません！"_sj;
// This answer and the three after it are the choices of a security confirmation; the last two
// answer "all".
inline constexpr std::string_view kSecurityAnswerYes = "はい"_sj;
inline constexpr std::string_view kSecurityAnswerNo = "いいえ"_sj;
inline constexpr std::string_view kSecurityAnswerAllYes = "全てはい"_sj;
inline constexpr std::string_view kSecurityAnswerAllNo = "全ていいえ"_sj;
// This text and the next have no slot; both name SECURITY.INI themselves.
inline constexpr std::string_view kPolicyFileNotOpenable = "『SECURITY.INI』はセキュリティ設定用ファイルなので開けません。"_sj;
inline constexpr std::string_view kRenameToPolicyFile = "『SECURITY.INI』へのファイル名変更は禁止されています。"_sj;
// %s is the file to be written.
inline constexpr std::string_view kConfirmWriteFile = "\"%s\"へ書き込みます。"_sj;
// %s is the file that text is added to.
inline constexpr std::string_view kConfirmAppendFile = "ファイル\"%s\"へ文字列を追加します。"_sj;
inline constexpr std::string_view kConfirmDeleteFile = "ファイル\"%s\"を、削除します。"_sj;
inline constexpr std::string_view kConfirmDeleteFilePermanently = "ファイル\"%s\"を、完全に削除します。"_sj;
// The \r\n puts the two names on separate lines, the current name first and the new name second.
inline constexpr std::string_view kConfirmRenameFile = "ファイル名\"%s\"を、\r\n\"%s\"に、改名します。"_sj;
// Two %s: the source, then the destination it moves to.
inline constexpr std::string_view kConfirmMoveFile = "\"%s\"を,\"%s\"へ移動しますか？"_sj;
// %s is where the folder is made.
inline constexpr std::string_view kConfirmCreateFolder = "\"%s\" にフォルダを作成します。"_sj;
// %s is the file whose attributes change.
inline constexpr std::string_view kConfirmSetAttributes = "\"%s\"のファイル属性変更をしますか？"_sj;
inline constexpr std::string_view kConfirmSaveEncrypted = "\"%s\"へ保存しますか？"_sj;
inline constexpr std::string_view kConfirmSaveContainer = "\"%s\"へ保存します。"_sj;
// %s is the backup's destination.
inline constexpr std::string_view kConfirmBackup = "\"%s\"へファイルをバックアップします。"_sj;
inline constexpr std::string_view kConfirmCompress = "\"%s\"へ圧縮します。"_sj;
inline constexpr std::string_view kConfirmExtract = "\"%s\"へ解凍します。"_sj;
// %s is the self-extracting archive to be made.
inline constexpr std::string_view kConfirmSelfExtractor = "\"%s\"へ自己解凍書庫を作成します。"_sj;
inline constexpr std::string_view kConfirmSaveImage = "イメージを\"%s\"へ保存します。"_sj;
inline constexpr std::string_view kConfirmSaveRichEdit = "\"%s\"へファイル保存します。よろしいですか？"_sj;
inline constexpr std::string_view kConfirmSaveEditorSettings = "エディタの設定を、\"%s\"に書きこみます。"_sj;
inline constexpr std::string_view kConfirmCreateIni = "設定ファイル\"%s\"を作成します。"_sj;
// Three slots in order: the file, the section (shown in brackets), then the key.
inline constexpr std::string_view kConfirmWriteIni = "設定ファイル\"%s\"にある[%s]の\"%s\"に値を書き込みます。"_sj;
inline constexpr std::string_view kConfirmSaveFormPosition = "INIファイル\"%s\"にフォーム情報を保存します。"_sj;
inline constexpr std::string_view kConfirmOpenHandle = "ファイル\"%s\"を操作しようとしています。よろしいですか？"_sj;
// Three slots: the key path, the value name, then the data, which goes on its own line after the
// \r\n.
inline constexpr std::string_view kConfirmWriteRegistry =
    "レジストリ\"%s\"の,\"%s\"に,\r\n\"%s\"が書き込まれます。よろしいですか？"_sj;
// Two %s: the key path, then the value name.
inline constexpr std::string_view kConfirmDeleteRegistryValue = "レジストリ\"%s\"の,\"%s\"の値が,削除されます。よろしいですか？"_sj;
// Two %s: the key path, then the key to delete.
inline constexpr std::string_view kConfirmDeleteRegistryKey = "レジストリ\"%s\"の,\"%s\"キーが,削除されます。よろしいですか？"_sj;
inline constexpr std::string_view kConfirmChangeAssociation =
    "既に関連付けされている拡張子\"%s\"を、\"%s\"へ関連付けを変更します。"_sj;
// Two %s: the extension, then what it is associated with.
inline constexpr std::string_view kConfirmAssociate = "拡張子\"%s\"を、\"%s\"へ関連付けます。"_sj;
// %s is the extension.
inline constexpr std::string_view kConfirmRemoveAssociation = "拡張子\"%s\"の関連付けを削除します。"_sj;
// Writes that the policy also guards here: a copy may overwrite files, a
// folder deletion removes a whole tree, a shortcut writes a link file.
inline constexpr std::string_view kConfirmCopyFile = "\"%s\"を,\"%s\"へコピーしますか？"_sj;
// %s is the folder; the whole tree under it goes.
inline constexpr std::string_view kConfirmDeleteFolder = "フォルダ\"%s\"を、削除します。"_sj;
inline constexpr std::string_view kConfirmCreateShortcut = "\"%s\"へショートカットを作成します。"_sj;
// Starting another program may do anything a script may not.
inline constexpr std::string_view kConfirmLaunch = "\"%s\"を起動します。"_sj;

// Files and folders.
inline constexpr std::string_view kFileAccessFailed = "ファイル\"%s\"の、読み込みか書き込みに、失敗しました。"_sj;
inline constexpr std::string_view kFileNotRegular = "\"%s\"は通常のファイルではないので読めません。"_sj;
// Same text as kFileAccessFailed, with ファイル名の変更 ("renaming") added at the end.
inline constexpr std::string_view kRenameFailed = "ファイル\"%s\"の、読み込みか書き込みに、失敗しました。ファイル名の変更"_sj;
// \r\n puts the source and the destination on lines of their own, source first.
inline constexpr std::string_view kFileCopyFailed = "ファイルのコピーに失敗しました。\r\nコピー元: %s\r\nコピー先: %s"_sj;
inline constexpr std::string_view kFileNotFound = "ファイル『%s』が見つかりません。"_sj;
inline constexpr std::string_view kArgumentMissing = "引数を指定してください。"_sj;
inline constexpr std::string_view kVariableNotFound = "変数\"%s\"が見つかりません。"_sj;
inline constexpr std::string_view kHandlePrefix = "ハンドル:"_sj;
inline constexpr std::string_view kBackupSearching = "バックアップすべきファイルを検索しています。"_sj;
// Slot widths are fixed. For example, (5, 120, "a.txt") gives "  5/120 : a.txt"; numbers shorter
// than three digits are padded with spaces.
inline constexpr std::string_view kBackupProgress = "%3d/%3d : %s"_sj;
inline constexpr std::string_view kBackupWildcardTarget = "コピー先フォルダの指定に、ワイルドカードは使えません。"_sj;
// Two %s: the folder, then the reason text.
inline constexpr std::string_view kChangeFolderFailed = "\"%s\"で作業フォルダの変更に失敗。理由は、%s"_sj;
// This text and the five after it are drive kind names with no slots.
inline constexpr std::string_view kDriveMissing = "存在しない"_sj;
inline constexpr std::string_view kDriveRemovable = "リムーバブルディスク"_sj;
inline constexpr std::string_view kDriveFixed = "固定"_sj;
inline constexpr std::string_view kDriveRemote = "リモート"_sj;
inline constexpr std::string_view kDriveCdRom = "CD-ROM"_sj;
inline constexpr std::string_view kDriveRamDisk = "RAMディスク"_sj;

// Dates, times and numbers; encodings, digests and encryption (data family).
inline constexpr std::string_view kWeekdayArgument = "\"%s\"命令の引数に誤りがあります。：年月日の取得に失敗"_sj;
inline constexpr std::string_view kInvalidDateTime = "日時の指定が不正です。"_sj;
inline constexpr std::string_view kNotConvertibleToDate = "日付に変換出来ません。"_sj;
// %s is the text that is not a valid date and time.
inline constexpr std::string_view kNotDateTimeText = "\"%s\"は正しい日付と時刻ではありません。"_sj;
// This text and the next two have no slots.
inline constexpr std::string_view kFloatInvalid = "浮動小数点演算が不正です。"_sj;
inline constexpr std::string_view kFloatDivisionByZero = "浮動小数点数を0で除算しました。"_sj;
inline constexpr std::string_view kFloatOverflow = "浮動小数点演算でオーバーフローしました。"_sj;
// %s names the service, set in 『』.
inline constexpr std::string_view kCipherServiceFailed = "『%s』でエラー。"_sj;
inline constexpr std::string_view kScrambleFailed = "\"%s\"で、暗号化に失敗"_sj;

// String commands and Japanese text conversion (strings family).
inline constexpr std::string_view kEscapeCharArgument =
    "\"%s\"命令の引数に誤りがあります。判別文字は \\などの半角１文字で指定。"_sj;
// %s is the command, whose first argument has to be a variable.
inline constexpr std::string_view kFirstArgumentNotVariable =
    "\"%s\"命令の引数に誤りがあります。１番目の引数は、変数である必要があります。"_sj;
// Ends with an ASCII period where most texts end with 。.
inline constexpr std::string_view kUtf8ConversionFailed = "UTF8の文字列変換に失敗しました."_sj;

// Standard dialogs and their terminal form (dialogs family).
inline constexpr std::string_view kDialogUnavailable = "このダイアログは、この環境では表示できません。"_sj;
// Ends with a double quote, like kTooManyArguments.
inline constexpr std::string_view kTooManyCoordinates = "座標の指定エラー。引数が多すぎます。\""_sj;
// This text and the next are the default prompts for text and password input.
inline constexpr std::string_view kAskTextDefaultPrompt = "文字列の入力"_sj;
inline constexpr std::string_view kAskPasswordDefaultPrompt = "パスワードの入力"_sj;
inline constexpr std::string_view kItemKeyTitle = "項目"_sj;
inline constexpr std::string_view kItemValueTitle = "値"_sj;
// A filter in description|pattern form, one pair for all files.
inline constexpr std::string_view kDefaultItemFileFilter = "全てのファイル(*.*)|*.*"_sj;
// Three %s: a format name, then the extension twice. For example, ("TXT", "txt", "txt") gives "TXT
// 形式(*.txt)|*.txt|全て(*.*)|*.*".
inline constexpr std::string_view kExtensionFileFilter = "%s 形式(*.%s)|*.%s|全て(*.*)|*.*"_sj;
// This text and the next two are the style words that make up the middle field of
// kTerminalFontPrompt's form.
inline constexpr std::string_view kFontStyleBold = "太字"_sj;
inline constexpr std::string_view kFontStyleItalic = "傾斜"_sj;
inline constexpr std::string_view kFontStyleUnderline = "下線"_sj;
inline constexpr std::string_view kProgressCaption = "進行度表示"_sj;
// This answer and the next two are the texts for the yes, no and cancel answers.
inline constexpr std::string_view kAnswerYes = "はい"_sj;
inline constexpr std::string_view kAnswerNo = "いいえ"_sj;
inline constexpr std::string_view kAnswerCancel = "キャンセル"_sj;
// Lists the accepted answers: はい/いいえ, y/n or 1/0.
inline constexpr std::string_view kTerminalYesNoHint = "（はい/いいえ、y/n、1/0 で答えてください）"_sj;
// Adds cancel to kTerminalYesNoHint's answers, as キャンセル, c or 2.
inline constexpr std::string_view kTerminalYesNoCancelHint =
    "（はい/いいえ/キャンセル、y/n/c、1/0/2 で答えてください）"_sj;
inline constexpr std::string_view kTerminalBadAnswer = "答えが読み取れません。もう一度入力してください。"_sj;
// %s is the value that an empty line keeps.
inline constexpr std::string_view kTerminalEmptyLineKeeps = "（空行で「%s」）"_sj;
// The variant with no slot, which does not show the kept value.
inline constexpr std::string_view kTerminalEmptyLineKeepsHidden = "（空行で初期値のまま）"_sj;
// Indented by two spaces. For example, (3, "赤") gives "  3: 赤".
inline constexpr std::string_view kTerminalNumberedItem = "  %d: %s"_sj;
inline constexpr std::string_view kTerminalChoiceEditHint = "（番号で選ぶか、文字列を入力してください）"_sj;
inline constexpr std::string_view kTerminalChoicePickHint = "（番号か項目の文字列で選んでください）"_sj;
inline constexpr std::string_view kTerminalButtonHint = "（番号かボタンの文字列で選んでください）"_sj;
// The memo is read until end of input (Ctrl+D); empty input cancels.
inline constexpr std::string_view kTerminalMemoHint = "（メモの内容を入力の終わり(Ctrl+D)まで読み取ります。何も入力しないとキャンセル）"_sj;
inline constexpr std::string_view kTerminalItemsHint =
    "（「項目=値」の行で値を変えられます。入力の終わり(Ctrl+D)で決定、何も入力しないとキャンセル）"_sj;
// Two %s shown as [key=value].
inline constexpr std::string_view kTerminalItemsHeader = "[%s=%s]"_sj;
// %s is the list of choices.
inline constexpr std::string_view kTerminalPickChoices = "    （選択肢: %s）"_sj;
// %s is the printer's name.
inline constexpr std::string_view kTerminalPrinterPrompt = "プリンタの設定: プリンタ\"%s\"に印刷します。"_sj;
inline constexpr std::string_view kTerminalPrinterPapers = "  用紙: %s"_sj;
// Shows the form 用紙|向き|部数 with the example A5|横|2. Here 横 is kLandscape's text, and c cancels.
inline constexpr std::string_view kTerminalPrinterHint =
    "（「用紙|向き|部数」の形で変えられます。例: A5|横|2。空行か入力の終わりでそのまま、c でキャンセル）"_sj;
// Accepts a decimal colour value or #RRGGBB; an empty line cancels.
inline constexpr std::string_view kTerminalColorPrompt =
    "色選択: この端末では色の値を文字で入力します（10進数の色の値か #RRGGBB、空行でキャンセル）"_sj;
// The form is 書体|styles|サイズ, where the styles field combines the words in kFontStyleBold,
// kFontStyleItalic and kFontStyleUnderline.
inline constexpr std::string_view kTerminalFontPrompt =
    "フォント選択: この端末ではフォントを文字で入力します（「書体|太字傾斜下線|サイズ」の形、空行でキャンセル）"_sj;
// %s is the filter text, shown in parentheses.
inline constexpr std::string_view kTerminalOpenFilePrompt =
    "読込ファイル選択: この端末ではファイル名を文字で入力します（%s、空行でキャンセル）"_sj;
inline constexpr std::string_view kTerminalSaveFilePrompt =
    "書込ファイル選択: この端末ではファイル名を文字で入力します（%s、空行でキャンセル）"_sj;
inline constexpr std::string_view kTerminalFolderPrompt =
    "フォルダ選択: この端末ではフォルダ名を文字で入力します（空行でキャンセル）"_sj;
// %s is the existing file.
inline constexpr std::string_view kTerminalOverwrite = "\"%s\"は既にあります。上書きしますか？"_sj;
inline constexpr std::string_view kTerminalNoSuchFile = "ファイル\"%s\"がありません。"_sj;
inline constexpr std::string_view kTerminalNoSuchFolder = "フォルダ\"%s\"がありません。"_sj;
// Two %s: the path, then the folder that it has to be inside.
inline constexpr std::string_view kTerminalOutsideFolder = "\"%s\"は、\"%s\"の中にありません。"_sj;

// Tables, arrays, wildcards and regular expressions (tables family).
inline constexpr std::string_view kListIndexOutOfBounds = "リストのインデックスが範囲を超えています (%d)。"_sj;
inline constexpr std::string_view kCsvParseError = "CSVデータベースの解析エラー。"_sj;
inline constexpr std::string_view kCsvBadOperator = "演算子の指定エラー。"_sj;
inline constexpr std::string_view kCsvFieldNotFound = "フィールド名\"%s\"が見つかりません。"_sj;
inline constexpr std::string_view kColumnMustBeNonNegative = "列の指定は、0以上を指定する必要があります。"_sj;
// Only \t and \n are allowed inside a wildcard class; the doubled backslashes show single ones.
inline constexpr std::string_view kWildcardEscapeInClass =
    "ワイルドカードの[ ]中で\\記号を使うときは、\\t,\\nしか許されていません。"_sj;
inline constexpr std::string_view kWildcardAfterRun = "ワイルドカード[*...]に続けてワイルドカードを書くことは出来ません。"_sj;
inline constexpr std::string_view kMatchFailed = "マッチでエラー。"_sj;
// %s is the command; the library Bregexp.dll is named in the text.
inline constexpr std::string_view kRegexFailed = "\"%s\"で、Bregexp.dllのエラー。"_sj;
// The regular-expression engine's own messages, in its own words.
inline constexpr std::string_view kRegexNotTerminated = "Search pattern not terminated";
inline constexpr std::string_view kRegexReplacementNotTerminated = "Substitution replacement not terminated";
inline constexpr std::string_view kRegexNotSubstitution = "Substitution expression (s/.../.../) expected";
inline constexpr std::string_view kRegexNotTranslation = "Translation expression (tr/.../.../) expected";
inline constexpr std::string_view kRegexTranslationNotTerminated = "Transliteration replacement not terminated";
// %s follows a slash. For example, "x" gives Unknown regexp modifier "/x".
inline constexpr std::string_view kRegexUnknownModifier = "Unknown regexp modifier \"/%s\"";
// %s is the bad range text.
inline constexpr std::string_view kRegexBadRange = "Invalid range \"%s\" in transliteration operator";

// Packed containers, packed programs and starting programs (packed family).
inline constexpr std::string_view kContainerBadFormat = "\"%s\"は、TFileMixHeaderでは形式が違うため読めません。"_sj;
inline constexpr std::string_view kContainerOpenFailed = "合成ファイル\"%s\"を開けません。"_sj;
inline constexpr std::string_view kContainerCopyFailed = "一時フォルダ\"%s\"に合成ファイルの複製を作れません。"_sj;
// Two %s: the packed file, then the entry inside it.
inline constexpr std::string_view kPackedEntryUnreadable = "合成ファイル\"%s\"から\"%s\"を読めません。"_sj;
inline constexpr std::string_view kPackedExtractFailed = "実行ファイルに梱包されている\"%s\"の展開に失敗しました。"_sj;
// Two %s: the file, then a reason appended after the sentence.
inline constexpr std::string_view kPackFailed = "ファイル\"%s\"の合成に失敗しました。%s"_sj;
// The limit of 65535 files is written into the text.
inline constexpr std::string_view kPackTooManyFiles = "ファイルが65535個を超えています。"_sj;
inline constexpr std::string_view kPackUnreadable = "\"%s\"が読めません。"_sj;
// %s is the flag text; the text states the range 0 to 255.
inline constexpr std::string_view kPackBadFlag = "フラグ\"%s\"は0から255の数で指定します。"_sj;
inline constexpr std::string_view kPackCannotWrite = "\"%s\"へ書き込めません。"_sj;
// The 4GB limit is written into the text.
inline constexpr std::string_view kPackTooLarge = "合成ファイルが4GBを超えます。"_sj;
inline constexpr std::string_view kExecutableSourceMissing = "ファイル\"%s\"がありません。"_sj;
// Two %s: the executable, then a reason.
inline constexpr std::string_view kBuildFailed = "実行ファイル\"%s\"の作成に失敗しました。%s"_sj;
inline constexpr std::string_view kBuildTemplateUnreadable = "ひな形の実行ファイル\"%s\"が読めません。"_sj;
inline constexpr std::string_view kLaunchFailed = "\"%s\"を起動できませんでした。"_sj;

// Registry, INI files and XML (ini_xml family).
inline constexpr std::string_view kRegistryNotOpen = "レジストリが開かれていません。"_sj;
// %s is what could not be deleted.
inline constexpr std::string_view kCannotDelete = "\"%s\"が削除できません。"_sj;
inline constexpr std::string_view kRegistryValueMissing = "レジストリの値\"%s\"がありません。"_sj;
inline constexpr std::string_view kRegistryWrongKind = "レジストリの値\"%s\"のデータの種類が違います。"_sj;
inline constexpr std::string_view kRegistryFileFailed = "レジストリのファイル\"%s\"の、読み込みか書き込みに、失敗しました。"_sj;
// %s then %d: the registry file and the line number that could not be read.
inline constexpr std::string_view kRegistryFileBroken = "レジストリのファイル\"%s\"の%d行目が読めません。"_sj;
// Begins with a colon, so it follows another text.
inline constexpr std::string_view kApplicationMissing = ":\"%s\"が存在しません。"_sj;
// %s stands before the sentence, with no space.
inline constexpr std::string_view kIniNotOpen = "\"%s\"予めINIファイルを開いておく必要があります。"_sj;
// Three %s in order: the file, the key, then the section, so the key comes before the section.
inline constexpr std::string_view kIniWriteFailed = "INIファイル書き込みに失敗。ファイル名=%s キー名=%s セクション=%s"_sj;
// %s is the command that needs the main window.
inline constexpr std::string_view kNoMainWindow = "\"%s\"命令は、母艦のウィンドウがないこの環境では使えません。"_sj;
inline constexpr std::string_view kXmlNotShiftJis = "Shift_JIS以外の文字は処理できません。"_sj;
inline constexpr std::string_view kXmlBadAttribute = "アトリビュートの読み込みで,不正な文字列\"%s\"があります。"_sj;
inline constexpr std::string_view kXmlAttributeNotClosed = "アトリビュート \"%s\"の値が\"で終わっていません。"_sj;
// %s is the tag, shown inside angle brackets.
inline constexpr std::string_view kXmlTagMismatch = "タグが対応していません。<%s>"_sj;
// %d is the depth limit that the text states.
inline constexpr std::string_view kXmlTooDeep = "XMLの階層が深すぎます。%d階層までにしてください。"_sj;

// Archives: compressing, extracting and the archive back-ends (archive family).
// The library-missing format takes the description text and the library name.
inline constexpr std::string_view kArchiveArgumentError = "引数に誤りがあります。"_sj;
// Two %s: the command line, then the options.
inline constexpr std::string_view kArchiveCompressFailed = "ファイル圧縮のエラー。コマンドライン=\"%s\"。オプション=\"%s\"。"_sj;
// Three %s: the destination first, then the source, then the options.
inline constexpr std::string_view kArchiveExtractFailed = "解凍のエラー。解凍先\"%s\"、解凍元\"%s\"。オプション=\"%s\"。"_sj;
inline constexpr std::string_view kArchiveUnknownType = "書庫の形式を判別できません。"_sj;
inline constexpr std::string_view kArchiveUnidentifiedType = "書庫の形式を特定できませんでした。"_sj;
inline constexpr std::string_view kArchiveLibraryMissing = "%s を扱うには %s が 必要です。"_sj;
// No slot; the two library names are written into the text.
inline constexpr std::string_view kArchiveYz1LibraryMissing = "Yz1 形式書庫を扱うには YYZ32.DLL か YZ1.DLL が必要です。"_sj;
inline constexpr std::string_view kArchivePackUnsupported = "この形式では書庫ファイルの作成をサポートしておりません。"_sj;
// This text and the five after it are format descriptions with no slots.
inline constexpr std::string_view kArchiveDescriptionCab = "CAB 形式書庫"_sj;
inline constexpr std::string_view kArchiveDescriptionArj = "ARJ 形式書庫"_sj;
inline constexpr std::string_view kArchiveDescriptionTar = "tar/tgz/taz/bz2 形式書庫"_sj;
inline constexpr std::string_view kArchiveDescriptionRar = "RAR 形式書庫"_sj;
inline constexpr std::string_view kArchiveDescriptionBga = "BGA 形式書庫"_sj;
inline constexpr std::string_view kArchiveDescription7z = "7z 形式書庫"_sj;
// Messages of this system's own archive layer (libarchive underneath).
inline constexpr std::string_view kArchiveUnreadable = "書庫\"%s\"を読めません。(%s)"_sj;
inline constexpr std::string_view kArchiveWriteFailed = "書庫\"%s\"を書けません。(%s)"_sj;
inline constexpr std::string_view kArchiveSourceUnreadable = "ファイル\"%s\"を読めません。"_sj;
inline constexpr std::string_view kArchiveMemberWriteFailed = "\"%s\"を書き出せません。"_sj;
// %s follows the colon and lists the files that were not written.
inline constexpr std::string_view kArchiveMembersRefused = "解凍先の外を指すため書き出さなかったファイルがあります:%s"_sj;
// Self-extracting archives: making one, and the program extracting itself.
inline constexpr std::string_view kSelfExtractorUnavailable = "この環境では自己解凍書庫を作成できません。"_sj;
// %s stands where the program's name goes in the usage line.
inline constexpr std::string_view kSelfExtractorUsage = "使い方: %s [解凍先フォルダ]"_sj;
inline constexpr std::string_view kSelfExtractorChooseFolder = "解凍先のフォルダを選んでください。"_sj;
inline constexpr std::string_view kSelfExtractorFailed = "\"%s\"への解凍に失敗しました。"_sj;
inline constexpr std::string_view kSelfExtractorDone = "\"%s\"へ解凍しました。"_sj;

// Functions of shared libraries declared by scripts (DLL family).
inline constexpr std::string_view kDllNotFound = "DLL\"%s\"が見つかりません。"_sj;
// Two %s: the DLL, then the function.
inline constexpr std::string_view kDllFunctionNotFound = "DLL\"%s\"の関数\"%s\"が見つかりません。"_sj;
// %s is the imported command.
inline constexpr std::string_view kDllBadDefinition = "DLLからインポートした命令\"%s\"の定義が間違っています。"_sj;
inline constexpr std::string_view kDllCallFailed = "外部DLLの関数\"%s\"の呼び出しに失敗しました。"_sj;
// HTTP, FTP, mail and network information (net family).
inline constexpr std::string_view kHttpDownloadLabel = "\"%s\" よりHTTPデータ取得中"_sj;
inline constexpr std::string_view kHttpDownloadFailed = "\"%s\"からのダウンロードに失敗"_sj;
inline constexpr std::string_view kHttpPostLabel = "\"%s\"へデータをHTTPポスト中"_sj;
// %s is the reason the certificate could not be verified.
inline constexpr std::string_view kCertificateUnverified = "サーバーの証明書を検証できませんでした。%s"_sj;
// No _sj suffix; a plain ASCII text.
inline constexpr std::string_view kHostNotResolved = "(N/A)";
inline constexpr std::string_view kFtpNotConnected = "FTPで接続が確立されていません。"_sj;
// %s is the FTP error's reason.
inline constexpr std::string_view kFtpError = "FTPのエラー。%s"_sj;
inline constexpr std::string_view kFtpConnectFailed = "接続に失敗。"_sj;
// Each FTP label and failure from here on takes one %s for the file or folder, except
// kFtpParentLabel and kFtpParentFailed.
inline constexpr std::string_view kFtpUploadLabel = "%sをアップロード中"_sj;
inline constexpr std::string_view kFtpUploadFailed = "\"%s\"へのFTPアップロードに失敗"_sj;
inline constexpr std::string_view kFtpDownloadLabel = "%sをダウンロード中"_sj;
inline constexpr std::string_view kFtpDownloadFailed = "\"%s\"へのFTPダウンロードに失敗"_sj;
inline constexpr std::string_view kFtpRenameLabel = "%sをファイル名変更中"_sj;
inline constexpr std::string_view kFtpRenameFailed = "\"%s\"へのFTPファイル名変更に失敗"_sj;
inline constexpr std::string_view kFtpChangeFolderLabel = "%s へFTPフォルダ変更"_sj;
inline constexpr std::string_view kFtpChangeFolderFailed = "\"%s\"へのFTPフォルダ変更に失敗"_sj;
inline constexpr std::string_view kFtpParentLabel = "FTP親ディレクトリに移動"_sj;
inline constexpr std::string_view kFtpParentFailed = "FTP親ディレクトリに移動に失敗"_sj;
inline constexpr std::string_view kFtpMakeFolderLabel = "%s へFTPフォルダ作成"_sj;
// Two %s: the folder, then a reason.
inline constexpr std::string_view kFtpMakeFolderFailed = "\"%s\"へのFTPフォルダ作成に失敗。%s"_sj;
inline constexpr std::string_view kFtpDeleteFileLabel = "%s のFTPファイル削除"_sj;
inline constexpr std::string_view kFtpDeleteFileFailed = "\"%s\"のFTPファイル削除に失敗"_sj;
inline constexpr std::string_view kFtpRemoveFolderLabel = "%s へFTPフォルダ削除"_sj;
inline constexpr std::string_view kFtpRemoveFolderFailed = "\"%s\"へのFTPフォルダ削除に失敗"_sj;
inline constexpr std::string_view kFtpChmodLabel = "%s のFTPファイル属性変更"_sj;
inline constexpr std::string_view kFtpChmodFailed = "\"%s\" のFTPファイル属性変更に失敗"_sj;
inline constexpr std::string_view kFtpInfoLabel = "\"%s\" の情報を取得中"_sj;
inline constexpr std::string_view kFtpListFilesLabel = "\"%s\" のファイル一覧を取得中"_sj;
inline constexpr std::string_view kFtpListFoldersLabel = "\"%s\" のディレクトリ一覧を取得中"_sj;
// Ends with an ASCII period.
inline constexpr std::string_view kFtpUploadingFile = "\"%s\"をアップ中."_sj;

// %s is the reason for the send error.
inline constexpr std::string_view kMailSendError = "メールの送信エラー。%s"_sj;
inline constexpr std::string_view kMailNoHost = "ホスト名が未設定です。"_sj;
inline constexpr std::string_view kMailNoRecipient = "送信先が未設定です。"_sj;
inline constexpr std::string_view kMailNoBody = "本文が未設定です。"_sj;
// %s is the missing attachment.
inline constexpr std::string_view kMailAttachmentMissing = "添付ファイル\"%s\"がありません。"_sj;
inline constexpr std::string_view kMailComposeFailed = "メールのデコードに失敗"_sj;
inline constexpr std::string_view kMailConnectFailed = "接続に失敗"_sj;
// %s is the reason.
inline constexpr std::string_view kMailSendFailed = "送信に失敗。%s"_sj;
inline constexpr std::string_view kMailLabelConnecting = "サーバーに接続中"_sj;
inline constexpr std::string_view kMailLabelSending = "メール送信"_sj;
inline constexpr std::string_view kMailLabelDone = "完了"_sj;

inline constexpr std::string_view kMailReceiveError = "メールの受信エラー。%s"_sj;
inline constexpr std::string_view kMailFolderFailed = "メール受信用フォルダが作成できません。"_sj;
inline constexpr std::string_view kMailNoUser = "ユーザーＩＤが未設定です。"_sj;
inline constexpr std::string_view kMailNoPassword = "パスワードが未設定です。"_sj;
// %s is the reason.
inline constexpr std::string_view kMailReceiveFailed = "メールの受信に失敗しました。%s"_sj;
// %s, not %d, takes the message number, so the number is passed as text.
inline constexpr std::string_view kMailMessageFailed = "%s番のメール受信に失敗しました。"_sj;
inline constexpr std::string_view kMailLabelReceiveConnecting = "メールの受信：ホストに接続中"_sj;
// The count also goes in as text through %s.
inline constexpr std::string_view kMailLabelWaiting = "メールの受信：%s 通のメール"_sj;
// Two %s: the current number, then the total. For example, ("2", "5") gives "2/5番目のメールを受信中".
inline constexpr std::string_view kMailLabelReceiving = "%s/%s番目のメールを受信中"_sj;
// This label and the six after it are summary field labels, each ending in a full-width colon.
inline constexpr std::string_view kMailSummaryReplyTo = "返信先:"_sj;
inline constexpr std::string_view kMailSummaryFrom = "送信者:"_sj;
inline constexpr std::string_view kMailSummaryTo = "受信者:"_sj;
inline constexpr std::string_view kMailSummaryDate = "日時:"_sj;
inline constexpr std::string_view kMailSummarySubject = "件名:"_sj;
inline constexpr std::string_view kMailSummaryAttachment = "添付ファイル:"_sj;
inline constexpr std::string_view kMailSummaryBody = "本文:"_sj;

// Parts: the part model, creation and properties.
inline constexpr std::string_view kPartUndefinedKind = "部品\"%s\"は未定義なので作成できません。"_sj;
inline constexpr std::string_view kPartBadCoordinates =
    "部品\"%s\"は未定義なので作成できません。座標指定に誤りがあります。\""_sj;
inline constexpr std::string_view kCoordinateError = "座標の指定エラー"_sj;
// %s is the command.
inline constexpr std::string_view kMakeNoName = "\"%s\"命令の引数に誤りがあります。オブジェクト名がありません。"_sj;
// Two %s: the command, then the object name already in use.
inline constexpr std::string_view kMakeNameUsed = "\"%s\"命令の引数に誤りがあります。オブジェクト名\"%s\"は既に使われています。"_sj;
// A suffix in parentheses naming the 作る command; it is a piece to add to another text.
inline constexpr std::string_view kMakeSuffix = "(\"作る\"命令にて)"_sj;
// %s is the part that could not be identified.
inline constexpr std::string_view kDestroyMissingControl = "オブジェクト（部品）の破壊で、部品\"%s\"が特定できません。"_sj;
inline constexpr std::string_view kNotAPart = "\"%s\"は、部品ではありません。"_sj;
inline constexpr std::string_view kCannotCarry = "パネルとフォームなど以外には乗せられません。"_sj;
// Two %s: the part being moved, then its new parent.
inline constexpr std::string_view kReparentFailed = "%sを、%sへ、親変更に失敗。"_sj;
// Three %s: the part, a second name in parentheses, then the setting.
inline constexpr std::string_view kPropertyUndefined = "部品\"%s\"(\"%s\")の設定項目\"%s\"は未定義です。"_sj;
inline constexpr std::string_view kPartSettingUndefined = "オブジェクト\"%s\"の設定は、未定義です。"_sj;
// Two %s, joined by a comma inside one pair of quotes.
inline constexpr std::string_view kPropertyNoReader = "\"%s,%s\"は、未定義です。"_sj;
inline constexpr std::string_view kWordUndefined = "単語\"%s\"は、定義されていません。"_sj;
// No slot; events take labels, not variables.
inline constexpr std::string_view kEventVariable = "イベントに変数を設定することは出来ません。ラベルを指定してください。"_sj;
inline constexpr std::string_view kLayoutFailed = "レイアウトの設定に失敗"_sj;
inline constexpr std::string_view kNotPopupMenu = "\"%s\"は、ポップアップメニューではありません。"_sj;
inline constexpr std::string_view kShortcutFailed = "\"%s\"のショートカットキーの割り当てに失敗"_sj;
// Drawing and image commands (graphics family).
inline constexpr std::string_view kPolygonNeedsThreePoints = "多角形を使うときは、座標配列を３つ以上指定する必要があります。"_sj;
inline constexpr std::string_view kPolygonDrawNeedsThreePoints = "多角形描画で座標配列は３つ以上必要です。"_sj;
inline constexpr std::string_view kImageFileUnreadable = "画像ファイル\"%s\"が読込めません。"_sj;
// %s is what could not be read.
inline constexpr std::string_view kImageUnreadable = "\"%s\"が読込めません。"_sj;
inline constexpr std::string_view kUnsupportedFileFormat = "未対応のファイル形式です。"_sj;
inline constexpr std::string_view kUnsupportedImageFile = "\"%s\"は、未対応の画像ファイルです"_sj;
inline constexpr std::string_view kCannotLoadAsImage = "画像として、\"%s\"を読み込めません。"_sj;
// A semicolon-separated list of image patterns, not a message.
inline constexpr std::string_view kImageFormats = "*.BMP;*.ICO;*.JPG;*.JPEG;*.PNG;*.MAG"_sj;
inline constexpr std::string_view kBitmapInvalid = "ビットマップが不正です。"_sj;
// Part events, window states, forms and menus.
inline constexpr std::string_view kNewWindowNeedsBrowser = "ブラウザの新規ウインドウにブラウザ部品が指定されていません。"_sj;
// Two %s: the part, then the kind that it should be.
inline constexpr std::string_view kPartNotOfKind = "部品\"%s\"は、\"%s\"ではありません。"_sj;
inline constexpr std::string_view kFormArgumentNeeded = "引数にフォームを指定してください。"_sj;

// Controls of the desktop's standard dialogs (dialog windows).
inline constexpr std::string_view kCancelButton = "キャンセル(&C)"_sj;
inline constexpr std::string_view kYesButton = "はい(&Y)"_sj;
inline constexpr std::string_view kNoButton = "いいえ(&N)"_sj;
inline constexpr std::string_view kItemFormOkButton = "決定(&O)"_sj;
inline constexpr std::string_view kItemFormCancelButton = "取消(&C)"_sj;
inline constexpr std::string_view kProgressStopButton = "中止"_sj;
inline constexpr std::string_view kProgressInitialMessage = "---"_sj;
inline constexpr std::string_view kMemoLoadButton = "読込(&L)"_sj;
inline constexpr std::string_view kMemoSaveButton = "保存(&S)"_sj;
// Two description|pattern pairs: text files first, then all files.
inline constexpr std::string_view kMemoFileFilter = "*.txt|*.txt|すべてのファイル|*.*"_sj;
// TCP client and server, shared memory and conversations between programs.
inline constexpr std::string_view kTcpNoServer = "\"%s\"命令の引数に誤りがあります。接続先が設定されていません"_sj;
// %s is the server.
inline constexpr std::string_view kTcpConnectFailed = "TCP/IPのエラー。サーバー\"%s\"へ接続できませんでした。"_sj;
inline constexpr std::string_view kTcpTimeUp = "タイムアップ"_sj;
inline constexpr std::string_view kTcpSendFailed = "サーバーへの送信に失敗。"_sj;
inline constexpr std::string_view kTcpServerStartFailed = "TCP/IPサーバーの起動に失敗。"_sj;
inline constexpr std::string_view kTcpNoPeer = "TCP/IPのエラー。相手先が設定されていません"_sj;
inline constexpr std::string_view kTcpServerInactive = "TCP/IPのエラー。サーバーがアクティブではありません。"_sj;
inline constexpr std::string_view kTcpDisconnectNoPeer = "\"%s\"命令の引数に誤りがあります。相手先が設定されていません"_sj;
// This state and the six after it are TCP state names; kTcpStateStopped has the same text as
// kPlayStateStopped.
inline constexpr std::string_view kTcpStateConnecting = "接続準備中"_sj;
inline constexpr std::string_view kTcpStateConnected = "接続中"_sj;
inline constexpr std::string_view kTcpStateClosedByServer = "未接続"_sj;
inline constexpr std::string_view kTcpStateDisconnected = "切断"_sj;
inline constexpr std::string_view kTcpStateStarting = "起動準備中"_sj;
inline constexpr std::string_view kTcpStateListening = "起動中"_sj;
inline constexpr std::string_view kTcpStateStopped = "停止中"_sj;
// %s is what could not be opened.
inline constexpr std::string_view kSharedCannotOpen = "%sを開けません。"_sj;
// Two %s: the server, then the topic.
inline constexpr std::string_view kDdeError = "サーバー\"%s\"トピック\"%s\"でエラー。"_sj;
inline constexpr std::string_view kDdeLinkFailed = "リンク出来ませんでした。"_sj;
inline constexpr std::string_view kDdeSendFailed = "コマンドの送信に失敗"_sj;
inline constexpr std::string_view kDdeSelf = "自身"_sj;
inline constexpr std::string_view kDdeNoLabel = "ジャンプ先ラベルが見つかりません。"_sj;
inline constexpr std::string_view kDdeTooManyServers = "これ以上サーバーを立ち上げられません。"_sj;
inline constexpr std::string_view kDdeCreateFailed = "サーバー作成に失敗"_sj;

// The debug dialog and the debugging commands.
inline constexpr std::string_view kDebugCaption = "デバッグダイアログ"_sj;
inline constexpr std::string_view kDebugCurrentLine = "現在の実行行:"_sj;
inline constexpr std::string_view kDebugContinue = "連続実行"_sj;
inline constexpr std::string_view kDebugStep = "一行毎に実行"_sj;
inline constexpr std::string_view kDebugBreak = "実行中断"_sj;
inline constexpr std::string_view kDebugSyncEditor = "エディタと同期"_sj;
inline constexpr std::string_view kExecutionLine = "実行ライン:"_sj;
// The desktop's debug dialog: its buttons, filters and columns.
inline constexpr std::string_view kDebugContinueButton = "連続実行(&O)"_sj;
inline constexpr std::string_view kDebugStepButton = "一行毎に実行(&L)"_sj;
inline constexpr std::string_view kDebugBreakButton = "実行中断(&C)"_sj;
inline constexpr std::string_view kDebugSyncEditorButton = "エディタと同期(&E)"_sj;
inline constexpr std::string_view kDebugHelpButton = "？"_sj;
// Two literals joined into one text, with \r\n breaks between lines; the _sj suffix on the last
// applies to the whole joined literal.
inline constexpr std::string_view kDebugHelpText =
    "デバッグダイアログ\r\n\r\nこれは、プログラムに不具合が起こったときに、\r\nプログラムを一行ずつ実行したり、\r\n"
    "実行中の変数の値を調べたりするのに便利です。"_sj;
// This label and the following ones down to kDebugVariables have no slots.
inline constexpr std::string_view kDebugLocals = "ローカル変数"_sj;
inline constexpr std::string_view kDebugSystem = "システム変数"_sj;
inline constexpr std::string_view kDebugParts = "GUI部品"_sj;
inline constexpr std::string_view kDebugSearch = "実行"_sj;
inline constexpr std::string_view kDebugColumnName = "名前"_sj;
inline constexpr std::string_view kDebugColumnValue = "値"_sj;
inline constexpr std::string_view kDebugColumnType = "型/説明"_sj;
inline constexpr std::string_view kDebugColumnLevel = "宣言レベル"_sj;
inline constexpr std::string_view kDebugStructures = "制御構造:"_sj;
inline constexpr std::string_view kDebugVariables = "変数:"_sj;
// The four column heads joined by " | "; they are the same words as kDebugColumnName to
// kDebugColumnLevel.
inline constexpr std::string_view kDebugColumns = "名前 | 値 | 型/説明 | 宣言レベル"_sj;
// This name and the ten after it name kinds of control structure.
inline constexpr std::string_view kDebugKindIf = "もし、ならば"_sj;
inline constexpr std::string_view kDebugKindElse = "もし、違えば"_sj;
inline constexpr std::string_view kDebugKindRepeat = "繰り返す"_sj;
inline constexpr std::string_view kDebugKindTimes = "回"_sj;
inline constexpr std::string_view kDebugKindCall = "呼ぶ"_sj;
inline constexpr std::string_view kDebugKindEvent = "イベント"_sj;
inline constexpr std::string_view kDebugKindEach = "反復"_sj;
inline constexpr std::string_view kDebugKindUnknown = "不明"_sj;
inline constexpr std::string_view kDebugKindCase = "条件分岐"_sj;
inline constexpr std::string_view kDebugKindLocalBlock = "ここから"_sj;
inline constexpr std::string_view kDebugKindOther = "その他"_sj;
// %s is the inspected name, set in 「」.
inline constexpr std::string_view kInspectValue = "「%s」の内容は、"_sj;
// %s is shown in quotes after the word ログ.
inline constexpr std::string_view kLogCaption = "ログ - \"%s\""_sj;

// Image filters, further picture formats and image parts (graphics family).
inline constexpr std::string_view kBitsUnsupported = "ビットはサポートしていません。"_sj;
// %s is what is not an image.
inline constexpr std::string_view kNotAnImage = "\"%s\"は、イメージではありません。"_sj;
inline constexpr std::string_view kChooseImages = "イメージを指定してください。"_sj;
inline constexpr std::string_view kImageDecoderFailed = "画像の読み込みエラー。"_sj;
inline constexpr std::string_view kChooseImagePart = "イメージを指定します。"_sj;
inline constexpr std::string_view kNoImagePart = "イメージ部品が指定されていません。"_sj;
inline constexpr std::string_view kBase64DecodeFailed = "Base64のデコードに失敗しました。"_sj;
inline constexpr std::string_view kUnknownImageFormat = "未対応の画像形式です。"_sj;

// The desktop did not load although a display is named; the run goes on
// in the terminal.
inline constexpr std::string_view kDesktopModuleFailed = "デスクトップを開けないため、端末で実行します。%s"_sj;

// Sound and media playback.
inline constexpr std::string_view kSoundUnavailable = "この環境では、音声を再生できません。"_sj;
// %s is the device's reason.
inline constexpr std::string_view kSoundDeviceFailed = "音声出力装置を開けません。%s"_sj;
// Two %s: the media, then a reason.
inline constexpr std::string_view kMediaOpenFailed = "\"%s\"を再生できません。%s"_sj;
// %s is the reason; dRukano.dll is named in the text.
inline constexpr std::string_view kMmlFailed = "dRukano.dllのエラー。%s"_sj;
inline constexpr std::string_view kMmlMidiUnwritable = "MIDIファイル\"%s\"を書けません。"_sj;
// This state and the six after it are playback state names with no slots.
inline constexpr std::string_view kPlayStateNotReady = "未設定"_sj;
inline constexpr std::string_view kPlayStateStopped = "停止中"_sj;
inline constexpr std::string_view kPlayStatePlaying = "演奏中"_sj;
inline constexpr std::string_view kPlayStateRecording = "録音中"_sj;
inline constexpr std::string_view kPlayStateSeeking = "準備中"_sj;
inline constexpr std::string_view kPlayStatePaused = "一時停止"_sj;
inline constexpr std::string_view kPlayStateOpen = "再生待ち"_sj;
// A prefix ending in a colon, for an MCI error text.
inline constexpr std::string_view kMciErrorPrefix = "MCIエラー:"_sj;
inline constexpr std::string_view kMciEmptyCommand = "コマンドがありません。"_sj;
// %s is the command that is not handled.
inline constexpr std::string_view kMciUnknownCommand = "\"%s\"は、対応していないコマンドです。"_sj;
inline constexpr std::string_view kMciNoDevice = "デバイス名がありません。"_sj;
inline constexpr std::string_view kMciDeviceNotOpen = "デバイス\"%s\"は開かれていません。"_sj;
inline constexpr std::string_view kMciAliasInUse = "別名\"%s\"は既に使われています。"_sj;
inline constexpr std::string_view kMciBadParameter = "\"%s\"は、このコマンドに使えないパラメータです。"_sj;
inline constexpr std::string_view kMciMissingValue = "\"%s\"の後に値がありません。"_sj;
inline constexpr std::string_view kMciBadNumber = "\"%s\"は数値ではありません。"_sj;
// %s is the time format; the text says only milliseconds are handled.
inline constexpr std::string_view kMciUnknownTimeFormat = "時間形式\"%s\"には対応していません(ミリ秒のみ)。"_sj;
inline constexpr std::string_view kMciLengthUnknown = "このファイルの長さは分かりません。"_sj;
// Two %s: the file, then a reason.
inline constexpr std::string_view kMciOpenFailed = "\"%s\"を開けません。%s"_sj;
inline constexpr std::string_view kMciUnclosedQuote = "引用符が閉じていません。"_sj;
// %d is the character position in the MML and %s the character. For example, (7, "X") gives
// "MMLの7文字目「X」は、命令ではありません。".
inline constexpr std::string_view kMmlUnknownCommand = "MMLの%d文字目「%s」は、命令ではありません。"_sj;
inline constexpr std::string_view kMmlValueOutOfRange = "MMLの%d文字目「%s」の値が範囲外です。"_sj;
// %d is the character position.
inline constexpr std::string_view kMmlNoteOutOfRange = "MMLの%d文字目の音の高さが範囲外です。"_sj;
inline constexpr std::string_view kMmlUnmatchedClose = "MMLの%d文字目の]に対応する[がありません。"_sj;
inline constexpr std::string_view kMmlUnclosedLoop = "MMLの%d文字目の[に対応する]がありません。"_sj;
inline constexpr std::string_view kMmlUnclosedComment = "MMLの%d文字目のコメントが閉じていません。"_sj;
// %d is the maximum number of parts.
inline constexpr std::string_view kMmlTooManyParts = "MMLのパートが多すぎます(最大%d)。"_sj;
inline constexpr std::string_view kMmlTooLong = "MMLの演奏が長すぎます。"_sj;
// Printing: the printer, print jobs and drawing on the printer (printing family).
inline constexpr std::string_view kNoPrinter = "プリンタがインストールされていません。"_sj;
inline constexpr std::string_view kPrinterNotFound = "プリンタ\"%s\"が見つかりません。"_sj;
// Three %s: the job, the printer, then a reason.
inline constexpr std::string_view kPrintJobFailed = "印刷ジョブ\"%s\"をプリンタ\"%s\"に送れませんでした。%s"_sj;
// %s is the reason.
inline constexpr std::string_view kPrintFileFailed = "印刷データを作れませんでした。%s"_sj;
inline constexpr std::string_view kNotPrinting = "印刷中ではありません。プリンタ描画開始で印刷を始めてください。"_sj;
inline constexpr std::string_view kPrinterSetupCaption = "プリンタの設定"_sj;
inline constexpr std::string_view kPrinterSetupPrompt = "印刷に使うプリンタを選んでください。"_sj;
inline constexpr std::string_view kPrinterLabel = "プリンタ:"_sj;
inline constexpr std::string_view kPaperLabel = "用紙:"_sj;
inline constexpr std::string_view kOrientationLabel = "向き:"_sj;
inline constexpr std::string_view kCopiesLabel = "部数:"_sj;
// The orientations, as the set-up shows them and as the terminal reads them.
inline constexpr std::string_view kPortrait = "縦"_sj;
inline constexpr std::string_view kLandscape = "横"_sj;
inline constexpr std::string_view kAlreadyPrinting = "既に印刷中です。プリンタ描画終了で印刷を終えてください。"_sj;
// Spreadsheets and documents driven through LibreOffice (office family).
inline constexpr std::string_view kExcelError = "Excelのエラー。%s"_sj;
inline constexpr std::string_view kWordError = "Wordのエラー。%s"_sj;
// %s is the product that is not installed.
inline constexpr std::string_view kOfficeMissing = "%sがインストールされていません。"_sj;
inline constexpr std::string_view kOfficeStartFailed = "LibreOfficeを起動できません。%s"_sj;
inline constexpr std::string_view kOfficeNoAnswer = "LibreOfficeが応答しません。"_sj;
inline constexpr std::string_view kOfficeNoDocument = "起動されていないか、文書が開かれていません。"_sj;
inline constexpr std::string_view kOfficeFileMissing = "ファイル\"%s\"が見つかりません。"_sj;
inline constexpr std::string_view kOfficeOpenFailed = "ファイルを開けません。%s"_sj;
inline constexpr std::string_view kOfficeSaveFailed = "保存できません。%s"_sj;
// %s is the book.
inline constexpr std::string_view kOfficeNoBook = "ブック\"%s\"が見つかりません。"_sj;
inline constexpr std::string_view kOfficeNoSheet = "シート\"%s\"が見つかりません。"_sj;
inline constexpr std::string_view kOfficeNoBookmark = "ブックマーク\"%s\"が見つかりません。"_sj;
inline constexpr std::string_view kOfficeNoMacro = "マクロ\"%s\"が見つかりません。"_sj;
inline constexpr std::string_view kOfficeNoPrinter = "プリンタがありません。"_sj;
// No slot; there is no screen for a preview.
inline constexpr std::string_view kOfficeNoPreview = "画面がないので、印刷プレビューを表示できません。"_sj;
// A macro may do anything a script may not.
inline constexpr std::string_view kConfirmRunMacro = "マクロ\"%s\"を実行します。"_sj;

// Operations on parts: focus, editing, browsers, tabs, grids, rich and syntax-colouring editors.
inline constexpr std::string_view kCannotFocus = "\"%s\"には、注目できません。"_sj;
// %s is the part kind the command does not suit.
inline constexpr std::string_view kEditNotForKind = "%sでは、使えない命令"_sj;
inline constexpr std::string_view kEditNeedsPart = "引数に部品名を指定してください。"_sj;
inline constexpr std::string_view kChooseBrowserPart = "ブラウザ部品を指定してください。"_sj;
inline constexpr std::string_view kChooseTabPart = "タブページ部品を指定してください。"_sj;
inline constexpr std::string_view kChooseGridPart = "グリッド部品を指定してください。"_sj;
inline constexpr std::string_view kChooseRichEditPart = "リッチエディタ部品を指定してください。"_sj;
inline constexpr std::string_view kChooseTEditorPart = "Tエディタ部品を指定してください。"_sj;
// %s is the part without a window.
inline constexpr std::string_view kNoWindowToRound = "部品\"%s\"はウィンドウを持たないので丸くできません。"_sj;
// The editor settings dialog's caption and labels have no slots; kSettingOn and kSettingOff are
// the two switch values.
inline constexpr std::string_view kEditorSettingsCaption = "エディタの設定"_sj;
inline constexpr std::string_view kEditorSettingsKey = "項目"_sj;
inline constexpr std::string_view kEditorSettingsValue = "値"_sj;
inline constexpr std::string_view kEditorSettingFace = "書体"_sj;
inline constexpr std::string_view kEditorSettingSize = "文字サイズ"_sj;
inline constexpr std::string_view kEditorSettingColor = "文字色"_sj;
inline constexpr std::string_view kEditorSettingBackground = "背景色"_sj;
inline constexpr std::string_view kEditorSettingTabWidth = "タブ幅"_sj;
inline constexpr std::string_view kEditorSettingLineNumbers = "行番号"_sj;
inline constexpr std::string_view kEditorSettingWrap = "折り返し"_sj;
inline constexpr std::string_view kEditorSettingSpaces = "空白の表示"_sj;
inline constexpr std::string_view kSettingOn = "オン"_sj;
inline constexpr std::string_view kSettingOff = "オフ"_sj;
// Shutting the machine down and restarting it (desktop family).
inline constexpr std::string_view kConfirmShutdown = "Windowsを終了させてもよろしいですか？"_sj;
inline constexpr std::string_view kConfirmRestart = "Windowsを再起動させてもよろしいですか？"_sj;
inline constexpr std::string_view kShutdownFailed = "Windowsの終了に失敗しました。"_sj;
inline constexpr std::string_view kRestartFailed = "Windowsの再起動に失敗しました。"_sj;
// Databases (over ODBC) and the desktop agent.
inline constexpr std::string_view kDatabaseError = "ADOデータベースのエラー。%s"_sj;
inline constexpr std::string_view kDbNotConnected = "データベースに接続していません。"_sj;
inline constexpr std::string_view kDbNoRecordSet = "レコードを返す問い合わせをしていません。"_sj;
inline constexpr std::string_view kDbEmptyRecordSet = "問い合わせの結果にレコードがありません。"_sj;
inline constexpr std::string_view kDbPastLast = "最後のレコードより後ろへは移動できません。"_sj;
inline constexpr std::string_view kDbBeforeFirst = "最初のレコードより前へは移動できません。"_sj;
// %s is the provider.
inline constexpr std::string_view kDbNoDriver = "プロバイダ\"%s\"に使えるODBCドライバがインストールされていません。"_sj;
inline constexpr std::string_view kDbDriverSilent = "ODBCドライバが失敗を返しましたが、理由を示しませんでした。"_sj;
inline constexpr std::string_view kAgentUnavailable =
    "エージェントも音声エンジンもインストールされていません。この環境ではエージェントを使えません。"_sj;
// %s is the agent's language.
inline constexpr std::string_view kAgentLanguageMissing = "MS Agentの言語(%s)がインストールされていません。"_sj;
// %s is the language id, after the colon.
inline constexpr std::string_view kAgentLanguageIdName = "言語ID:%s"_sj;

}  // namespace sora::msg
