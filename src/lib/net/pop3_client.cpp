// A POP3 (or POP3S) session over libcurl: counting, retrieving and deleting the waiting messages.
#include "lib/net/pop3_client.hpp"

#include <curl/curl.h>

namespace sora {
namespace {

constexpr long kPop3sPort = 995;

// libcurl write callback: it appends each chunk to the std::string set as WRITEDATA and reports
// every byte as taken, even when the target is null (as for DELE), because a shorter count makes
// libcurl fail the transfer.
size_t AppendAnswer(char* data, size_t size, size_t count, void* target) {
  if (target) static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

}  // namespace

Pop3Session::Pop3Session(const MailServer& server, TransferWatch& watch) : handle_(nullptr), watch_(watch) {
  EnsureCurlReady();
  handle_ = curl_easy_init();
  base_url_ = (server.port == kPop3sPort ? "pop3s://" : "pop3://") + server.host + ":" + std::to_string(server.port);
  curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "pop3,pop3s");
  curl_easy_setopt(handle_, CURLOPT_USERNAME, server.user.c_str());
  curl_easy_setopt(handle_, CURLOPT_PASSWORD, server.password.c_str());
  if (server.authenticate) curl_easy_setopt(handle_, CURLOPT_LOGIN_OPTIONS, "AUTH=+APOP");
  curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &AppendAnswer);
}

Pop3Session::~Pop3Session() { curl_easy_cleanup(handle_); }

TransferOutcome Pop3Session::Run(const std::string& path, const char* command, std::string* answer) {
  // With no custom command, libcurl sends LIST for the "/" path and RETR for "/n".
  curl_easy_setopt(handle_, CURLOPT_URL, (base_url_ + path).c_str());
  curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, command);
  curl_easy_setopt(handle_, CURLOPT_NOBODY, command ? 1L : 0L);
  curl_easy_setopt(handle_, CURLOPT_WRITEDATA, answer);
  TransferOutcome outcome = PerformTransfer(handle_, watch_);
  // Resetting matters: a stale DELE would turn the next Retrieve into a deletion, and WRITEDATA
  // would still point at the caller's string once it is gone.
  curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_easy_setopt(handle_, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(handle_, CURLOPT_WRITEDATA, nullptr);
  return outcome;
}

// The scan listing has one line per waiting message.
TransferOutcome Pop3Session::Count(int& count) {
  std::string listing;
  TransferOutcome outcome = Run("/", nullptr, &listing);
  // The count is reset even when the transfer failed, so the caller reads 0 with the failing
  // outcome.
  count = 0;
  for (std::size_t at = 0; at < listing.size();) {
    std::size_t end = listing.find('\n', at);
    if (end == std::string::npos) end = listing.size();
    // A line counts when it holds anything but a lone '\r'. For example, "1 120\r\n2 80\r\n"
    // counts 2; the empty rest after the final '\n' ends the loop without counting.
    if (end > at + 1 || (end > at && listing[at] != '\r')) ++count;
    at = end + 1;
  }
  return outcome;
}

TransferOutcome Pop3Session::Retrieve(int number, std::string& raw) {
  // AppendAnswer only appends, so old contents would otherwise stay in front of the message.
  raw.clear();
  return Run("/" + std::to_string(number), nullptr, &raw);
}

TransferOutcome Pop3Session::MarkDeleted(int number) { return Run("/" + std::to_string(number), "DELE", nullptr); }

}  // namespace sora
