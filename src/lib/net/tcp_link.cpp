// TcpLink: one open stream connection (TCP or local) watched by the event loop, with a queue for what the peer has not taken yet.
#include "lib/net/tcp_link.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include "platform/posix/tcp_socket.hpp"

namespace sora {

TcpLink::TcpLink(EventLoop& loop, int fd, Handlers handlers) : loop_(loop), fd_(fd), handlers_(std::move(handlers)) {
  Watch();
}

TcpLink::~TcpLink() {
  *alive_ = false;
  if (closed_timer_ != 0) loop_.CancelTimer(closed_timer_);
  if (watch_ != 0) loop_.Unwatch(watch_);
  close(fd_);
}

bool TcpLink::Send(std::string_view bytes, std::string& error) {
  if (!broken_.empty()) {
    error = broken_;
    return false;
  }
  outgoing_.append(bytes);
  Flush();
  if (!broken_.empty()) {
    error = broken_;
    return false;
  }
  Watch();
  return true;
}

void TcpLink::EndSending() { shutdown(fd_, SHUT_WR); }

void TcpLink::Flush() {
  if (Pending() == 0) return;
  std::string error;
  const long written = WriteSome(fd_, std::string_view(outgoing_).substr(sent_), error);
  if (written < 0) {
    broken_ = error;
    outgoing_.clear();
    sent_ = 0;
    return;
  }
  sent_ += static_cast<std::size_t>(written);
  if (sent_ == outgoing_.size()) {
    outgoing_.clear();
    sent_ = 0;
  } else if (sent_ > (1u << 20)) {
    // Drop what has gone from the front now and then, not on every write.
    outgoing_.erase(0, sent_);
    sent_ = 0;
  }
}

// Readable always; writable only while bytes wait, or poll would wake the
// loop without end.
void TcpLink::Watch() {
  if (ended_) return;
  const unsigned wanted = EventLoop::kReadable | (Pending() > 0 ? EventLoop::kWritable : 0u);
  if (watch_ != 0 && wanted == watched_) return;
  if (watch_ != 0) loop_.Unwatch(watch_);
  watched_ = wanted;
  watch_ = loop_.WatchFd(fd_, wanted, [this](unsigned ready) { OnReady(ready); });
}

void TcpLink::OnReady(unsigned ready) {
  const std::shared_ptr<bool> alive = alive_;
  if (ready & EventLoop::kWritable) {
    Flush();
    Watch();
  }
  if (!(ready & EventLoop::kReadable)) return;
  bool closed = false;
  std::string bytes = ReadAvailable(fd_, closed);
  if (closed) {
    // Nothing more will come: the watch goes now, so a closed link no
    // longer keeps the program alive or wakes the loop.
    loop_.Unwatch(watch_);
    watch_ = 0;
    ended_ = true;
  }
  // The handlers run script code, which may destroy this link: each runs
  // from a copy, and nothing of the link is touched once it is gone.  When
  // the end came with the last data, the end is reported a moment later, as
  // an event of its own: code that the data starts still sees the
  // connection open until it lets events run.
  if (!bytes.empty() && handlers_.received) {
    if (closed) {
      closed_timer_ = loop_.AddTimer(0, false, [this, alive] {
        if (!*alive) return;
        closed_timer_ = 0;
        ReportClosed();
      });
    }
    const auto received = handlers_.received;
    received(std::move(bytes));
    return;
  }
  if (closed) ReportClosed();
}

void TcpLink::ReportClosed() {
  if (!handlers_.closed) return;
  const auto closed = handlers_.closed;
  closed();
}

}  // namespace sora
