// TCP sockets for the event loop: non-blocking connect, listen, accept, read and write, and peer names.
#include "platform/posix/tcp_socket.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sora {

namespace {

// Small texts go out at once rather than waiting to be joined with the
// next: scripts exchange short lines and wait for the answer.
void SendPromptly(int fd) {
  const int on = 1;
  // Turns off the joining of small segments (Nagle's algorithm) for this socket.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

int BoundListener(int family, int port, std::string& error) {
  // Non-blocking, so accept on this socket returns at once when no one is waiting.
  const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = SystemErrorText(errno);
    return -1;
  }
  const int on = 1;
  // Lets a restarted program bind a port whose earlier connections are still in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  int bound = -1;
  if (family == AF_INET6) {
    const int off = 0;
    // Lets the IPv6 socket also take IPv4 connections, which arrive as mapped addresses. If this
    // call fails, the result is ignored.
    setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_any;
    // Only the low 16 bits of port are kept. Port 0 lets the system choose.
    address.sin6_port = htons(static_cast<std::uint16_t>(port));
    bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  } else {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  if (bound != 0 || listen(fd, SOMAXCONN) != 0) {
    // errno belongs to whichever of bind or listen failed. It is read before close can change it.
    error = SystemErrorText(errno);
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string SystemErrorText(int error) {
  char buffer[256];
  // The GNU strerror_r returns a pointer, either to buffer or to a fixed text. That text is copied
  // into the result before buffer goes away.
  return strerror_r(error, buffer, sizeof buffer);
}

std::vector<SocketAddress> ResolveTcpHost(std::string_view host, int port, bool numeric, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // The service is always the decimal text of port, so no service look-up is needed.
  hints.ai_flags = AI_NUMERICSERV | (numeric ? AI_NUMERICHOST : 0);
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const int status = getaddrinfo(std::string(host).c_str(), service.c_str(), &hints, &found);
  std::vector<SocketAddress> addresses;
  if (status != 0) {
    // EAI_SYSTEM means the real cause is in errno.
    error = status == EAI_SYSTEM ? SystemErrorText(errno) : gai_strerror(status);
    return addresses;
  }
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    SocketAddress address;
    std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
    address.length = entry->ai_addrlen;
    addresses.push_back(address);
  }
  // Every address is copied out before the resolver's list is freed.
  freeaddrinfo(found);
  return addresses;
}

std::optional<int> TcpServicePort(std::string_view name) {
  servent entry{};
  servent* found = nullptr;
  char buffer[1024];
  // Success with a null found means the name is unknown. buffer holds the strings of the entry.
  if (getservbyname_r(std::string(name).c_str(), "tcp", &entry, buffer, sizeof buffer, &found) != 0 || !found)
    return std::nullopt;
  // s_port is in network byte order, so ntohs turns it into the usual number, such as 80.
  return ntohs(static_cast<std::uint16_t>(found->s_port));
}

int StartTcpConnect(const SocketAddress& address, std::string& error) {
  const int fd = socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = SystemErrorText(errno);
    return -1;
  }
  SendPromptly(fd);
  // EINPROGRESS is the usual answer for a non-blocking connect; the end of the attempt shows as
  // writability.
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0 && errno != EINPROGRESS) {
    error = SystemErrorText(errno);
    close(fd);
    return -1;
  }
  return fd;
}

int ConnectOutcome(int fd) {
  int outcome = 0;
  socklen_t length = sizeof outcome;
  // Reading SO_ERROR also clears it. If getsockopt itself fails, its own errno is returned.
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &outcome, &length) != 0) return errno;
  return outcome;
}

int ListenTcp(int port, std::string& error) {
  // IPv4 alone is tried only when the dual-stack socket fails at any step. If both fail, the IPv4
  // error is the one reported.
  const int fd = BoundListener(AF_INET6, port, error);
  if (fd >= 0) return fd;
  std::string ipv4_error;
  const int ipv4 = BoundListener(AF_INET, port, ipv4_error);
  if (ipv4 < 0) error = ipv4_error;
  return ipv4;
}

int AcceptTcp(int listener) {
  // The new socket does not take the listener's flags, so it gets them here. With none waiting,
  // accept4 gives -1.
  const int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd >= 0) SendPromptly(fd);
  return fd;
}

std::string TcpPeerName(int fd) {
  sockaddr_storage storage{};
  socklen_t length = sizeof storage;
  // With both parts empty the result is just ",".
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0) return ",";
  if (storage.ss_family == AF_INET6) {
    // An IPv4 peer of a dual-stack listener arrives as ::ffff:a.b.c.d;
    // scripts compare peers by their plain IPv4 text.
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(storage);
    if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
      sockaddr_in v4{};
      v4.sin_family = AF_INET;
      v4.sin_port = v6.sin6_port;
      std::memcpy(&v4.sin_addr, &v6.sin6_addr.s6_addr[12], 4);
      // Zeroed first so that no IPv6 bytes remain after the shorter IPv4 address.
      std::memset(&storage, 0, sizeof storage);
      std::memcpy(&storage, &v4, sizeof v4);
      length = sizeof v4;
    }
  }
  char address[NI_MAXHOST] = "";
  char host[NI_MAXHOST] = "";
  getnameinfo(reinterpret_cast<sockaddr*>(&storage), length, address, sizeof address, nullptr, 0, NI_NUMERICHOST);
  // NI_NAMEREQD makes the look-up fail instead of giving the numeric text when no name is found.
  // host is then emptied in case it was partly written.
  if (getnameinfo(reinterpret_cast<sockaddr*>(&storage), length, host, sizeof host, nullptr, 0, NI_NAMEREQD) != 0)
    host[0] = '\0';
  return std::string(address) + "," + host;
}

std::string ReadAvailable(int fd, bool& closed) {
  std::string bytes;
  char buffer[65536];
  closed = false;
  // A peer that never pauses would otherwise keep one event reading for
  // ever; what is left comes with the next event.
  constexpr std::size_t kMostPerEvent = 4 << 20;
  // The limit is checked before each recv, so one call returns at most 4 MiB plus 65535 bytes.
  while (bytes.size() < kMostPerEvent) {
    const ssize_t count = recv(fd, buffer, sizeof buffer, 0);
    if (count > 0) {
      bytes.append(buffer, static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // Bytes read earlier in this call are still returned along with closed.
    closed = true;  // end of stream (0) or a broken connection
    break;
  }
  return bytes;
}

long WriteSome(int fd, std::string_view bytes, std::string& error) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    // MSG_NOSIGNAL turns a broken connection into EPIPE instead of SIGPIPE.
    const ssize_t count = send(fd, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
    if (count > 0) {
      written += static_cast<std::size_t>(count);
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    // A full send buffer ends the loop. The count so far, possibly 0, is returned, and the caller
    // keeps the rest.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    error = SystemErrorText(errno);
    // Returns -1 even when some bytes had already gone out in this call.
    return -1;
  }
  return static_cast<long>(written);
}

}  // namespace sora
