// Registration table of the file commands: reading and writing files, file handles, files and folders, paths.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"読む"_sj, "?に,?を"_sj, CmdId::ReadFile, nullptr},
    {"開く"_sj, "?に,?を"_sj, CmdId::ReadFile, nullptr},
    {"書く"_sj, "?を,?へ"_sj, CmdId::WriteFile, nullptr},
    {"保存"_sj, "?を,?へ"_sj, CmdId::WriteFile, nullptr},
    {"追加保存"_sj, "?を,?へ"_sj, CmdId::AppendFile, nullptr},
    {"ハンドルを開く"_sj, "?で,?の"_sj, CmdId::OpenHandle, nullptr},
    {"ハンドルを詳しく開く"_sj, "?に,?を,?で"_sj, CmdId::OpenHandleDetailed, nullptr},
    {"ハンドルを一行読む"_sj, "?に,?の"_sj, CmdId::HandleReadLine, nullptr},
    {"ハンドルへ一行書く"_sj, "?を,?の"_sj, CmdId::HandleWriteLine, nullptr},
    {"ハンドルを閉じる"_sj, "?の"_sj, CmdId::CloseHandle, nullptr},
    {"ハンドル最後か"_sj, "?の"_sj, CmdId::HandleAtEnd, nullptr},
    {"ハンドルを先頭に移動"_sj, "?の"_sj, CmdId::HandleSeekStart, nullptr},
    {"ハンドルを最後に移動"_sj, "?の"_sj, CmdId::HandleSeekEnd, nullptr},
    {"ハンドルを移動"_sj, "?の,?に"_sj, CmdId::HandleSeek, nullptr},
    {"ハンドルにバイナリを書く"_sj, "?を,?に,?つ"_sj, CmdId::HandleWriteBinary, nullptr},
    {"ハンドルにバイナリを読む"_sj, "?へ,?を,?つ"_sj, CmdId::HandleReadBinary, nullptr},
    {"ファイルコピー"_sj, "?から,?へ"_sj, CmdId::CopyFile, nullptr},
    {"ファイル削除"_sj, "?を"_sj, CmdId::DeleteFile, nullptr},
    {"ファイル完全削除"_sj, "?を"_sj, CmdId::DeleteFilePermanently, nullptr},
    {"ファイル名変更"_sj, "?から,?へ"_sj, CmdId::RenameFile, nullptr},
    {"ファイル移動"_sj, "?から,?へ"_sj, CmdId::MoveFile, nullptr},
    {"ショートカット作成"_sj, "?を,?へ"_sj, CmdId::CreateShortcut, nullptr},
    {"バックアップ"_sj, "?から,?へ"_sj, CmdId::Backup, nullptr},
    {"作業フォルダ変更"_sj, "?へ"_sj, CmdId::ChangeWorkingFolder, nullptr},
    {"作業ディレクトリ変更"_sj, "?へ"_sj, CmdId::ChangeWorkingFolder, nullptr},
    {"作業フォルダ"_sj, "?へ"_sj, CmdId::WorkingFolder, nullptr},
    {"作業ディレクトリ"_sj, ""_sj, CmdId::WorkingFolder, nullptr},
    {"フォルダ作成"_sj, "?へ"_sj, CmdId::CreateFolder, nullptr},
    {"フォルダ削除"_sj, "?の"_sj, CmdId::DeleteFolder, nullptr},
    {"ファイル属性変更"_sj, "?を,?に"_sj, CmdId::SetFileAttributes, nullptr},
    {"ファイル属性取得"_sj, "?の"_sj, CmdId::GetFileAttributes, nullptr},
    {"ファイル日時"_sj, "?の"_sj, CmdId::FileDateTime, nullptr},
    {"ファイルサイズ"_sj, "?の"_sj, CmdId::FileSize, nullptr},
    {"ファイル列挙"_sj, "?の"_sj, CmdId::ListFiles, nullptr},
    {"全ファイル列挙"_sj, "?の"_sj, CmdId::ListAllFiles, nullptr},
    {"フォルダ列挙"_sj, "?の"_sj, CmdId::ListFolders, nullptr},
    {"全フォルダ列挙"_sj, "?の"_sj, CmdId::ListAllFolders, nullptr},
    {"フォルダか"_sj, "?が"_sj, CmdId::IsFolder, nullptr},
    {"ファイルか"_sj, "?が"_sj, CmdId::IsFile, nullptr},
    {"存在するか"_sj, "?が"_sj, CmdId::Exists, nullptr},
    {"ドライブ種類判定"_sj, "?の"_sj, CmdId::DriveType, nullptr},
    {"短いファイル名取得"_sj, "?の"_sj, CmdId::ShortFileName, nullptr},
    {"長いファイル名取得"_sj, "?の"_sj, CmdId::LongFileName, nullptr},
    {"パスを切り出す"_sj, "?から"_sj, CmdId::ExtractPath, nullptr},
    {"拡張子を切り出す"_sj, "?から"_sj, CmdId::ExtractExtension, nullptr},
    {"ファイル名を切り出す"_sj, "?から"_sj, CmdId::ExtractFileName, nullptr},
    {"拡張子変更"_sj, "?を,?に"_sj, CmdId::ChangeExtension, nullptr},
    {"絶対パス展開"_sj, "?を,?で"_sj, CmdId::ExpandAbsolutePath, nullptr},
    {"特殊フォルダ取得"_sj, "?の"_sj, CmdId::SpecialFolder, nullptr},
};

}  // namespace

extern const CommandFamily kFileFamily;
const CommandFamily kFileFamily{"ファイル"_sj, kRows};

}  // namespace sora
