// TCP sockets for the event loop: non-blocking connect, listen, accept, read and write, and peer names.
#pragma once

#include <sys/socket.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

// One address to connect to, as the resolver gave it.
struct SocketAddress {
  sockaddr_storage storage{};
  socklen_t length = 0;
};

// The addresses of host at port, IPv6 and IPv4 in the resolver's order.
// With numeric, host must be an address literal (no name look-up).  On
// failure the list is empty and error holds the resolver's message.
std::vector<SocketAddress> ResolveTcpHost(std::string_view host, int port, bool numeric, std::string& error);

// The port of a TCP service name ("http" gives 80), or nothing when the
// system does not know it.
std::optional<int> TcpServicePort(std::string_view name);

// Starts a non-blocking connection to address; the descriptor becomes
// writable when the attempt has ended (ConnectOutcome then tells how).
// Returns -1 with error set when not even the attempt could start.
int StartTcpConnect(const SocketAddress& address, std::string& error);

// 0 when the connection attempt on fd succeeded, else the errno value.
int ConnectOutcome(int fd);

// A non-blocking socket listening on every local address (IPv6 and IPv4
// together where the system allows, IPv4 alone otherwise), or -1 with
// error set.
int ListenTcp(int port, std::string& error);

// The next waiting connection as a non-blocking socket, or -1 when none.
int AcceptTcp(int listener);

// "address,host" of the peer of a connected socket: the address in its
// usual text (an IPv4 peer of a dual-stack socket as plain IPv4) and the
// host name the system finds for it (empty when it finds none).
std::string TcpPeerName(int fd);

// Reads everything available now without waiting; closed is set when the
// peer has finished sending or the connection broke.
std::string ReadAvailable(int fd, bool& closed);

// Writes what the socket takes now; returns the count written, or -1 with
// error set when the connection is broken.
long WriteSome(int fd, std::string_view bytes, std::string& error);

// The system's text for an errno value.
std::string SystemErrorText(int error);

}  // namespace sora
