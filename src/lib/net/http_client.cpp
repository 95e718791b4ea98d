// The HTTP client a program keeps for its whole run: fixed request headers, cookies kept between requests.
#include "lib/net/http_client.hpp"

#include <curl/curl.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "base/encoding.hpp"
#include "lib/files/file_system.hpp"

namespace sora {
namespace {

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// The body on its way to a file.  libcurl hands it over in pieces of at
// most 16 KiB whatever its buffer; gathering them into large writes saves
// the system call (and its trip through the file system) for each piece.
class DescriptorWriter {
 public:
  explicit DescriptorWriter(int fd) : fd_(fd) { pending_.reserve(kChunk); }
  bool Put(std::string_view bytes) {
    if (pending_.size() + bytes.size() > kChunk && !Flush()) return false;
    if (bytes.size() >= kChunk) return WriteAll(fd_, bytes);
    pending_.append(bytes);
    return true;
  }
  bool Flush() {
    const bool written = WriteAll(fd_, pending_);
    pending_.clear();
    return written;
  }

 private:
  static constexpr std::size_t kChunk = 1024 * 1024;
  int fd_;
  std::string pending_;
};

size_t WriteToDescriptor(char* data, size_t size, size_t count, void* target) {
  return static_cast<DescriptorWriter*>(target)->Put(std::string_view(data, size * count)) ? size * count : 0;
}

// Keeps the last status line (a response may be preceded by interim ones),
// without its line end.
size_t KeepStatusLine(char* data, size_t size, size_t count, void* target) {
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    std::string& status = *static_cast<std::string*>(target);
    status = line;
    while (!status.empty() && (status.back() == '\r' || status.back() == '\n')) status.pop_back();
  }
  return size * count;
}

}  // namespace

std::string RequestUrl(std::string_view sjis_url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url;
  for (const char c : SjisToUtf8(sjis_url)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7F) {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0x0F];
    }
  }
  return url;
}

HttpClient::HttpClient() {
  EnsureCurlReady();
  handle_ = curl_easy_init();
  headers_ = curl_slist_append(headers_, "Content-Type: text/html");
  headers_ = curl_slist_append(headers_, "Accept: text/html, */*");
  curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_);
  curl_easy_setopt(handle_, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; soramoku)");
  curl_easy_setopt(handle_, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, 0L);
  // An empty cookie file turns the cookie engine on without reading a file:
  // cookies live in the handle for the run.
  curl_easy_setopt(handle_, CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(handle_, CURLOPT_HEADERFUNCTION, &KeepStatusLine);
}

HttpClient::~HttpClient() {
  curl_easy_cleanup(handle_);
  curl_slist_free_all(headers_);
}

HttpClient::Response HttpClient::Get(std::string_view url, TransferWatch& watch) {
  curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L);
  return Perform(url, watch);
}

HttpClient::Response HttpClient::Post(std::string_view url, std::string_view body, TransferWatch& watch) {
  curl_easy_setopt(handle_, CURLOPT_POST, 1L);
  curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(handle_, CURLOPT_COPYPOSTFIELDS, std::string(body).c_str());
  return Perform(url, watch);
}

TransferOutcome HttpClient::GetInto(std::string_view url, int fd, TransferWatch& watch) {
  curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L);
  DescriptorWriter writer(fd);
  TransferOutcome outcome = PerformWith(url, watch, &WriteToDescriptor, &writer);
  // What is still gathered goes out only for a body that arrived whole.
  if (outcome.ok && !writer.Flush()) {
    outcome.ok = false;
    outcome.message = "cannot write the local file";
  }
  return outcome;
}

HttpClient::Response HttpClient::Perform(std::string_view url, TransferWatch& watch) {
  Response response;
  response.outcome = PerformWith(url, watch, &AppendBody, &response.body);
  if (!response.outcome.ok) response.body.clear();
  return response;
}

TransferOutcome HttpClient::PerformWith(std::string_view url, TransferWatch& watch, curl_write_callback write,
                                        void* data) {
  std::string status;
  curl_easy_setopt(handle_, CURLOPT_URL, RequestUrl(url).c_str());
  curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, write);
  curl_easy_setopt(handle_, CURLOPT_WRITEDATA, data);
  curl_easy_setopt(handle_, CURLOPT_HEADERDATA, &status);
  TransferOutcome outcome = PerformTransfer(handle_, watch);
  curl_easy_setopt(handle_, CURLOPT_WRITEDATA, nullptr);
  curl_easy_setopt(handle_, CURLOPT_HEADERDATA, nullptr);
  if (!outcome.ok) return outcome;
  long code = 0;
  curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &code);
  if (code < 200 || code >= 300) {
    outcome.ok = false;
    outcome.message = status.empty() ? "HTTP " + std::to_string(code) : status;
  }
  return outcome;
}

}  // namespace sora
