// TcpState: the TCP client and server of one program, with their event entries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lib/net/tcp_link.hpp"
#include "platform/event_loop.hpp"
#include "platform/posix/tcp_socket.hpp"

namespace sora {

// One client of the server and its peer name ("address,host").
struct TcpServerClient {
  std::uint64_t id = 0;
  std::unique_ptr<TcpLink> link;
  std::string peer;
};

// Owned by the interpreter state (a library slot): everything closes with
// the program.  The connection state text is shared by client and server.
struct TcpState {
  TcpState() = default;
  TcpState(const TcpState&) = delete;
  TcpState& operator=(const TcpState&) = delete;
  ~TcpState();

  // Closes the client's connection or its attempt to connect.
  void DropClient();
  // Closes every client connection of the server and stops listening.
  void DropServer();

  EventLoop* loop = nullptr;
  std::string stateText;

  // The client: a connection attempt runs through the addresses left.
  int connectingFd = -1;
  EventLoop::WatchId connectWatch = 0;
  std::vector<SocketAddress> addressesLeft;
  std::unique_ptr<TcpLink> client;
  std::string clientPeer;

  // The server.
  int listener = -1;
  EventLoop::WatchId listenWatch = 0;
  std::vector<TcpServerClient> clients;
  std::uint64_t nextClientId = 1;
  // The connection whose event set TCP送信元 last (0: none).  Clients on
  // one machine share a peer name; a reply to that name from the event's
  // code reaches the connection that raised the event.
  std::uint64_t lastEventClient = 0;

  // Event entries (null: none).
  const char* clientReceiveEntry = nullptr;
  const char* serverReceiveEntry = nullptr;
  const char* serverConnectEntry = nullptr;
};

}  // namespace sora
