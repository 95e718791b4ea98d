// Texts the network commands build and read: form bodies, request URLs, Japanese mail headers, mailbox messages.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <cstdlib>
#include <ctime>

#include "base/sjis_literal.hpp"
#include "lib/net/form_encoding.hpp"
#include "lib/net/http_client.hpp"
#include "lib/net/mail_header.hpp"
#include "lib/net/mail_message.hpp"
#include "lib/net/mail_parse.hpp"

using namespace sora;

// The cases show that only ASCII letters and digits pass through unchanged. A blank becomes '+',
// and every other byte becomes %XX with upper-case hex, including the marks -_.~* that many URL
// encoders leave alone. A Shift_JIS character is escaped byte by byte, so "あ" gives two escapes.
TEST(FormEncode, KeepsOnlyLettersAndDigits) {
  struct Case { std::string_view in; std::string_view out; };
  const Case cases[] = {
      {"a b&c", "a+b%26c"},
      {"Az09", "Az09"},
      {"-_.~*", "%2D%5F%2E%7E%2A"},
      {"あ"_sj, "%82%A0"},
      {"表"_sj, "%95%5C"},  // the trail byte 0x5C is escaped like any other
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(FormEncode(c.in), c.out);
  }
}

TEST(FormBodyFromPairs, JoinsEncodedPairsInTableOrder) {
  // Each CRLF line is split at its first '=' only. In "a=1=x" the key is "a" and the value is
  // "1=x", whose '=' becomes %3D. The encoded pairs are joined with '&'.
  EXPECT_EQ(FormBodyFromPairs("q=a b"), "q=a+b");
  // The word table's own order (by hash bucket) decides, not the order of
  // the lines.
  EXPECT_EQ(FormBodyFromPairs("b=2\r\na=1=x\r\n"), "a=1%3Dx&b=2");
  // Empty input gives an empty body, with no stray '&' or '='.
  EXPECT_EQ(FormBodyFromPairs(""), "");
}

// Unlike FormEncode, a blank becomes %20 rather than '+'. Shift_JIS text is re-encoded as UTF-8
// escapes, so one character becomes three escapes.
TEST(RequestUrl, EscapesBlanksAndNonAscii) {
  EXPECT_EQ(RequestUrl("http://h/a b"), "http://h/a%20b");
  EXPECT_EQ(RequestUrl("http://h/あ.txt"_sj), "http://h/%E3%81%82.txt");
  // The reserved characters ?, & and =, and an escape already present (%41), are left as they are,
  // so '%' is not escaped a second time.
  EXPECT_EQ(RequestUrl("http://h/?x=1&y=%41"), "http://h/?x=1&y=%41");
}

// Only runs of double-byte characters become encoded words, and the ASCII on either side stays
// outside them. Two adjacent characters ("あい") share one word rather than getting one each.
TEST(MailHeader, EncodesDoubleByteRunsAsWords) {
  struct Case { std::string_view in; std::string_view out; };
  const Case cases[] = {
      {"abc", "abc"},
      {"あ"_sj, "=?ISO-2022-JP?B?GyRCJCIbKEo=?="},
      {"あabc"_sj, "=?ISO-2022-JP?B?GyRCJCIbKEo=?=abc"},
      {"xあいy"_sj, "x=?ISO-2022-JP?B?GyRCJCIkJBsoSg==?=y"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(EncodeMailHeader(c.in), c.out);
  }
}

// The charset name and the B marker match in any letter case. A word in another charset, such as
// UTF-8, is passed through verbatim.
TEST(MailHeader, DecodesIsoWordsOnly) {
  struct Case { std::string_view in; std::string_view out; };
  const Case cases[] = {
      {"=?ISO-2022-JP?B?GyRCJCIbKEo=?=", "あ"_sj},
      {"=?iso-2022-jp?b?GyRCJCIbKEo=?=abc", "あabc"_sj},
      {"Re: =?ISO-2022-JP?B?GyRCJCIkJBsoSg==?= x", "Re: あい x"_sj},
      {"=?UTF-8?B?44GC?=", "=?UTF-8?B?44GC?="},
      {"=?ISO-2022-JP?B?abc", "abc"},     // no end mark: only the prefix goes
      {"ok\x01rest", "ok"},               // a control byte ends the text
      {"ab\xB1" "cd", "ab"},              // so does half-width katakana
      {"tab\tline\r\n", "tab\tline\r\n"},
  };
  // The trace shows the input, because several cases map different inputs to the same text. Tab,
  // CR and LF survive, but other control bytes and half-width katakana stop the scan and drop the
  // rest.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(DecodeMailHeader(c.in), c.out);
  }
}

