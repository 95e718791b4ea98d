// TcpLink: one open stream connection (TCP or local) watched by the event loop, with a queue for what the peer has not taken yet.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/event_loop.hpp"

namespace sora {

// What arrives is handed on in one piece per wake-up; what is sent goes out
// at once as far as the socket takes it and the rest when the peer has room,
// so a script never blocks on a slow peer (two scripts sending to each
// other at once would otherwise wait for each other for ever).
class TcpLink {
 public:
  struct Handlers {
    std::function<void(std::string bytes)> received;
    std::function<void()> closed;  // the peer finished or the connection broke
  };

  // Takes ownership of the connected non-blocking socket fd.
  TcpLink(EventLoop& loop, int fd, Handlers handlers);
  ~TcpLink();
  TcpLink(const TcpLink&) = delete;
  TcpLink& operator=(const TcpLink&) = delete;

  // Queues bytes for the peer; false with error set when the connection is
  // already known to be broken.
  bool Send(std::string_view bytes, std::string& error);

  // Ends the sending side: the peer reads the end of the stream.
  void EndSending();

  // Bytes accepted by Send that the socket has not taken yet.
  std::size_t Pending() const { return outgoing_.size() - sent_; }

 private:
  void OnReady(unsigned ready);
  void Flush();
  void Watch();
  void ReportClosed();

  EventLoop& loop_;
  int fd_;
  Handlers handlers_;
  EventLoop::WatchId watch_ = 0;
  EventLoop::TimerId closed_timer_ = 0;
  unsigned watched_ = 0;
  bool ended_ = false;  // the peer has finished: nothing is watched any more
  std::string outgoing_;
  std::size_t sent_ = 0;
  std::string broken_;  // the error that broke the connection, once known
  // Shared with the running callback, which learns through it that a
  // handler destroyed this link.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sora
