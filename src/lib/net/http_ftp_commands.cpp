// HTTP and FTP commands: downloading and posting over HTTP(S), FTP, and what the machine says about its network.
#include <string>
#include <vector>

#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "core/words/word_table.hpp"
#include "lib/files/atomic_file.hpp"
#include "lib/files/file_glob.hpp"
#include "lib/files/file_system.hpp"
#include "lib/net/ftp_client.hpp"
#include "lib/net/form_encoding.hpp"
#include "lib/net/http_client.hpp"
#include "lib/net/net_progress.hpp"
#include "lib/net/network_info.hpp"
#include "lib/text/letter_case.hpp"
#include "lib/text/wildcard.hpp"

namespace sora {

namespace {

// URL を, file へ: the body goes to a temporary file as it arrives and
// replaces the file only once the whole of it is there, so a failed or
// stopped transfer leaves the file untouched.
void cmd_http_download(TfrmSora& form) {
  const std::string file = PopArg(form);
  const std::string url = PopArg(form);
  if (SecurityCheck(form, file, Format(msg::kConfirmWriteFile, file))) return;  // refused
  TransferOutcome outcome;
  bool written;
  {
    NetProgress progress(form, Format(msg::kHttpDownloadLabel, url));
    HttpClient& client = form.Base().Library.Get<HttpClient>();
    written = ReplaceFileAtomically(ToNativePath(file), [&](int fd) {
      outcome = client.GetInto(url, fd, progress.Watch());
      return outcome.ok;
    });
  }
  if (!outcome.ok) NoteTransferCause(form, outcome);
  if (!outcome.ok || !written) RaiseScriptError(form.Base(), msg::kHttpDownloadFailed, url);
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

// ---- FTP: one connection per program, from FTP接続 to FTP切断. ----

FtpClient& Ftp(TfrmSora& form) { return form.Base().Library.Get<FtpClient>(); }

FtpClient& ConnectedFtp(TfrmSora& form) {
  FtpClient& ftp = Ftp(form);
  if (!ftp.Connected()) RaiseScriptError(form.Base(), msg::kFtpNotConnected);
  return ftp;
}

// Runs one FTP operation under the progress window with the label; a
// failure raises the message (formatted with the subject, and with the
// client's own message where the message has room for it).
template <typename Operation>
void RunFtp(TfrmSora& form, std::string_view label, std::string_view failure, std::string_view subject,
            Operation operation) {
  TransferOutcome outcome;
  {
    NetProgress progress(form, label);
    outcome = operation(ConnectedFtp(form), progress.Watch());
  }
  if (!outcome.ok) RaiseScriptError(form.Base(), failure, subject, outcome.message);
}

void cmd_ftp_connect(TfrmSora& form) {
  FtpClient::Login login;
  login.host = SystemText(form, "FTPホスト"_sj);
  login.user = std::string(TrimControl(SystemText(form, "FTPユーザーID"_sj)));
  login.password = std::string(TrimControl(SystemText(form, "FTPパスワード"_sj)));
  login.passive = ToUpperText(SystemText(form, "FTP接続方式"_sj)) == "PASV";
  TransferOutcome outcome;
  {
    NetProgress progress(form, login.host);
    outcome = Ftp(form).Connect(login, progress.Watch());
  }
  if (!outcome.ok)
    RaiseScriptError(form.Base(), msg::kFtpError, std::string(msg::kFtpConnectFailed) + outcome.message);
}

void cmd_ftp_disconnect(TfrmSora& form) { Ftp(form).Disconnect(); }

void cmd_ftp_transfer_mode(TfrmSora& form) {
  Ftp(form).SetBinary(PopArg(form).find("バイナリ"_sj) != std::string::npos);
}

// Local file を, remote name へ.
void cmd_ftp_upload(TfrmSora& form) {
  const std::string remote = PopArg(form);
  const std::string local = PopArg(form);
  RunFtp(form, Format(msg::kFtpUploadLabel, remote), msg::kFtpUploadFailed, remote,
         [&](FtpClient& ftp, TransferWatch& watch) { return ftp.Upload(ToNativePath(local), remote, watch); });
}

// Remote name を, local file へ: an existing local file is never replaced.
void cmd_ftp_download(TfrmSora& form) {
  const std::string local = PopArg(form);
  const std::string remote = PopArg(form);
  ConnectedFtp(form);
  if (SecurityCheck(form, local, Format(msg::kConfirmWriteFile, local))) return;  // refused
  RunFtp(form, Format(msg::kFtpDownloadLabel, local), msg::kFtpDownloadFailed, local,
         [&](FtpClient& ftp, TransferWatch& watch) { return ftp.Download(remote, ToNativePath(local), watch); });
}

void cmd_ftp_rename(TfrmSora& form) {
  const std::string to = PopArg(form);
  const std::string from = PopArg(form);
  RunFtp(form, Format(msg::kFtpRenameLabel, from), msg::kFtpRenameFailed, to,
         [&](FtpClient& ftp, TransferWatch& watch) { return ftp.Rename(from, to, watch); });
}

void cmd_ftp_change_folder(TfrmSora& form) {
  const std::string folder = PopArg(form);
  RunFtp(form, Format(msg::kFtpChangeFolderLabel, folder), msg::kFtpChangeFolderFailed, folder,
         [&](FtpClient& ftp, TransferWatch& watch) { return ftp.ChangeFolder(folder, watch); });
}

void cmd_ftp_parent_folder(TfrmSora& form) {
  RunFtp(form, msg::kFtpParentLabel, msg::kFtpParentFailed, std::string_view(),
         [&](FtpClient& ftp, TransferWatch& watch) { return ftp.ParentFolder(watch); });
}

void cmd_ftp_make_folder(TfrmSora& form) {
  const std::string name = PopArg(form);
  RunFtp(form, Format(msg::kFtpMakeFolderLabel, name), msg::kFtpMakeFolderFailed, name,
         [&](FtpClient& ftp, TransferWatch& watch) { return ftp.MakeFolder(name, watch); });
}

void cmd_ftp_delete_file(TfrmSora& form) {
  const std::string name = PopArg(form);
  RunFtp(form, Format(msg::kFtpDeleteFileLabel, name), msg::kFtpDeleteFileFailed, name,
         [&](FtpClient& ftp, TransferWatch& watch) { return ftp.DeleteFile(name, watch); });
}

void cmd_ftp_remove_folder(TfrmSora& form) {
  const std::string name = PopArg(form);
  RunFtp(form, Format(msg::kFtpRemoveFolderLabel, name), msg::kFtpRemoveFolderFailed, name,
         [&](FtpClient& ftp, TransferWatch& watch) { return ftp.RemoveFolder(name, watch); });
}

// File を, mode に: the mode is a number truncated toward zero (644.9 → 644).
void cmd_ftp_change_mode(TfrmSora& form) {
  const long mode = static_cast<long>(StrToValue(PopArg(form)));
  const std::string name = PopArg(form);
  RunFtp(form, Format(msg::kFtpChmodLabel, name), msg::kFtpChmodFailed, name,
         [&](FtpClient& ftp, TransferWatch& watch) { return ftp.ChangeMode(mode, name, watch); });
}

// The listings never fail once connected: what arrived is the answer.
std::vector<std::string> FtpListing(TfrmSora& form, std::string_view label, bool names_only,
                                    std::string_view argument) {
  SetTextResult(form, std::string());
  FtpClient& ftp = ConnectedFtp(form);
  NetProgress progress(form, label);
  form.GetPlatform().Events().RunPending();
  return ftp.List(names_only, argument, progress.Watch());
}

std::string JoinedTrimmed(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return std::string(TrimControl(text));
}

void cmd_ftp_file_info(TfrmSora& form) {
  const std::string name = PopArg(form);
  std::string text;
  for (const std::string& line : FtpListing(form, Format(msg::kFtpInfoLabel, name), false, name))
    (text += line) += "\r\n";
  SetTextResult(form, std::move(text));
}

void cmd_ftp_list_files(TfrmSora& form) {
  const std::string pattern = PopArg(form);
  SetTextResult(form, JoinedTrimmed(FtpListing(form, Format(msg::kFtpListFilesLabel, pattern), true, pattern)));
}

// The folders of a Unix-style listing: lines whose first word starts with
// "d" ("total" skipped), named by their last word.
std::vector<std::string> FoldersOfListing(const std::vector<std::string>& lines, std::string_view pattern) {
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    const std::string_view text = TrimControl(line);
    const std::string first = ToLowerText(text.substr(0, text.find_first_of(" \t")));
    if (first == "total" || !first.starts_with('d')) continue;
    const std::size_t last_blank = text.find_last_of(" \t");
    const std::string_view name = last_blank == std::string_view::npos ? text : text.substr(last_blank + 1);
    if (pattern.empty() || WildcardEquals(name, pattern)) names.emplace_back(name);
  }
  return names;
}

void cmd_ftp_list_folders(TfrmSora& form) {
  const std::string pattern = PopArg(form);
  const auto lines = FtpListing(form, Format(msg::kFtpListFoldersLabel, pattern), false, std::string_view());
  SetTextResult(form, JoinedTrimmed(FoldersOfListing(lines, pattern)));
}

// Stores every file of the local folder (with its separator) in the
// current remote folder, then each subfolder in a remote folder of its
// name.  Single creations and transfers may fail; a folder that cannot be
// entered stops the upload with the client's message.
void UploadFolderContents(TfrmSora& form, FtpClient& ftp, NetProgress& progress, const std::string& local) {
  const TGlob listing = ListMatches(local + "*");
  for (const std::string& name : listing.Files) {
    progress.Dialog().SetMessage(Format(msg::kFtpUploadingFile, name));
    ftp.Upload(ToNativePath(local + name), name, progress.Watch());
  }
  for (const std::string& name : listing.Folders) {
    ftp.MakeFolder(name, progress.Watch());
    const TransferOutcome entered = ftp.ChangeFolder(name, progress.Watch());
    if (!entered.ok) RaiseScriptError(form.Base(), entered.message);
    UploadFolderContents(form, ftp, progress, local + name + "\\");
    ftp.ParentFolder(progress.Watch());
  }
}

void cmd_ftp_upload_folder(TfrmSora& form) {
  const std::string remote = PopArg(form);
  std::string local = PopArg(form);
  if (!local.ends_with('\\') && !local.ends_with('/')) local += '\\';
  FtpClient& ftp = ConnectedFtp(form);
  NetProgress progress(form, local);
  if (!remote.empty()) {
    ftp.MakeFolder(remote, progress.Watch());
    const TransferOutcome entered = ftp.ChangeFolder(remote, progress.Watch());
    if (!entered.ok) RaiseScriptError(form.Base(), entered.message);
  }
  UploadFolderContents(form, ftp, progress, local);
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
    {"FTP接続"_sj, ""_sj, CmdId::FtpConnect, cmd_ftp_connect},
    {"FTPアップロード"_sj, "?を,?へ"_sj, CmdId::FtpUpload, cmd_ftp_upload},
    {"FTPフォルダアップロード"_sj, "?を,?へ"_sj, CmdId::FtpUploadFolder, cmd_ftp_upload_folder},
    {"FTPダウンロード"_sj, "?を,?へ"_sj, CmdId::FtpDownload, cmd_ftp_download},
    {"FTP切断"_sj, ""_sj, CmdId::FtpDisconnect, cmd_ftp_disconnect},
    {"FTP転送モード"_sj, "?の"_sj, CmdId::FtpTransferMode, cmd_ftp_transfer_mode},
    {"FTP作業フォルダ"_sj, "?へ"_sj, CmdId::FtpChangeFolder, cmd_ftp_change_folder},
    {"FTPフォルダ作成"_sj, "?の"_sj, CmdId::FtpCreateFolder, cmd_ftp_make_folder},
    {"FTPファイル削除"_sj, "?の"_sj, CmdId::FtpDeleteFile, cmd_ftp_delete_file},
    {"FTPフォルダ削除"_sj, "?の"_sj, CmdId::FtpDeleteFolder, cmd_ftp_remove_folder},
    {"FTPファイル列挙"_sj, "?の"_sj, CmdId::FtpListFiles, cmd_ftp_list_files},
    {"FTPファイル情報"_sj, "?の"_sj, CmdId::FtpFileInfo, cmd_ftp_file_info},
    {"FTPフォルダ列挙"_sj, "?の"_sj, CmdId::FtpListFolders, cmd_ftp_list_folders},
    {"FTPファイル属性変更"_sj, "?を,?に"_sj, CmdId::FtpSetFileAttributes, cmd_ftp_change_mode},
    {"FTPファイル名変更"_sj, "?から,?へ"_sj, CmdId::FtpRenameFile, cmd_ftp_rename},
    {"FTP親フォルダ移動"_sj, ""_sj, CmdId::FtpParentFolder, cmd_ftp_parent_folder},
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
