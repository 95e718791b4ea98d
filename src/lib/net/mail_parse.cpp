// Reading a received mail message: its headers, text parts and attachments, and the summary file made of them.
#include "lib/net/mail_parse.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/exec/messages.hpp"
#include "base/base64.hpp"
#include "lib/net/mail_header.hpp"
#include "lib/text/jis_codes.hpp"
#include "lib/text/text_scan.hpp"

namespace sora {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = LowerAscii(c);
  return lowered;
}

bool SameLetters(std::string_view a, std::string_view b) { return Lowered(a) == Lowered(b); }

// headers keeps every field in arrival order, duplicates included; body views the text given to
// SplitEntity, so that text must outlive the entity.
struct Entity {
  std::vector<std::pair<std::string, std::string>> headers;  // unfolded
  std::string_view body;
};

// Splits headers from body at the first empty line and unfolds continued
// header lines.
Entity SplitEntity(std::string_view text) {
  Entity entity;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // Lines may end in LF or CR LF; the CR is dropped here so the empty-line test finds the end of
    // the headers either way.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    if (line.empty()) break;
    // Once a header exists, a line starting with a blank continues it: the line's trimmed text is
    // appended after one space.
    if ((line[0] == ' ' || line[0] == '\t') && !entity.headers.empty()) {
      entity.headers.back().second += std::string(TrimBlanks(line)).insert(0, " ");
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    entity.headers.emplace_back(std::string(line.substr(0, colon)), std::string(TrimBlanks(line.substr(colon + 1))));
  }
  // When no empty line comes, at has passed the end of the text and the body is empty.
  entity.body = at < text.size() ? text.substr(at) : std::string_view();
  return entity;
}

// The first header with that name, compared case-insensitively, wins; a missing header gives an
// empty string.
std::string HeaderOf(const Entity& entity, std::string_view name) {
  for (const auto& [key, value] : entity.headers)
    if (SameLetters(key, name)) return value;
  return std::string();
}

// A parameter of a structured header value (boundary, name, filename); a
// quoted value may hold ";".
std::string ParameterOf(std::string_view value, std::string_view name) {
  constexpr auto npos = std::string_view::npos;
  // Only text after the first ';' is searched, so the leading type is never taken for a parameter;
  // for attachment; filename="a;b.txt" the quoted value a;b.txt comes back whole.
  std::size_t at = value.find(';');
  while (at != npos) {
    const std::size_t equals = value.find('=', at + 1);
    if (equals == npos) break;
    const std::string_view key = TrimBlanks(value.substr(at + 1, equals - at - 1));
    std::size_t start = equals + 1;
    while (start < value.size() && (value[start] == ' ' || value[start] == '\t')) ++start;
    std::string parsed;
    std::size_t end = npos;
    if (start < value.size() && value[start] == '"') {
      const std::size_t close = value.find('"', start + 1);
      // An unclosed quote takes the rest of the value and ends the scan.
      parsed = value.substr(start + 1, close == npos ? npos : close - start - 1);
      end = close == npos ? npos : value.find(';', close);
    } else {
      end = value.find(';', start);
      parsed = TrimBlanks(value.substr(start, end == npos ? npos : end - start));
    }
    if (SameLetters(key, name)) return parsed;
    at = end;
  }
  return std::string();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DecodeQuotedPrintable(std::string_view text) {
  std::string decoded;
  // "=41" becomes byte 65 (4*16+1); an = followed by CR LF or LF is a soft break and yields
  // nothing; any other = is kept as it is.
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '=') {
      decoded += text[at];
      continue;
    }
    if (at + 2 < text.size() && text[at + 1] == '\r' && text[at + 2] == '\n') {
      at += 2;  // soft line break
    } else if (at + 1 < text.size() && text[at + 1] == '\n') {
      at += 1;
    } else if (at + 2 < text.size() && HexValue(text[at + 1]) >= 0 && HexValue(text[at + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[at + 1]) * 16 + HexValue(text[at + 2]));
      at += 2;
    } else {
      decoded += '=';
    }
  }
  return decoded;
}

