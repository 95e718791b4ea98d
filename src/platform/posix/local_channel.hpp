// Unix-domain sockets between programs of the same user, and starting a program that outlives no one's wait.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sora {

// The folder of this user's conversation sockets: $XDG_RUNTIME_DIR/soramoku,
// or /tmp/soramoku-<uid> without that variable; made with mode 0700 when
// missing.  Empty, with error set, when it cannot be made or when it is not
// a folder that belongs to this user and is closed to everyone else.
std::string LocalChannelFolder(std::string& error);

// A non-blocking socket listening at path (mode 0600), or -1 with error
// set.  A socket file left by a program that has ended is replaced; one that
// a running program answers on is not.
int ListenLocal(const std::string& path, std::string& error);

// A connection to the socket at path, made non-blocking once connected, or
// -1 when nobody answers there.
int ConnectLocal(const std::string& path);

// The next waiting connection as a non-blocking socket, or -1 when none.
int AcceptLocal(int listener);

// Ends the sending side of a connection: the peer reads the end of the
// stream while this side can still read.
void EndSending(int fd);

// Starts a program from native arguments (argument 0 the program, looked
// for on PATH when it has no "/") without keeping a child: it runs on after
// this program and leaves no process to collect.  Its standard input is
// empty; its output goes where this program's goes.  False when it could not
// be started.
bool StartDetached(const std::vector<std::string>& arguments);

}  // namespace sora
