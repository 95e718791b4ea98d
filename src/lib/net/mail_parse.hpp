// Reading a received mail message: its headers, text parts and attachments, and the summary file made of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sora {

struct ReceivedAttachment {
  std::string fileName;  // Shift-JIS, as the message names it (see AttachmentSaveName)
  std::string bytes;
};

// A message's readable parts, in Shift-JIS.
struct ReceivedMail {
  std::string replyTo;
  std::string from;
  std::string to;
  std::string date;  // "yyyy/mm/dd hh:mm:ss" in local time; empty when the header cannot be read
  std::string subject;
  std::vector<ReceivedAttachment> attachments;
  std::string body;  // the text parts in order, converted from their detected encoding
};

// Parses a raw message (lines ending in CR LF or LF).  Multipart messages
// are walked in order, nested ones included; a part with a file name, or
// marked as an attachment, is an attachment; other text parts are body.
// Base64 and quoted-printable contents are decoded.
ReceivedMail ParseReceivedMail(std::string_view raw);

// The file name an attachment is listed under: when it contains a blank,
// the text after the first blank (or before it, when nothing follows).
std::string AttachmentListName(std::string_view file_name);

// The summary file's text, lines ending in CR LF; listed are the names the
// attachments were listed under.
std::string MailSummaryText(const ReceivedMail& mail, const std::vector<std::string>& listed);

// A mail Date header value ("Sun, 13 Dec 2026 04:29:02 +0900") as local
// "yyyy/mm/dd hh:mm:ss", or empty when it cannot be read.
std::string LocalMailDate(std::string_view header);

}  // namespace sora
