// TCP commands: the client of one server, the server of many clients, their events; the table of the whole family.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "base/sjis_literal.hpp"
#include "base/stop_signal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/events.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "lib/net/ipc_commands.hpp"
#include "lib/net/net_progress.hpp"
#include "lib/net/tcp_state.hpp"
#include "lib/text/letter_case.hpp"
#include "lib/text/text_scan.hpp"

#include <netdb.h>

namespace sora {

namespace {

constexpr std::int64_t kConnectTimeoutMs = 20000;

TcpState& State(TfrmSora& form) {
  TcpState& state = form.Base().Library.Get<TcpState>();
  state.loop = &form.GetPlatform().Events();
  return state;
}

void SetSystemText(TfrmSora& form, std::string_view name, std::string value) {
  if (THashNode* word = form.Base().Words.Find(name)) {
    word->SetValue(std::move(value));
    word->TypeTag = "s";
  }
}

// How long a connection attempt may take: 20 seconds, or the seconds of
// SORAMOKU_NET_TIMEOUT when it holds a positive number (tests use it so a
// refused connection does not hold them for the full time).
std::int64_t ConnectTimeoutMs() {
  if (const char* text = std::getenv("SORAMOKU_NET_TIMEOUT")) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && value > 0) return value * 1000;
  }
  return kConnectTimeoutMs;
}

// The port for the client and the server: the service's when TCPサービス名
// is set, else TCPポート read as a number and truncated.
std::optional<int> PortOf(TfrmSora& form, std::string& error) {
  const std::string service = SystemText(form, "TCPサービス名"_sj);
  if (!service.empty()) {
    const std::optional<int> port = TcpServicePort(service);
    if (!port) error = gai_strerror(EAI_SERVICE);
    return port;
  }
  return static_cast<int>(std::strtold(SystemText(form, "TCPポート"_sj).c_str(), nullptr));
}

// An event entry from a label name taken as written: empty clears it, a
// name that is not a label is an error.
const char* EntryOf(TfrmSora& form, std::string raw) {
  std::string name = UnquoteName(std::move(raw));
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  if (name.empty()) return nullptr;
  const THashNode* label = form.Base().Words.FindScoped(name);
  if (label == nullptr || label->Kind != kLabelWord) RaiseScriptError(form.Base(), msg::kUndefinedJumpLabel, name);
  return label->Ref.position;
}

// ---- client -------------------------------------------------------------

void ClientConnected(TfrmSora& form, int fd) {
  TcpState& state = State(form);
  state.clientPeer = TcpPeerName(fd);
  TcpLink::Handlers handlers;
  handlers.received = [&form](std::string bytes) {
    TcpState& state = State(form);
    SetSystemText(form, "TCP文字列"_sj, std::move(bytes));
    SetSystemText(form, "TCP送信元"_sj, state.clientPeer);
    EnterEvent(form, state.clientReceiveEntry);
  };
  handlers.closed = [&form] {
    TcpState& state = State(form);
    state.stateText = std::string(msg::kTcpStateClosedByServer);
    state.client.reset();
  };
  state.client = std::make_unique<TcpLink>(*state.loop, fd, std::move(handlers));
  state.stateText = std::string(msg::kTcpStateConnected);
}

// Tries the next address left; a failed attempt moves on to the one after.
// When none is left the state stays "connecting": the command's wait ends
// it when its time is up.
void TryNextAddress(TfrmSora& form) {
  TcpState& state = State(form);
  while (!state.addressesLeft.empty()) {
    const SocketAddress address = state.addressesLeft.front();
    state.addressesLeft.erase(state.addressesLeft.begin());
    std::string error;
    const int fd = StartTcpConnect(address, error);
    if (fd < 0) continue;
    state.connectingFd = fd;
    state.connectWatch = state.loop->WatchFd(fd, EventLoop::kWritable, [&form](unsigned) {
      TcpState& state = State(form);
      const int fd = state.connectingFd;
      state.loop->Unwatch(state.connectWatch);
      state.connectWatch = 0;
      state.connectingFd = -1;
      if (ConnectOutcome(fd) == 0) {
        ClientConnected(form, fd);
        return;
      }
      close(fd);
      TryNextAddress(form);
    });
    return;
  }
}

[[noreturn]] void ConnectFailed(TfrmSora& form, const std::string& server, std::string_view reason) {
  State(form).DropClient();
  RaiseScriptError(form.Base(), Format(msg::kTcpConnectFailed, server) + std::string(reason));
}

