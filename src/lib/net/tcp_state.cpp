// TcpState: the TCP client and server of one program, with their event entries.
#include "lib/net/tcp_state.hpp"

#include <unistd.h>

namespace sora {

TcpState::~TcpState() {
  DropClient();
  DropServer();
}

void TcpState::DropClient() {
  if (connectWatch != 0) loop->Unwatch(connectWatch);
  connectWatch = 0;
  if (connectingFd >= 0) close(connectingFd);
  connectingFd = -1;
  addressesLeft.clear();
  client.reset();
}

void TcpState::DropServer() {
  clients.clear();
  if (listenWatch != 0) loop->Unwatch(listenWatch);
  listenWatch = 0;
  if (listener >= 0) close(listener);
  listener = -1;
}

}  // namespace sora
