// Sending one composed mail message over SMTP, SMTPS or SMTP with STARTTLS.
#include "lib/net/smtp_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace sora {
namespace {

constexpr long kSmtpsPort = 465;
constexpr long kSubmissionPort = 587;

// Read position in the message for ReadUpload; `bytes` must outlive the transfer.
struct Upload {
  const std::string* bytes;
  std::size_t sent = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* data) {
  auto& upload = *static_cast<Upload*>(data);
  // Hands out at most one buffer per call and returns 0 once everything is sent, which libcurl
  // takes as the end of the upload. For example, 100 bytes with a 64-byte buffer go as 64, then
  // 36, then 0.
  const std::size_t length = std::min(size * count, upload.bytes->size() - upload.sent);
  std::memcpy(buffer, upload.bytes->data() + upload.sent, length);
  upload.sent += length;
  return length;
}

}  // namespace

TransferOutcome SendMailMessage(const MailServer& server, const std::string& from,
                                const std::vector<std::string>& recipients, const std::string& message,
                                TransferWatch& watch) {
  EnsureCurlReady();
  // Both the handle and the recipient list are released on every return path.
  std::unique_ptr<CURL, void (*)(CURL*)> handle(curl_easy_init(), &curl_easy_cleanup);
  curl_slist* list = nullptr;
  for (const std::string& recipient : recipients) list = curl_slist_append(list, recipient.c_str());
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> recipient_list(list, &curl_slist_free_all);

  const std::string scheme = server.port == kSmtpsPort ? "smtps://" : "smtp://";
  const std::string url = scheme + server.host + ":" + std::to_string(server.port);
  Upload upload{&message};
  CURL* curl = handle.get();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // Port 587 demands STARTTLS: with CURLUSESSL_ALL the transfer fails instead of continuing
  // unencrypted.
  if (server.port == kSubmissionPort) curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  if (server.authenticate) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, server.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, server.password.c_str());
    curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
  }
  // libcurl copies string options, so the temporary "<from>" may go once this call returns.
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + from + ">").c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipient_list.get());
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  // The size is declared up front, so libcurl knows how many bytes ReadUpload will supply.
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadUpload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  return PerformTransfer(curl, watch);
}

}  // namespace sora
