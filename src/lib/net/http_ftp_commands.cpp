// HTTP and FTP commands: downloading and posting over HTTP(S), FTP, and what the machine says about its network.
#include <string>

#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "lib/files/atomic_file.hpp"
#include "lib/net/form_encoding.hpp"
#include "lib/net/http_client.hpp"
#include "lib/net/net_progress.hpp"
#include "lib/net/network_info.hpp"

namespace sora {

namespace {

// URL を, file へ: the whole body is fetched first, so a failed or stopped
// transfer leaves the file untouched.
void cmd_http_download(TfrmSora& form) {
  const std::string file = PopArg(form);
  const std::string url = PopArg(form);
  if (SecurityCheck(form, file, Format(msg::kConfirmWriteFile, file))) return;  // refused
  HttpClient::Response response;
  {
    NetProgress progress(form, Format(msg::kHttpDownloadLabel, url));
    response = form.Base().Library.Get<HttpClient>().Get(url, progress.Watch());
  }
  if (!response.outcome.ok) {
    NoteTransferCause(form, response.outcome);
    RaiseScriptError(form.Base(), msg::kHttpDownloadFailed, url);
  }
  if (!ReplaceFileAtomically(ToNativePath(file), response.body))
    RaiseScriptError(form.Base(), msg::kHttpDownloadFailed, url);
}

// Data を, URL へ: the answer's body goes to それ; a failure is the client's
// own message.
void cmd_http_post(TfrmSora& form) {
  const std::string url = PopArg(form);
  const std::string data = PopArg(form);
  HttpClient::Response response;
  {
    NetProgress progress(form, Format(msg::kHttpPostLabel, url));
    response = form.Base().Library.Get<HttpClient>().Post(url, FormBodyFromPairs(data), progress.Watch());
  }
  if (!response.outcome.ok) {
    NoteTransferCause(form, response.outcome);
    RaiseScriptError(form.Base(), response.outcome.message);
  }
  SetTextResult(form, std::move(response.body));
}

void cmd_user_name(TfrmSora& form) { SetTextResult(form, SignedInUserName()); }
void cmd_computer_name(TfrmSora& form) { SetTextResult(form, ComputerName()); }

void cmd_ip_address(TfrmSora& form) {
  const auto address = FirstIpv4Address(PopArg(form));
  SetTextResult(form, address ? *address : std::string(msg::kHostNotResolved));
}

// The network-browsing commands: this system has no browse service to ask
// (see the platform notes), so every enumeration is the empty text, which
// is what a failed enumeration gives.
void cmd_empty_enumeration_of(TfrmSora& form) {
  PopArg(form);
  SetTextResult(form, std::string());
}
void cmd_empty_enumeration(TfrmSora& form) { SetTextResult(form, std::string()); }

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
    {"HTTPダウンロード"_sj, "?を,?へ"_sj, CmdId::HttpDownload, cmd_http_download},
    {"HTTPポスト"_sj, "?を,?へ"_sj, CmdId::HttpPost, cmd_http_post},
    {"ネットワークコンピューター列挙"_sj, "?の"_sj, CmdId::ListNetworkComputers, cmd_empty_enumeration_of},
    {"ネットワークコンピューター列挙ドメイン付き"_sj, "?の"_sj, CmdId::ListNetworkComputersWithDomain,
     cmd_empty_enumeration_of},
    {"ネットワークドメイン列挙"_sj, ""_sj, CmdId::ListNetworkDomains, cmd_empty_enumeration},
    {"共有フォルダ列挙"_sj, "?の"_sj, CmdId::ListSharedFolders, cmd_empty_enumeration_of},
    {"ユーザー名取得"_sj, ""_sj, CmdId::GetUserName, cmd_user_name},
    {"コンピューター名取得"_sj, ""_sj, CmdId::GetComputerName, cmd_computer_name},
    {"IPアドレス取得"_sj, "?の"_sj, CmdId::GetIpAddress, cmd_ip_address},
};

}  // namespace

extern const CommandFamily kHttpFtpFamily;
const CommandFamily kHttpFtpFamily{"HTTPとFTP"_sj, kRows};

}  // namespace sora