std::string DecodedContent(const Entity& entity) {
  // Encoding names are compared lower-cased; anything other than base64 or quoted-printable, a
  // missing header included, returns the body unchanged.
  const std::string encoding = Lowered(HeaderOf(entity, "Content-Transfer-Encoding"));
  if (encoding == "base64") return Base64Decode(entity.body);
  if (encoding == "quoted-printable") return DecodeQuotedPrintable(entity.body);
  return std::string(entity.body);
}

std::string ToShiftJis(std::string_view text) { return ConvertKanjiCode(text, DetectKanjiCode(text), kCodeSjis); }

void WalkEntity(std::string_view text, ReceivedMail& mail, int depth) {
  const Entity entity = SplitEntity(text);
  const std::string type = HeaderOf(entity, "Content-Type");
  const std::string boundary = ParameterOf(type, "boundary");
  // depth stops the recursion after 20 nested levels; a deeper multipart falls through and, having
  // a non-text type, ends up as an attachment.
  if (Lowered(type).starts_with("multipart/") && !boundary.empty() && depth < 20) {
    const std::string mark = "--" + boundary;
    std::size_t at = entity.body.find(mark);
    while (at != std::string_view::npos) {
      std::size_t start = at + mark.size();
      // A delimiter followed by -- closes the multipart; otherwise the rest of its line is skipped
      // and the part's headers begin on the next line.
      if (entity.body.substr(start, 2) == "--") break;
      const std::size_t line_end = entity.body.find('\n', start);
      if (line_end == std::string_view::npos) break;
      start = line_end + 1;
      // Only a delimiter at the start of a line ends the part; without a next one, the part runs
      // to the end of the body.
      std::size_t next = entity.body.find("\n" + mark, start);
      const std::size_t end = next == std::string_view::npos ? entity.body.size() : next + 1;
      std::string_view part = entity.body.substr(start, end - start);
      // The line end before the next boundary belongs to the boundary.
      if (part.ends_with("\r\n")) part.remove_suffix(2);
      else if (part.ends_with("\n")) part.remove_suffix(1);
      WalkEntity(part, mail, depth + 1);
      // at moves to the start of the next delimiter, just past the newline before it.
      at = next == std::string_view::npos ? next : next + 1;
    }
    return;
  }
  const std::string disposition = HeaderOf(entity, "Content-Disposition");
  std::string file_name = ParameterOf(disposition, "filename");
  if (file_name.empty()) file_name = ParameterOf(type, "name");
  const bool text_part = type.empty() || Lowered(type).starts_with("text/");
  // A file name, an attachment disposition or any non-text type makes an attachment; a part
  // without Content-Type counts as text, and text parts are appended to body in order after
  // conversion to Shift-JIS.
  if (!file_name.empty() || Lowered(disposition).starts_with("attachment") || !text_part) {
    mail.attachments.push_back(ReceivedAttachment{DecodeMailHeader(file_name), DecodedContent(entity)});
    return;
  }
  mail.body += ToShiftJis(DecodedContent(entity));
}

// Address lists as "a, b": each comma-separated entry decoded and trimmed.
std::string AddressList(std::string_view header) {
  std::string list;
  // Each comma-separated entry is decoded and trimmed on its own, and empty entries are skipped,
  // so "a,,b" gives "a, b".
  for (std::string_view entry : SplitAt(header, ",")) {
    const std::string decoded(TrimBlanks(DecodeMailHeader(entry)));
    if (decoded.empty()) continue;
    if (!list.empty()) list += ", ";
    list += decoded;
  }
  return list;
}

}  // namespace