TEST(MailHeader, JapaneseRoundTrips) {
  // These texts cover a word followed by ASCII and a long all-Japanese run. They also cover ソ and
  // 表, whose Shift_JIS trail byte is 0x5C, and a full-width blank between ASCII letters.
  const std::string_view texts[] = {"件名abc"_sj, "日本語の表題です"_sj, "ソフト表示"_sj, "a　b"_sj};
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DecodeMailHeader(EncodeMailHeader(text)), text);
  }
}

// A message ends at the first line that is exactly "." followed by CRLF, and that dot line stays
// in the returned message. A doubled ".." line does not end it. Without a dot line, the whole
// input is returned with CRLF appended and rest is left empty. Empty input gives empty results.
TEST(TakeMailboxMessage, SplitsAtTheDotLine) {
  struct Case { std::string_view in; std::string_view message; std::string_view rest; };
  const Case cases[] = {
      {"a\r\n.\r\nb", "a\r\n.\r\n", "b"},
      {"a\r\nb", "a\r\nb\r\n", ""},
      {".", ".\r\n", ""},
      {"x\r\n..\r\n.\r\n.\r\n", "x\r\n..\r\n.\r\n", ".\r\n"},
      {"a\n.\nb", "a\n.\nb\r\n", ""},  // a lone LF does not end a line
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    // rest is pre-filled so the test shows it is overwritten, not appended to.
    std::string rest = "old";
    EXPECT_EQ(TakeMailboxMessage(c.in, rest), c.message);
    EXPECT_EQ(rest, c.rest);
  }
}

TEST(MailAddresses, ListsAndEnvelope) {
  // Each CRLF line is trimmed of its blanks and the lines are joined with commas. An empty line is
  // kept as an empty entry, which is what produces ",,".
  EXPECT_EQ(JoinedAddressList(" a@x \r\n\r\nB <b@x>\r\n"), "a@x,,B <b@x>");
  OutgoingMail mail;
  // Recipients come from To, Cc and Bcc in that order. The address inside <...> is used when there
  // is one, blank lines are skipped, and the trailing LF after "d@x" is dropped.
  mail.to = "a@x\r\n 次郎 <b@x> "_sj;
  mail.cc = "\r\nc@x";
  mail.bcc = "d@x\n";
  const std::vector<std::string> expected = {"a@x", "b@x", "c@x", "d@x"};
  EXPECT_EQ(EnvelopeRecipients(mail), expected);
}

TEST(ComposeMail, JapaneseHeadersBodyAndAttachments) {
  OutgoingMail mail;
  mail.fromAddress = "t@x";
  mail.fromName = "山\"田"_sj;
  mail.subject = "件名abc"_sj;
  mail.to = "a@x";
  mail.bcc = "secret@x";
  mail.body = "あ\r\n.b"_sj;
  // A fixed date and boundary keep the composed text predictable.
  const std::string plain = ComposeMail(mail, "DATE", "BOUND");
  // The ASCII double quote in the sender's name is expected as a full-width ” inside the encoded
  // word.
  EXPECT_NE(plain.find("From: " + EncodeMailHeader("山”田"_sj) + " <t@x>\r\n"), std::string::npos);
  EXPECT_NE(plain.find("Subject: =?ISO-2022-JP?B?GyRCN29MPhsoSg==?=abc\r\n"), std::string::npos);
  EXPECT_NE(plain.find("Content-Type: text/plain; charset=iso-2022-jp\r\n"), std::string::npos);
  EXPECT_NE(plain.find("X-Mailer: soramoku 1.85b\r\n"), std::string::npos);
  EXPECT_EQ(plain.find("secret@x"), std::string::npos);  // Bcc stays in the envelope
  // The body follows the blank line after the headers, converted to JIS. The ".b" line is not
  // given an extra dot, and a final CRLF is added.
  EXPECT_TRUE(plain.ends_with("\r\n\r\n\x1B$B$\"\x1B(J\r\n.b\r\n"));

  // The attachment bytes start with NUL, so the length 3 is given explicitly. The bytes 0xFF and
  // 0x5C check that binary content survives the round trip.
  mail.attachments.push_back(MailAttachment{std::string("報告.bin"_sj), std::string("\0\xFF\x5C", 3)});
  const ReceivedMail back = ParseReceivedMail(ComposeMail(mail, "Sun, 13 Dec 2026 04:29:02 +0000", "BOUND"));
  ASSERT_EQ(back.attachments.size(), 1u);
  EXPECT_EQ(back.attachments[0].fileName, "報告.bin"_sj);
  EXPECT_EQ(back.attachments[0].bytes, std::string("\0\xFF\x5C", 3));
  EXPECT_EQ(back.subject, "件名abc"_sj);
  EXPECT_EQ(back.body, "あ\r\n.b\r\n"_sj);
  // The name comes back decoded and still carries the full-width quote.
  EXPECT_EQ(back.from, "山”田 <t@x>"_sj);
}

