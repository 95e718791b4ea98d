// Composing an outgoing mail message: ISO-2022-JP headers and body, attachments as MIME parts.
#include "lib/net/mail_message.hpp"

#include <ctime>

#include "base/sjis_literal.hpp"
#include "base/base64.hpp"
#include "lib/net/mail_header.hpp"
#include "lib/text/jis_codes.hpp"
#include "lib/text/text_scan.hpp"

namespace sora {
namespace {

constexpr std::string_view kMailer = "soramoku 1.85b";
constexpr std::size_t kBase64LineLength = 76;

// Each ASCII double quote becomes the full-width Shift-JIS one, so a name placed inside a quoted
// header parameter cannot close the quotes early.
std::string WithoutAsciiQuotes(std::string_view text) {
  std::string result;
  for (const char c : text) {
    if (c == '"') {
      result += "”"_sj;
    } else {
      result += c;
    }
  }
  return result;
}

std::string EncodedText(std::string_view text) { return EncodeMailHeader(WithoutAsciiQuotes(text)); }

// Lines end in CR LF on the wire, whatever the script wrote.
std::string WithCrLf(std::string_view text) {
  std::string result;
  for (const std::string& line : TextLines(text)) result += line + "\r\n";
  return result;
}

// Wraps the Base64 text every kBase64LineLength characters, each line ending in CR LF; 100 bytes
// give 136 characters, so one line of 76 and one of 60.
std::string Base64Lines(std::string_view bytes) {
  const std::string encoded = Base64Encode(bytes);
  std::string result;
  for (std::size_t at = 0; at < encoded.size(); at += kBase64LineLength)
    result += encoded.substr(at, kBase64LineLength) + "\r\n";
  return result;
}

}  // namespace

// A CR, an LF or a CR LF ends a line: "a" CR LF "b" LF gives a and b, "a" LF LF "b" gives a, an
// empty line and b, and empty text gives no lines.
std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\r' && text[at] != '\n') continue;
    lines.emplace_back(text.substr(start, at - start));
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    start = at + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string JoinedAddressList(std::string_view lines) {
  std::string joined;
  bool first = true;
  for (const std::string& line : TextLines(lines)) {
    if (!first) joined += ',';
    joined += TrimBlanks(line);
    first = false;
  }
  return joined;
}

// Only the first '<' and the last '>' of a trimmed line count, so "Name <x@y>" yields x@y; a line
// without both, or with '>' before '<', is taken whole.
std::vector<std::string> EnvelopeRecipients(const OutgoingMail& mail) {
  std::vector<std::string> recipients;
  for (const std::string* list : {&mail.to, &mail.cc, &mail.bcc}) {
    for (const std::string& line : TextLines(*list)) {
      std::string_view address = TrimBlanks(line);
      const std::size_t open = address.find('<');
      const std::size_t close = address.rfind('>');
      if (open != std::string_view::npos && close != std::string_view::npos && open < close)
        address = address.substr(open + 1, close - open - 1);
      if (!address.empty()) recipients.emplace_back(address);
    }
  }
  return recipients;
}

std::string ComposeMail(const OutgoingMail& mail, std::string_view date, std::string_view boundary) {
  std::string message;
  const std::string from_name = EncodedText(mail.fromName);
  // With an empty encoded name, From is the bare address; otherwise it is the encoded name
  // followed by the address in angle brackets.
  message += "From: " + (from_name.empty() ? mail.fromAddress : from_name + " <" + mail.fromAddress + ">") + "\r\n";
  message += "Reply-To: " + mail.fromAddress + "\r\n";
  // Names in the address lists travel as encoded words too: raw Shift-JIS
  // bytes have no place in a header.
  message += "To: " + EncodeMailHeader(JoinedAddressList(mail.to)) + "\r\n";
  // The Cc header is left out only when the variable's string is empty.
  if (!mail.cc.empty()) message += "Cc: " + EncodeMailHeader(JoinedAddressList(mail.cc)) + "\r\n";
  message += "Subject: " + EncodedText(mail.subject) + "\r\n";
  message += "Date: " + std::string(date) + "\r\n";
  message += "MIME-Version: 1.0\r\n";
  message += "X-Mailer: " + std::string(kMailer) + "\r\n";
  const std::string text_headers =
      "Content-Type: text/plain; charset=iso-2022-jp\r\nContent-Transfer-Encoding: 7bit\r\n";
  // The body is converted to JIS before its line ends are normalized, so the plain and multipart
  // forms carry the same CR LF text.
  const std::string body = WithCrLf(ConvertKanjiCode(mail.body, kCodeSjis, kCodeJis));
  if (mail.attachments.empty()) return message + text_headers + "\r\n" + body;

  const std::string bound(boundary);
  // The caller's boundary is used exactly as given and must not appear as a line inside the body
  // text.
  message += "Content-Type: multipart/mixed; boundary=\"" + bound + "\"\r\n\r\n";
  message += "This is a multi-part message in MIME format.\r\n\r\n";
  message += "--" + bound + "\r\n" + text_headers + "\r\n" + body;
  for (const MailAttachment& attachment : mail.attachments) {
    const std::string name = EncodedText(attachment.fileName);
    // Base64Lines ends in CR LF, and so does a non-empty body, so this extra CR LF leaves a blank
    // line before each delimiter.
    message += "\r\n--" + bound + "\r\n";
    message += "Content-Type: application/octet-stream; name=\"" + name + "\"\r\n";
    message += "Content-Transfer-Encoding: base64\r\n";
    message += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
    message += Base64Lines(attachment.bytes);
  }
  // The closing delimiter, with its trailing --, ends the multipart body.
  message += "\r\n--" + bound + "--\r\n";
  return message;
}

std::string MailDateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills local with the local time, and %z then gives the numeric offset from UTC,
  // such as +0900.
  localtime_r(&now, &local);
  // The C locale (the program never sets LC_TIME) gives English day and
  // month names, as mail dates need.
  char text[64] = {};
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S %z", &local);
  return text;
}

}  // namespace sora