// TCP接続: connects and waits (events running meanwhile) until connected,
// the connection is lost again, or the time is up.
void cmd_connect(TfrmSora& form) {
  const std::string server(TrimBlanks(PopArg(form)));
  TcpState& state = State(form);
  state.DropClient();
  if (server.empty()) RaiseScriptError(form.Base(), msg::kTcpNoServer, RunningCommandName(form));
  std::string error;
  const std::optional<int> port = PortOf(form, error);
  if (!port) ConnectFailed(form, server, error);
  // Text that starts with a digit and holds a dot is an address; anything
  // else is a name to look up.
  const bool numeric = server.find('.') != std::string::npos && server[0] >= '0' && server[0] <= '9';
  state.addressesLeft = ResolveTcpHost(server, *port, numeric, error);
  if (state.addressesLeft.empty()) ConnectFailed(form, server, error);
  state.stateText = std::string(msg::kTcpStateConnecting);
  TryNextAddress(form);
  EventLoop& loop = *state.loop;
  const std::int64_t deadline = loop.NowMs() + ConnectTimeoutMs();
  const auto connecting = [&form] { return State(form).stateText == msg::kTcpStateConnecting; };
  loop.RunUntil(deadline, [&] { return !connecting() || form.Base().StopRequest || StopSignal() != 0; });
  if (form.Base().StopRequest || StopSignal() != 0) return;
  const std::string now = State(form).stateText;
  if (now == msg::kTcpStateConnecting) ConnectFailed(form, server, msg::kTcpTimeUp);
  if (now != msg::kTcpStateConnected) ConnectFailed(form, server, now);
  loop.RunUntil(loop.NowMs() + 5, nullptr);
}

void cmd_disconnect(TfrmSora& form) {
  TcpState& state = State(form);
  state.DropClient();
  state.stateText = std::string(msg::kTcpStateDisconnected);
}

void cmd_connection_state(TfrmSora& form) { SetTextResult(form, State(form).stateText); }

void cmd_send(TfrmSora& form) {
  const std::string text = PopArg(form);
  TcpState& state = State(form);
  std::string error = SystemErrorText(ENOTCONN);
  if (!state.client || !state.client->Send(text, error))
    RaiseScriptError(form.Base(), std::string(msg::kTcpSendFailed) + error);
}

void cmd_set_client_receive(TfrmSora& form) { State(form).clientReceiveEntry = EntryOf(form, PopRaw(form)); }

// ---- server -------------------------------------------------------------

void DropServerClient(TfrmSora& form, std::uint64_t id) {
  auto& clients = State(form).clients;
  for (auto client = clients.begin(); client != clients.end(); ++client) {
    if (client->id != id) continue;
    // The link leaves the list before it dies, so the list is whole again
    // when its destructor runs.
    std::unique_ptr<TcpLink> link = std::move(client->link);
    clients.erase(client);
    return;
  }
}

// One waiting client per wake-up: the connect event may run script code
// that stops the server, and the loop wakes again for the next.
void AcceptClient(TfrmSora& form) {
  TcpState& state = State(form);
  const int fd = AcceptTcp(state.listener);
  if (fd < 0) return;
  const std::uint64_t id = state.nextClientId++;
  std::string peer = TcpPeerName(fd);
  TcpLink::Handlers handlers;
  handlers.received = [&form, peer, id](std::string bytes) {
    SetSystemText(form, "TCP文字列"_sj, std::move(bytes));
    SetSystemText(form, "TCP送信元"_sj, peer);
    State(form).lastEventClient = id;
    EnterEvent(form, State(form).serverReceiveEntry);
  };
  handlers.closed = [&form, id] { DropServerClient(form, id); };
  state.clients.push_back(TcpServerClient{id, std::make_unique<TcpLink>(*state.loop, fd, std::move(handlers)), peer});
  if (state.serverConnectEntry == nullptr) return;
  SetSystemText(form, "TCP送信元"_sj, std::move(peer));
  state.lastEventClient = id;
  EnterEvent(form, state.serverConnectEntry);
}

void cmd_server_start(TfrmSora& form) {
  TcpState& state = State(form);
  state.stateText = std::string(msg::kTcpStateStarting);
  state.DropServer();
  state.serverReceiveEntry = nullptr;
  std::string error;
  const std::optional<int> port = PortOf(form, error);
  if (port) state.listener = ListenTcp(*port, error);
  if (state.listener < 0) RaiseScriptError(form.Base(), std::string(msg::kTcpServerStartFailed) + error);
  state.listenWatch = state.loop->WatchFd(state.listener, EventLoop::kReadable, [&form](unsigned) { AcceptClient(form); });
  state.stateText = std::string(msg::kTcpStateListening);
}

void cmd_server_stop(TfrmSora& form) {
  TcpState& state = State(form);
  state.DropServer();
  state.stateText = std::string(msg::kTcpStateStopped);
}

