// Composing an outgoing mail message: ISO-2022-JP headers and body, attachments as MIME parts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sora {

struct MailAttachment {
  std::string fileName;  // Shift-JIS, without folder
  std::string bytes;
};

// What the mail system variables say, in Shift-JIS.
struct OutgoingMail {
  std::string fromAddress;
  std::string fromName;
  std::string subject;
  std::string to;   // the variables' lines as they are
  std::string cc;
  std::string bcc;
  std::string body;
  std::vector<MailAttachment> attachments;
};

// The lines of a multi-line value: they end at CR LF, LF or CR; a line end
// at the very end gives no further empty line.
std::vector<std::string> TextLines(std::string_view text);

// A list variable's lines, each trimmed, joined by "," (an empty line gives
// an empty entry).
std::string JoinedAddressList(std::string_view lines);

// The bare addresses of all recipients (To, Cc and Bcc), for the envelope:
// the part in angle brackets when a line has one; empty lines are left out.
std::vector<std::string> EnvelopeRecipients(const OutgoingMail& mail);

// The message as sent, lines ending in CR LF.  Japanese header texts (the
// names in To and Cc included) are encoded words (an ASCII double quote in the subject, the sender's name or
// an attachment's name becomes a full-width one first); the body is
// ISO-2022-JP in 7 bits.  With attachments the message is multipart/mixed:
// the text first, then each file in Base64.  Bcc is not among the headers.
std::string ComposeMail(const OutgoingMail& mail, std::string_view date, std::string_view boundary);

// The current local time as a mail Date header value.
std::string MailDateNow();

}  // namespace sora
