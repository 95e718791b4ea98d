// The HTTP client a program keeps for its whole run: fixed request headers, cookies kept between requests.
#pragma once

#include <string>
#include <string_view>

#include "lib/net/curl_transfer.hpp"

struct curl_slist;
typedef size_t (*curl_write_callback)(char* buffer, size_t size, size_t nitems, void* outstream);

namespace sora {

// One client per interpreter (kept in its library state).  Redirections are
// not followed: a 3xx answer, like every answer outside 2xx, is a failure
// whose message is the status line.  Cookies the server sets are sent back
// on later requests of the same run.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  struct Response {
    TransferOutcome outcome;
    std::string body;
  };

  // The URL is the script's text (Shift-JIS); see RequestUrl.
  Response Get(std::string_view url, TransferWatch& watch);
  // The body written to the descriptor as it arrives.
  TransferOutcome GetInto(std::string_view url, int fd, TransferWatch& watch);
  Response Post(std::string_view url, std::string_view body, TransferWatch& watch);

 private:
  Response Perform(std::string_view url, TransferWatch& watch);
  // The transfer with the body going to the write callback and its data;
  // an answer outside 2xx is a failure.
  TransferOutcome PerformWith(std::string_view url, TransferWatch& watch, curl_write_callback write, void* data);

  CURL* handle_ = nullptr;
  curl_slist* headers_ = nullptr;
};

// The URL libcurl is given: the Shift-JIS text converted to UTF-8, with
// every byte outside printable ASCII and every blank percent-encoded, so
// that Japanese names in a path reach the server the way browsers send them.
std::string RequestUrl(std::string_view sjis_url);

}  // namespace sora