std::string LocalMailDate(std::string_view header) {
  static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  std::string text(header);
  // Drops the weekday through its comma, when there is one, so the scan starts at the day.
  if (const std::size_t comma = text.find(','); comma != std::string::npos) text.erase(0, comma + 1);
  int day = 0, year = 0, hour = 0, minute = 0, second = 0;
  char month_name[4] = {};
  char zone[8] = {};
  // read counts the fields filled; seconds are optional, but without them the zone is never read,
  // because the scan stops at the missing colon.
  const int read = std::sscanf(text.c_str(), " %d %3s %d %d:%d:%d %7s", &day, month_name, &year, &hour, &minute,
                               &second, zone);
  if (read < 5) return std::string();
  int month = -1;
  for (int index = 0; index < 12; ++index)
    if (Lowered(month_name) == kMonths[index]) month = index;
  if (month < 0) return std::string();
  long offset = 0;
  // Only a sign and four digits give an offset: "+0530" yields 530, then (5*60+30)*60 = 19800
  // seconds; a zone name such as GMT leaves the offset at 0.
  if ((zone[0] == '+' || zone[0] == '-') && std::strlen(zone) == 5) {
    const long digits = std::strtol(zone + 1, nullptr, 10);
    offset = (digits / 100 * 60 + digits % 100) * 60 * (zone[0] == '-' ? -1 : 1);
  }
  std::tm utc{};
  // Two-digit years below 50 fall in the 2000s and the others in the 1900s: 7 gives tm_year 107,
  // and 99 gives 99.
  utc.tm_year = year < 100 ? year + (year < 50 ? 2000 : 1900) - 1900 : year - 1900;
  utc.tm_mon = month;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = read >= 6 ? second : 0;
  // timegm reads the fields as UTC, and subtracting offset turns the sender's wall time into the
  // true instant before localtime_r renders it in the local zone.
  const std::time_t moment = timegm(&utc) - offset;
  std::tm local{};
  localtime_r(&moment, &local);
  char formatted[32] = {};
  std::strftime(formatted, sizeof formatted, "%Y/%m/%d %H:%M:%S", &local);
  return formatted;
}

ReceivedMail ParseReceivedMail(std::string_view raw) {
  ReceivedMail mail;
  const Entity top = SplitEntity(raw);
  // Headers come from the top entity only, while WalkEntity parses raw again from the start to
  // collect the body and the attachments.
  mail.replyTo = AddressList(HeaderOf(top, "Reply-To"));
  mail.from = AddressList(HeaderOf(top, "From"));
  mail.to = AddressList(HeaderOf(top, "To"));
  mail.date = LocalMailDate(HeaderOf(top, "Date"));
  std::string subject = HeaderOf(top, "Subject");
  // A JIS subject that lost its first escape byte on the way.
  if (subject.starts_with("$B")) subject.insert(0, "\x1B");
  mail.subject = std::string(TrimBlanks(DecodeMailHeader(subject)));
  WalkEntity(raw, mail, 0);
  return mail;
}

std::string AttachmentListName(std::string_view file_name) {
  // "report 2 final.txt" is listed as "2 final.txt", and "a.txt " with nothing after the blank is
  // listed as "a.txt".
  const std::size_t blank = file_name.find(' ');
  if (blank == std::string_view::npos) return std::string(file_name);
  const std::string_view after = file_name.substr(blank + 1);
  return std::string(after.empty() ? file_name.substr(0, blank) : after);
}

std::string MailSummaryText(const ReceivedMail& mail, const std::vector<std::string>& listed) {
  std::string text;
  if (!mail.replyTo.empty()) text += std::string(msg::kMailSummaryReplyTo) + mail.replyTo + "\r\n";
  std::string from = mail.from;
  // Double quotes are dropped from the sender text only; the other values go in unchanged.
  std::erase(from, '"');
  text += std::string(msg::kMailSummaryFrom) + from + "\r\n";
  text += std::string(msg::kMailSummaryTo) + mail.to + "\r\n";
  text += std::string(msg::kMailSummaryDate) + mail.date + "\r\n";
  text += std::string(msg::kMailSummarySubject) + mail.subject + "\r\n";
  for (const std::string& name : listed) text += std::string(msg::kMailSummaryAttachment) + name + "\r\n";
  text += "\r\n";
  // The body heading is followed by a blank line and then the body, with no line end added after
  // it.
  text += std::string(msg::kMailSummaryBody) + "\r\n\r\n" + mail.body;
  return text;
}

}  // namespace sora