TEST(ParseReceivedMail, ReadsOtherWritersMessages) {
  // This message was written elsewhere. Its To header is folded, its boundary is quoted and
  // contains ';', and it has a preamble. One part is quoted-printable UTF-8 with a soft line
  // break, and the other is a base64 attachment whose quoted file name contains a blank.
  const std::string raw =
      "From: \"Sender\" <s@x>\r\n"
      "To: a@x,\r\n b@x\r\n"
      "Reply-To: r@x\r\n"
      "Subject: $B$\"\x1B(J\r\n"  // a JIS subject that lost its first escape
      "Content-Type: multipart/mixed; boundary=\"b;1\"\r\n"
      "\r\n"
      "preamble\r\n"
      "--b;1\r\n"
      "Content-Type: text/plain; charset=utf-8\r\n"
      "Content-Transfer-Encoding: quoted-printable\r\n"
      "\r\n"
      "caf=C3=A9 =\r\nok\r\n"
      "--b;1\r\n"
      "Content-Type: application/octet-stream\r\n"
      "Content-Disposition: attachment; filename=\"my report.txt\"\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "\r\n"
      "aGk=\r\n"
      "--b;1--\r\n";
  const ReceivedMail mail = ParseReceivedMail(raw);
  EXPECT_EQ(mail.from, "\"Sender\" <s@x>");
  EXPECT_EQ(mail.to, "a@x, b@x");
  EXPECT_EQ(mail.replyTo, "r@x");
  EXPECT_EQ(mail.subject, "あ"_sj);
  // The message has no Date header, so date stays empty.
  EXPECT_EQ(mail.date, "");
  ASSERT_EQ(mail.attachments.size(), 1u);
  EXPECT_EQ(mail.attachments[0].fileName, "my report.txt");
  EXPECT_EQ(mail.attachments[0].bytes, "hi");
  EXPECT_NE(mail.body.find("ok"), std::string::npos);

  // In the summary the sender's quotes are gone. The attachment is listed by its
  // AttachmentListName form, and the body follows the label and a blank line.
  const std::string summary = MailSummaryText(mail, {AttachmentListName(mail.attachments[0].fileName)});
  EXPECT_EQ(summary, std::string("返信先:r@x\r\n送信者:Sender <s@x>\r\n受信者:a@x, b@x\r\n日時:\r\n件名:あ\r\n"
                                 "添付ファイル:report.txt\r\n\r\n本文:\r\n\r\n"_sj) + mail.body);
}

TEST(AttachmentListName, TakesTheTextAfterTheFirstBlank) {
  struct Case { std::string_view in; std::string_view out; };
  // "name " shows that a blank at the end alone leaves the text before it.
  const Case cases[] = {{"a.txt", "a.txt"}, {"my report.txt", "report.txt"}, {"a b c", "b c"}, {"name ", "name"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(AttachmentListName(c.in), c.out);
  }
}

TEST(LocalMailDate, ConvertsZonesToLocalTime) {
  // The POSIX zone string JST-9 means nine hours ahead of UTC. For example, 23:00 at -0130 is
  // 00:30 UTC the next day, which is 09:30 local time.
  setenv("TZ", "JST-9", 1);  // no zone database needed
  tzset();
  struct Case { std::string_view in; std::string_view out; };
  const Case cases[] = {
      {"Sun, 13 Dec 2026 04:29:02 +0000", "2026/12/13 13:29:02"},
      {"13 Dec 2026 13:29:02 +0900", "2026/12/13 13:29:02"},
      {"Sat, 31 Dec 2025 23:00:00 -0130", "2026/01/01 09:30:00"},
      {"not a date", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(LocalMailDate(c.in), c.out);
  }
  // Clearing TZ and calling tzset again keeps the zone from leaking into later tests.
  unsetenv("TZ");
  tzset();
}
