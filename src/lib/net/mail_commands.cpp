// Mail commands: sending and receiving mail, mail headers and mailbox text.
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "base/encoding.hpp"
#include "base/paths.hpp"
#include "base/sjis.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "lib/files/atomic_file.hpp"
#include "lib/files/file_search.hpp"
#include "lib/files/file_system.hpp"
#include "lib/files/path_names.hpp"
#include "lib/net/mail_header.hpp"
#include "lib/net/mail_message.hpp"
#include "lib/net/mail_parse.hpp"
#include "lib/net/net_progress.hpp"
#include "lib/net/pop3_client.hpp"
#include "lib/net/smtp_client.hpp"
#include "lib/text/letter_case.hpp"
#include "lib/text/text_scan.hpp"

namespace sora {

namespace {

// The header commands never fail: whatever goes wrong gives the empty text.
template <std::string (*Transform)(std::string_view)>
void cmd_header_text(TfrmSora& form) {
  const std::string text = PopArg(form);
  std::string result;
  // Transform is EncodeMailHeader or DecodeMailHeader, fixed per row of kRows; any std::exception
  // it throws is swallowed, so a malformed header gives the empty text rather than a script error.
  try {
    result = Transform(text);
  } catch (const std::exception&) {
    result.clear();
  }
  SetTextResult(form, std::move(result));
}

// The variable named by the argument loses its first message, which goes
// to それ.
void cmd_mailbox_message(TfrmSora& form) {
  THashNode* mailbox = PopVariable(form, false);
  std::string rest;
  // TakeMailboxMessage returns the first message and leaves the remaining text in rest; writing
  // rest back means each call walks one message further through the same variable until it holds
  // nothing.
  std::string message = TakeMailboxMessage(mailbox->GetValue(), rest);
  mailbox->SetValue(std::move(rest));
  // The type tag is set to "s" together with the new value, whatever the variable held before.
  mailbox->TypeTag = "s";
  SetTextResult(form, std::move(message));
}

// A port or flag variable: read as a number, truncated toward zero.
long NumberVariable(TfrmSora& form, std::string_view name) {
  // strtold reads only the leading number and gives 0 for text that does not start with one: "587"
  // gives 587, "25.9" gives 25, "abc" gives 0.
  return static_cast<long>(std::strtold(SystemText(form, name).c_str(), nullptr));
}

// Adds a message to the collected error text without ending the command:
// the failure that follows is reported with it.
void NoteError(TfrmSora& form, std::string_view message) {
  // Each note becomes one CRLF-ended line of the collected error text, formatted with the form's
  // current position.
  CollectedErrorText() += FormatErrorLine(form.Base(), message) + "\r\n";
}

// The attachments, each found by the file search order; a missing file
// is a send error, and then a failure to compose the message.
std::vector<MailAttachment> ReadAttachments(TfrmSora& form) {
  std::vector<MailAttachment> attachments;
  for (const std::string& line : TextLines(SystemText(form, "メール添付ファイル"_sj))) {
    // Blank lines, such as the one a trailing line end leaves, name no attachment.
    if (line.empty()) continue;
    const std::string path = SearchFile(form, line);
    // The file is read only when IsFileNative accepts the path; a rejected path and a failed read
    // both leave bytes empty.
    auto bytes = IsFileNative(ToNativePath(path)) ? ReadFileBytes(ToNativePath(path)) : std::nullopt;
    if (!bytes) {
      // The missing path is noted first so that the compose failure raised next is reported
      // together with it.
      NoteError(form, Format(msg::kMailSendError, Format(msg::kMailAttachmentMissing, path)));
      RaiseScriptError(form.Base(), msg::kMailComposeFailed);
    }
    // Only the file-name part of the path goes into the message.
    attachments.push_back(MailAttachment{FileNamePartOf(path), std::move(*bytes)});
  }
  return attachments;
}

void cmd_send_mail(TfrmSora& form) {
  OutgoingMail mail;
  const std::string host = SystemText(form, "メールホスト"_sj);
  mail.to = SystemText(form, "メール送信先"_sj);
  mail.body = SystemText(form, "メール本文"_sj);
  // The three required variables are checked before any other variable is read or any attachment
  // loaded.
  if (host.empty()) RaiseScriptError(form.Base(), msg::kMailSendError, msg::kMailNoHost);
  if (mail.to.empty()) RaiseScriptError(form.Base(), msg::kMailSendError, msg::kMailNoRecipient);
  if (mail.body.empty()) RaiseScriptError(form.Base(), msg::kMailSendError, msg::kMailNoBody);
  mail.subject = SystemText(form, "メールタイトル"_sj);
  mail.cc = SystemText(form, "メールCC"_sj);
  mail.bcc = SystemText(form, "メールBCC"_sj);
  mail.fromAddress = SystemText(form, "メール送信元"_sj);
  mail.fromName = SystemText(form, "メール送信者名"_sj);
  mail.attachments = ReadAttachments(form);
  // The boundary is built from the time in whole seconds, so two messages composed within the same
  // second share one.
  const std::string message = ComposeMail(mail, MailDateNow(), "=_soramoku_" + std::to_string(std::time(nullptr)));

  MailServer server;
  server.host = SjisToUtf8(host);
  server.port = NumberVariable(form, "メールSMTPポート"_sj);
  server.user = SjisToUtf8(SystemText(form, "メールID"_sj));
  server.password = SjisToUtf8(SystemText(form, "メールパスワード"_sj));
  // Authentication is on when the method text contains LOGIN in any letter case, e.g. "auth login"
  // or "SMTP-LOGIN".
  server.authenticate = ToUpperText(SystemText(form, "メール認証方式"_sj)).find("LOGIN") != std::string::npos;
  TransferOutcome outcome;
  {
    NetProgress progress(form, msg::kMailLabelConnecting);
    progress.Dialog().SetMessage(msg::kMailLabelSending);
    outcome = SendMailMessage(server, mail.fromAddress, EnvelopeRecipients(mail), message, progress.Watch());
    if (outcome.ok) {
      progress.Dialog().SetPosition(100);
      progress.Dialog().SetMessage(msg::kMailLabelDone);
    }
  }
  if (outcome.ok) return;
  NoteTransferCause(form, outcome);
  // A failure to connect is reported without the client's message; any later failure carries it.
  if (outcome.notConnected) RaiseScriptError(form.Base(), msg::kMailConnectFailed);
  RaiseScriptError(form.Base(), msg::kMailSendFailed, outcome.message);
}

// The folder messages are received into: "/" at its end, and a relative
// name taken against the program's folder.
std::string ReceiveFolder(TfrmSora& form, std::string_view argument) {
  std::string folder = WithSlashes(argument);
  if (!folder.ends_with('/')) folder += '/';
  // A relative argument such as "inbox" becomes "inbox/" and is then prefixed with the program's
  // folder; an absolute one is kept as given.
  if (!IsAbsoluteName(folder)) folder = form.Base().ProgramFolder + folder;
  return folder;
}

// Writes one received file after the security check; false when the
// policy refused it.
bool SaveReceived(TfrmSora& form, const std::string& path, std::string_view bytes) {
  // SecurityCheck returns true when the policy refused the write, and nothing is written then.
  if (SecurityCheck(form, path, Format(msg::kConfirmWriteFile, path))) return false;
  if (!ReplaceFileAtomically(ToNativePath(path), bytes))
    throw std::runtime_error(Format(msg::kFileAccessFailed, path));
  return true;
}

// Saves message number's attachments, summary (the first free N.txt) and
// raw text (N.eml) into the folder.
void SaveReceivedMessage(TfrmSora& form, const std::string& folder, const std::string& raw) {
  const ReceivedMail mail = ParseReceivedMail(raw);
  std::vector<std::string> listed;
  for (const ReceivedAttachment& attachment : mail.attachments) {
    // The untrimmed name is what the summary lists; only the copy on disk is cleaned and made
    // unique.
    const std::string list_name = AttachmentListName(attachment.fileName);
    std::string name(TrimBlanks(list_name));
    // A name from the sender never leaves the folder: single-byte folder
    // separators become "_" (a trail byte 0x5C is part of its character).
    for (std::size_t at = 0; at < name.size(); at += IsLeadByte(name[at]) ? 2 : 1)
      if (name[at] == '/' || name[at] == '\\') name[at] = '_';
    // "", "." and ".." become "_", "_." and "_..", names that stay inside the folder.
    if (name.empty() || name == "." || name == "..") name = "_" + name;
    while (ExistsNative(ToNativePath(folder + name))) name.insert(0, "_");
    // The attachment is listed in the summary whether or not the policy let it be written.
    SaveReceived(form, folder + name, attachment.bytes);
    listed.push_back(list_name);
  }
  int number = 1;
  while (ExistsNative(ToNativePath(folder + std::to_string(number) + ".txt"))) ++number;
  const std::string stem = folder + std::to_string(number);
  // The raw .eml is written only when the summary was allowed, so no .eml exists without its .txt.
  if (SaveReceived(form, stem + ".txt", MailSummaryText(mail, listed))) SaveReceived(form, stem + ".eml", raw);
}

void cmd_receive_mail(TfrmSora& form) {
  const std::string folder = ReceiveFolder(form, PopArg(form));
  // A refused folder ends the command quietly, before any connection is made.
  if (SecurityCheck(form, folder, Format(msg::kConfirmCreateFolder, folder))) return;  // refused
  std::error_code error;
  // The error code is ignored; the check on the next line accepts a folder that already existed
  // and catches any real failure.
  std::filesystem::create_directories(ToNativePath(folder), error);
  if (!IsFolderNative(ToNativePath(folder))) RaiseScriptError(form.Base(), msg::kMailReceiveError, msg::kMailFolderFailed);
  MailServer server;
  const std::string host = SystemText(form, "メールホスト"_sj);
  const std::string user = SystemText(form, "メールID"_sj);
  const std::string password = SystemText(form, "メールパスワード"_sj);
  if (host.empty()) RaiseScriptError(form.Base(), msg::kMailReceiveError, msg::kMailNoHost);
  if (user.empty()) RaiseScriptError(form.Base(), msg::kMailReceiveError, msg::kMailNoUser);
  if (password.empty()) RaiseScriptError(form.Base(), msg::kMailReceiveError, msg::kMailNoPassword);
  server.host = SjisToUtf8(host);
  server.port = NumberVariable(form, "メールPOP3ポート"_sj);
  server.user = SjisToUtf8(user);
  server.password = SjisToUtf8(password);
  // APOP is chosen when the method text contains it in any letter case.
  server.authenticate = ToUpperText(SystemText(form, "メール認証方式"_sj)).find("APOP") != std::string::npos;
  // Any number other than zero turns deletion on; text that is not a number leaves it off.
  const bool delete_received = NumberVariable(form, "メールサーバーから削除"_sj) != 0;

  NetProgress progress(form, msg::kMailLabelReceiveConnecting);
  Pop3Session session(server, progress.Watch());
  int count = 0;
  const TransferOutcome counted = session.Count(count);
  if (!counted.ok) {
    NoteTransferCause(form, counted);
    RaiseScriptError(form.Base(), msg::kMailReceiveError, counted.message);
  }
  progress.Dialog().SetMessage(Format(msg::kMailLabelWaiting, std::to_string(count)));
  // Messages are numbered from 1 to the count taken at the start of the session.
  for (int number = 1; number <= count; ++number) {
    progress.Dialog().SetPosition(0);
    progress.Dialog().SetMessage(Format(msg::kMailLabelReceiving, std::to_string(number), std::to_string(count)));
    std::string raw;
    const TransferOutcome retrieved = session.Retrieve(number, raw);
    if (!retrieved.ok) {
      const std::string cause =
          Format(msg::kMailReceiveError, Format(msg::kMailMessageFailed, std::to_string(number)));
      RaiseScriptError(form.Base(), msg::kMailReceiveError, Format(msg::kMailReceiveFailed, cause));
    }
    try {
      SaveReceivedMessage(form, folder, raw);
    } catch (const std::exception& failure) {
      RaiseScriptError(form.Base(), msg::kMailReceiveError, Format(msg::kMailReceiveFailed, failure.what()));
    }
    // Marking follows the save, so a message is marked only after its files have been written.
    if (delete_received) session.MarkDeleted(number);
    progress.Dialog().SetPosition(100);
  }
}
// Each row gives the command's name, its argument pattern, its id and its handler.
const CommandDef kRows[] = {
    {"メールヘッダエンコード"_sj, "?を"_sj, CmdId::MailHeaderEncode, cmd_header_text<EncodeMailHeader>},
    {"メールヘッダデコード"_sj, "?を"_sj, CmdId::MailHeaderDecode, cmd_header_text<DecodeMailHeader>},
    {"MBXメッセージ取得"_sj, "?から"_sj, CmdId::MbxMessage, cmd_mailbox_message},
    {"メール送信"_sj, ""_sj, CmdId::SendMail, cmd_send_mail},
    {"メール受信"_sj, "?へ"_sj, CmdId::ReceiveMail, cmd_receive_mail},
};

}  // namespace

// A const object at namespace scope has internal linkage by default; the extern declaration gives
// kMailFamily external linkage so other files can refer to it.
extern const CommandFamily kMailFamily;
const CommandFamily kMailFamily{"メール"_sj, kRows};

}  // namespace sora