void cmd_list_clients(TfrmSora& form) {
  std::string list;
  for (const TcpServerClient& client : State(form).clients) list += client.peer + "\r\n";
  SetTextResult(form, std::move(list));
}

// A peer name is "address,host".  A peer is given by its address, by its
// host name in any letter case, or by its whole name as TCP送信元 and the
// list give it; each reaches the first connection from that peer, except
// that the connection of the last event is preferred when it matches.
bool PeerMatches(std::string_view wanted, std::string_view peer) {
  if (wanted == TrimBlanks(peer)) return true;
  const std::size_t comma = peer.find(',');
  const std::string_view address = peer.substr(0, comma);
  const std::string_view host = comma == std::string_view::npos ? std::string_view() : peer.substr(comma + 1);
  return wanted == TrimBlanks(address) || ToUpperText(wanted) == ToUpperText(host);
}

TcpServerClient* FindPeer(TfrmSora& form, std::string_view wanted) {
  TcpState& state = State(form);
  TcpServerClient* first = nullptr;
  for (TcpServerClient& client : state.clients) {
    if (!PeerMatches(wanted, client.peer)) continue;
    if (client.id == state.lastEventClient) return &client;
    if (!first) first = &client;
  }
  return first;
}

void RequireListening(TfrmSora& form) {
  if (State(form).listener < 0) RaiseScriptError(form.Base(), msg::kTcpServerInactive);
}

void cmd_server_send(TfrmSora& form) {
  const std::string text = PopArg(form);
  const std::string peer(TrimBlanks(PopArg(form)));
  if (peer.empty()) RaiseScriptError(form.Base(), msg::kTcpNoPeer);
  RequireListening(form);
  std::string error;
  // A peer whose connection broke is dropped when the loop sees it close.
  if (TcpServerClient* client = FindPeer(form, peer)) client->link->Send(text, error);
}

void cmd_server_disconnect(TfrmSora& form) {
  const std::string peer(TrimBlanks(PopArg(form)));
  if (peer.empty()) RaiseScriptError(form.Base(), msg::kTcpDisconnectNoPeer, RunningCommandName(form));
  RequireListening(form);
  if (TcpServerClient* client = FindPeer(form, peer)) DropServerClient(form, client->id);
}

void cmd_set_server_receive(TfrmSora& form) { State(form).serverReceiveEntry = EntryOf(form, PopRaw(form)); }
void cmd_set_server_connect(TfrmSora& form) { State(form).serverConnectEntry = EntryOf(form, PopRaw(form)); }

const CommandDef kRows[] = {
    {"TCP接続"_sj, "?へ"_sj, CmdId::TcpConnect, cmd_connect},
    {"TCP切断"_sj, ""_sj, CmdId::TcpDisconnect, cmd_disconnect},
    {"TCP接続状態"_sj, ""_sj, CmdId::TcpConnectionState, cmd_connection_state},
    {"TCP送信"_sj, "?を"_sj, CmdId::TcpSend, cmd_send},
    {"TCP受信処理設定"_sj, "?に"_sj, CmdId::TcpSetReceiveHandler, cmd_set_client_receive},
    {"TCPサーバー起動"_sj, ""_sj, CmdId::TcpServerStart, cmd_server_start},
    {"TCPサーバー終了"_sj, ""_sj, CmdId::TcpServerStop, cmd_server_stop},
    {"TCPサーバー接続先列挙"_sj, ""_sj, CmdId::TcpServerListClients, cmd_list_clients},
    {"TCPサーバーから送信"_sj, "?へ,?を"_sj, CmdId::TcpServerSend, cmd_server_send},
    {"TCPサーバーから切断"_sj, "?を"_sj, CmdId::TcpServerDisconnect, cmd_server_disconnect},
    {"TCPサーバー受信処理設定"_sj, "?に"_sj, CmdId::TcpServerSetReceiveHandler, cmd_set_server_receive},
    {"TCPサーバー接続処理設定"_sj, "?に"_sj, CmdId::TcpServerSetConnectHandler, cmd_set_server_connect},
    {"共有保存"_sj, "?へ"_sj, CmdId::SharedSave, CmdSharedSave},
    {"共有読込"_sj, "?を"_sj, CmdId::SharedLoad, CmdSharedLoad},
    {"DDE送信"_sj, "?の,?に,?を"_sj, CmdId::DdeSend, CmdDdeSend},
    {"DDEサーバー作成"_sj, "?を呼ぶ,?という"_sj, CmdId::DdeCreateServer, CmdDdeCreateServer},
};

}  // namespace

extern const CommandFamily kTcpFamily;
const CommandFamily kTcpFamily{"TCPとDDE"_sj, kRows};

}  // namespace sora
