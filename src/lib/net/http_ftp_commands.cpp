// Registration table of the HTTP and FTP commands: FTP, HTTP and network information.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"FTP接続"_sj, ""_sj, CmdId::FtpConnect, nullptr},
    {"FTPアップロード"_sj, "?を,?へ"_sj, CmdId::FtpUpload, nullptr},
    {"FTPフォルダアップロード"_sj, "?を,?へ"_sj, CmdId::FtpUploadFolder, nullptr},
    {"FTPダウンロード"_sj, "?を,?へ"_sj, CmdId::FtpDownload, nullptr},
    {"FTP切断"_sj, ""_sj, CmdId::FtpDisconnect, nullptr},
    {"FTP転送モード"_sj, "?の"_sj, CmdId::FtpTransferMode, nullptr},
    {"FTP作業フォルダ"_sj, "?へ"_sj, CmdId::FtpChangeFolder, nullptr},
    {"FTPフォルダ作成"_sj, "?の"_sj, CmdId::FtpCreateFolder, nullptr},
    {"FTPファイル削除"_sj, "?の"_sj, CmdId::FtpDeleteFile, nullptr},
    {"FTPフォルダ削除"_sj, "?の"_sj, CmdId::FtpDeleteFolder, nullptr},
    {"FTPファイル列挙"_sj, "?の"_sj, CmdId::FtpListFiles, nullptr},
    {"FTPファイル情報"_sj, "?の"_sj, CmdId::FtpFileInfo, nullptr},
    {"FTPフォルダ列挙"_sj, "?の"_sj, CmdId::FtpListFolders, nullptr},
    {"FTPファイル属性変更"_sj, "?を,?に"_sj, CmdId::FtpSetFileAttributes, nullptr},
    {"FTPファイル名変更"_sj, "?から,?へ"_sj, CmdId::FtpRenameFile, nullptr},
    {"FTP親フォルダ移動"_sj, ""_sj, CmdId::FtpParentFolder, nullptr},
    {"HTTPダウンロード"_sj, "?を,?へ"_sj, CmdId::HttpDownload, nullptr},
    {"HTTPポスト"_sj, "?を,?へ"_sj, CmdId::HttpPost, nullptr},
    {"ネットワークコンピューター列挙"_sj, "?の"_sj, CmdId::ListNetworkComputers, nullptr},
    {"ネットワークコンピューター列挙ドメイン付き"_sj, "?の"_sj, CmdId::ListNetworkComputersWithDomain, nullptr},
    {"ネットワークドメイン列挙"_sj, ""_sj, CmdId::ListNetworkDomains, nullptr},
    {"共有フォルダ列挙"_sj, "?の"_sj, CmdId::ListSharedFolders, nullptr},
    {"ユーザー名取得"_sj, ""_sj, CmdId::GetUserName, nullptr},
    {"コンピューター名取得"_sj, ""_sj, CmdId::GetComputerName, nullptr},
    {"IPアドレス取得"_sj, "?の"_sj, CmdId::GetIpAddress, nullptr},
};

}  // namespace

extern const CommandFamily kHttpFtpFamily;
const CommandFamily kHttpFtpFamily{"HTTPとFTP"_sj, kRows};

}  // namespace sora
