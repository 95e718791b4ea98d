// One libcurl transfer with the runtime's rules: time limits, progress reports, stop requests, error text.
#pragma once

#include <cstdint>
#include <string>

typedef void CURL;

namespace sora {

class ProgressDialog;
class EventLoop;

// Seconds after which a transfer gives up: connecting, and waiting for the
// next byte of a server that accepted but sends nothing.  30, or the value of
// the environment variable SORAMOKU_NET_TIMEOUT when it holds a positive
// whole number (tests use a short limit).
long NetTimeoutSeconds();

// Makes libcurl ready once per process; safe to call often.
void EnsureCurlReady();

// What a running transfer reports to and checks with: the progress window
// (bar maximum and position) and the event loop, which runs pending events
// now and then so that the window stays responsive and its stop button can
// be pressed.  The transfer ends early when the button was pressed or a
// terminal signal asked the program to stop.
struct TransferWatch {
  ProgressDialog* dialog = nullptr;
  EventLoop* events = nullptr;
  std::int64_t lastPump = 0;
};

struct TransferOutcome {
  bool ok = false;
  bool stopped = false;           // the stop button or a terminal signal ended it
  bool certificateFailed = false; // the server's certificate could not be verified
  bool notConnected = false;      // no server reached, or none that answered before anything was sent
  std::string message;            // the client's own message (ASCII) when not ok
};

// Sets on the handle what every transfer of the runtime shares: the time
// limits, signal-free name resolution, progress reports to the watch (which
// must outlive the transfer) and an error buffer; then performs the
// transfer.  The message is libcurl's short description of the failure
// (with the reason when a certificate was refused).
TransferOutcome PerformTransfer(CURL* handle, TransferWatch& watch);

}  // namespace sora
