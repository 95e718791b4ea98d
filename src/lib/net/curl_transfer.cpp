// One libcurl transfer with the runtime's rules: time limits, progress reports, stop requests, error text.
#include "lib/net/curl_transfer.hpp"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

#include "base/stop_signal.hpp"
#include "platform/event_loop.hpp"
#include "platform/platform.hpp"

namespace sora {
namespace {

// Pending events run at most this often during a transfer: often enough for
// a responsive window, rarely enough not to slow a fast download.
constexpr std::int64_t kPumpIntervalMs = 50;

// libcurl's receive buffer.  Its default (16 KiB) costs a fast download a
// read from the socket for every 16 KiB; a larger one takes in whatever
// the socket holds at once.
constexpr long kReceiveBufferSize = 512 * 1024;

int OnProgress(void* data, curl_off_t download_total, curl_off_t download_now, curl_off_t upload_total,
               curl_off_t upload_now) {
  auto& watch = *static_cast<TransferWatch*>(data);
  if (watch.dialog) {
    // An upload reports its size in the upload counters, a download in the
    // download ones; the larger pair is the one moving.
    const bool uploading = upload_total > download_total;
    const curl_off_t total = uploading ? upload_total : download_total;
    const curl_off_t now = uploading ? upload_now : download_now;
    if (total > 0 && watch.dialog->Maximum() != total) watch.dialog->SetMaximum(total);
    if (watch.dialog->Position() != now) watch.dialog->SetPosition(now);
  }
  if (watch.events) {
    const std::int64_t now = watch.events->NowMs();
    if (now - watch.lastPump >= kPumpIntervalMs) {
      watch.lastPump = now;
      watch.events->RunPending();
    }
  }
  const bool stop = StopSignal() != 0 || (watch.dialog && watch.dialog->StopRequested());
  return stop ? 1 : 0;
}

}  // namespace

long NetTimeoutSeconds() {
  if (const char* text = std::getenv("SORAMOKU_NET_TIMEOUT")) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && value > 0) return value;
  }
  return 30;
}

void EnsureCurlReady() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

TransferOutcome PerformTransfer(CURL* handle, TransferWatch& watch) {
  char detail[CURL_ERROR_SIZE] = {};
  const long timeout = NetTimeoutSeconds();
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, timeout);
  // No overall limit (a large download may take long), but a server that
  // sends nothing for the whole limit has given up on us.
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, timeout);
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &watch);
  const CURLcode code = curl_easy_perform(handle);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, nullptr);

  TransferOutcome outcome;
  outcome.ok = code == CURLE_OK;
  if (outcome.ok) return outcome;
  outcome.stopped = code == CURLE_ABORTED_BY_CALLBACK;
  outcome.certificateFailed = code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE;
  curl_off_t uploaded = 0;
  curl_easy_getinfo(handle, CURLINFO_SIZE_UPLOAD_T, &uploaded);
  outcome.notConnected = code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT ||
                         code == CURLE_SSL_CONNECT_ERROR || outcome.certificateFailed ||
                         (code == CURLE_OPERATION_TIMEDOUT && uploaded == 0);
  // libcurl's detail names times and addresses that vary between runs; it
  // is kept only where it says what the short text cannot: why a
  // certificate was refused.
  outcome.message = curl_easy_strerror(code);
  if (outcome.certificateFailed && detail[0] != '\0') outcome.message += std::string(": ") + detail;
  return outcome;
}

}  // namespace sora
