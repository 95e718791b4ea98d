// DDE送信 and DDEサーバー作成: conversations between programs of the same user over local sockets.
#include <algorithm>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "base/stop_signal.hpp"
#include "core/exec/debug_dialog.hpp"
#include "core/exec/events.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "lib/files/file_search.hpp"
#include "lib/net/ipc_commands.hpp"
#include "lib/net/mail_message.hpp"
#include "lib/net/net_progress.hpp"
#include "lib/net/tcp_link.hpp"
#include "platform/posix/escaped_name.hpp"
#include "platform/posix/local_channel.hpp"
#include "platform/posix/own_executable.hpp"

namespace sora {

namespace {

constexpr std::size_t kMostServers = 10;
constexpr std::int64_t kAnswerTimeoutMs = 5000;
constexpr std::int64_t kStartTimeoutMs = 10000;
constexpr std::int64_t kRetryMs = 50;
// The editor that shows the running line, and the topic both sides speak.
constexpr std::string_view kEditorService = "vezovur";
constexpr std::string_view kCommandTopic = "command";

// The socket of a service: its name in upper case (services are told apart
// without regard to letter case), escaped, in this user's folder.
std::string ServicePath(const std::string& folder, std::string_view service) {
  std::string upper(service);
  for (char& byte : upper)
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
  return folder + "/" + EscapedName(upper, 80) + ".dde";
}

// This program's service: its file name without the extension.
std::string OwnService(TfrmSora& form) {
  std::string name = form.Base().ProgramPath;
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name.empty() ? std::string("soramoku") : name;
}

// One conversation a client opened with this program's service: the topic
// line first, then the command until the client ends its sending side.
struct DdeConversation {
  std::uint64_t id = 0;
  std::unique_ptr<TcpLink> link;
  std::string received;
  int server = -1;  // the topic's server once the topic is known
};

// A topic this program answers: a script's label, or (entry null) the
// runtime's own "command" topic.
struct DdeServer {
  std::string topic;
  const char* entry = nullptr;
};

// The servers of this program: the listening socket is made with the first
// and removed when the program ends.
struct DdeState {
  DdeState() = default;
  DdeState(const DdeState&) = delete;
  DdeState& operator=(const DdeState&) = delete;
  ~DdeState() {
    conversations.clear();
    if (watch != 0) loop->Unwatch(watch);
    if (listener >= 0) {
      close(listener);
      unlink(path.c_str());
    }
  }

  EventLoop* loop = nullptr;
  int listener = -1;
  EventLoop::WatchId watch = 0;
  std::string path;
  std::vector<DdeServer> servers;
  std::vector<DdeConversation> conversations;
  std::uint64_t nextId = 1;
};

DdeState& State(TfrmSora& form) {
  DdeState& state = form.Base().Library.Get<DdeState>();
  state.loop = &form.GetPlatform().Events();
  return state;
}

std::unique_ptr<TcpLink> TakeConversation(TfrmSora& form, std::uint64_t id) {
  auto& conversations = State(form).conversations;
  for (auto conversation = conversations.begin(); conversation != conversations.end(); ++conversation) {
    if (conversation->id != id) continue;
    std::unique_ptr<TcpLink> link = std::move(conversation->link);
    conversations.erase(conversation);
    return link;
  }
  return nullptr;
}

DdeConversation* FindConversation(TfrmSora& form, std::uint64_t id) {
  for (DdeConversation& conversation : State(form).conversations)
    if (conversation.id == id) return &conversation;
  return nullptr;
}

// The topic line decides whether the conversation goes on: "OK" when one
// of the servers has that topic, "NO" (and the end) otherwise.
void ConversationReceived(TfrmSora& form, std::uint64_t id, std::string bytes) {
  DdeConversation* conversation = FindConversation(form, id);
  if (conversation == nullptr) return;
  conversation->received += bytes;
  if (conversation->server >= 0) return;
  const std::size_t line_end = conversation->received.find('\n');
  if (line_end == std::string::npos) return;
  const std::string topic = conversation->received.substr(0, line_end);
  conversation->received.erase(0, line_end + 1);
  const auto& servers = State(form).servers;
  for (std::size_t index = 0; index < servers.size(); ++index)
    if (servers[index].topic == topic) conversation->server = static_cast<int>(index);
  std::string error;
  if (conversation->server < 0) {
    conversation->link->Send("NO\n", error);
    TakeConversation(form, id);
    return;
  }
  conversation->link->Send("OK\n", error);
}

void RunRuntimeMacro(TfrmSora& form, std::string_view text);

// The client has sent all of its command: DDE文字列 gets its lines, each
// followed by CR LF, and the server's label runs.
void ConversationEnded(TfrmSora& form, std::uint64_t id) {
  DdeConversation* conversation = FindConversation(form, id);
  if (conversation == nullptr) return;
  const int server = conversation->server;
  std::string command;
  for (const std::string& line : TextLines(conversation->received)) command += line + "\r\n";
  TakeConversation(form, id);
  if (server < 0) return;
  const char* entry = State(form).servers[static_cast<std::size_t>(server)].entry;
  if (entry == nullptr) return RunRuntimeMacro(form, command);
  if (THashNode* word = form.Base().Words.Find("DDE文字列"_sj)) {
    word->SetValue(std::move(command));
    word->TypeTag = "s";
  }
  EnterEvent(form, entry);
}

void AcceptConversation(TfrmSora& form) {
  DdeState& state = State(form);
  const int fd = AcceptLocal(state.listener);
  if (fd < 0) return;
  const std::uint64_t id = state.nextId++;
  TcpLink::Handlers handlers;
  handlers.received = [&form, id](std::string bytes) { ConversationReceived(form, id, std::move(bytes)); };
  handlers.closed = [&form, id] { ConversationEnded(form, id); };
  state.conversations.push_back(DdeConversation{id, nullptr, {}, -1});
  state.conversations.back().link = std::make_unique<TcpLink>(*state.loop, fd, std::move(handlers));
}

// Starts the program of DDEファイル名: a script in a new runtime, any other
// executable file by itself.  False when none is named, the security level
// refuses it, or it cannot be started.
bool StartServerProgram(TfrmSora& form) {
  const std::string file = SystemText(form, "DDEファイル名"_sj);
  if (file.empty()) return false;
  if (SecurityCheck(form, "*", Format(msg::kConfirmLaunch, file))) return false;
  const std::string native = ToNativePath(SearchFile(form, file));
  const bool script = native.size() >= 4 && (native.compare(native.size() - 4, 4, ".smk") == 0 ||
                                             native.compare(native.size() - 4, 4, ".SMK") == 0);
  std::vector<std::string> arguments;
  if (script || access(native.c_str(), X_OK) != 0) {
    arguments.push_back(OwnExecutablePath());
    if (form.GetPlatform().IsHeadless()) arguments.push_back("-console");
  }
  arguments.push_back(native);
  return StartDetached(arguments);
}

bool Stopping(TfrmSora& form) { return form.Base().StopRequest || StopSignal() != 0 || form.CloseRequested; }

// A connection to the service; when nobody answers, the program of
// DDEファイル名 is started and given a while to begin answering.
int ConnectService(TfrmSora& form, const std::string& path, bool may_start) {
  int fd = ConnectLocal(path);
  if (fd >= 0 || !may_start || !StartServerProgram(form)) return fd;
  EventLoop& loop = form.GetPlatform().Events();
  const std::int64_t deadline = loop.NowMs() + kStartTimeoutMs;
  while (fd < 0 && loop.NowMs() < deadline && !Stopping(form)) {
    loop.RunUntil(loop.NowMs() + kRetryMs, [&form] { return Stopping(form); });
    fd = ConnectLocal(path);
  }
  return fd;
}


enum class DdeResult { Sent, NoLink, NotSent };

// One conversation: the topic, its answer, the command.  The command goes
// out without waiting for the server to act on it: it is done once the
// server has taken the topic and the text.
DdeResult Converse(TfrmSora& form, std::string_view service, std::string_view topic, std::string_view command,
                   bool may_start) {
  std::string error;
  const std::string folder = LocalChannelFolder(error);
  const int fd = folder.empty() ? -1 : ConnectService(form, ServicePath(folder, service), may_start);
  if (fd < 0) return DdeResult::NoLink;
  EventLoop& loop = form.GetPlatform().Events();
  std::string answer;
  bool ended = false;
  TcpLink::Handlers handlers;
  handlers.received = [&answer](std::string bytes) { answer += bytes; };
  handlers.closed = [&ended] { ended = true; };
  TcpLink link(loop, fd, std::move(handlers));
  // Events run while the server answers: the server may be this program.
  const auto answered = [&] { return ended || answer.find('\n') != std::string::npos || Stopping(form); };
  if (link.Send(std::string(topic) + "\n", error)) loop.RunUntil(loop.NowMs() + kAnswerTimeoutMs, answered);
  if (answer != "OK\n") return DdeResult::NoLink;
  const auto sent = [&] { return link.Pending() == 0 || ended || Stopping(form); };
  if (!link.Send(std::string(command), error) || !loop.RunUntil(loop.NowMs() + kAnswerTimeoutMs, sent) ||
      link.Pending() != 0)
    return DdeResult::NotSent;
  link.EndSending();
  return DdeResult::Sent;
}

// The editor learns the line: "row N" on its own conversation, which ends
// at once.  An editor that is not running is not started.
void TellEditor(TfrmSora& form, int line) {
  Converse(form, kEditorService, kCommandTopic, "row " + std::to_string(line), false);
}

// The runtime's "command" topic: the first word of the macro picks the
// action, the rest is its argument.
void RunRuntimeMacro(TfrmSora& form, std::string_view text) {
  const std::string macro(TrimControl(text));
  const std::size_t blank = macro.find(' ');
  const std::string action(TrimControl(std::string_view(macro).substr(0, blank)));
  const std::string argument(blank == std::string::npos ? std::string_view() : TrimControl(std::string_view(macro).substr(blank)));
  TSoraBase& base = form.Base();
  const bool loaded = base.CurPos != nullptr;
  const auto line = [&] {
    if (argument == kEditorService) return TellEditor(form, base.CurLine);
    form.GetPlatform().Dialogs().MessageBox(std::string(msg::kExecutionLine) + std::to_string(base.CurLine),
                                            msg::kApplicationTitle, MessageIcon::Information);
  };
  if (action == "line") return line();
  if (action == "pause" && loaded) return ShowDebugDialog(form);
  if (action == "break" && loaded) {
    if (argument == kEditorService) line();
    base.StopRequest = true;
    base.CurPos = nullptr;
    form.CloseRequested = true;
  }
}

// The listening socket of this program's service, made with the first
// server; it answers the runtime's "command" topic from then on.
bool Listen(TfrmSora& form) {
  DdeState& state = State(form);
  if (state.listener >= 0) return true;
  std::string error;
  const std::string folder = LocalChannelFolder(error);
  if (folder.empty()) return false;
  state.path = ServicePath(folder, OwnService(form));
  state.listener = ListenLocal(state.path, error);
  if (state.listener < 0) return false;
  state.watch = state.loop->WatchFd(state.listener, EventLoop::kReadable, [&form](unsigned) { AcceptConversation(form); });
  state.servers.push_back(DdeServer{std::string(kCommandTopic), nullptr});
  return true;
}

}  // namespace

void CmdDdeSend(TfrmSora& form) {
  const std::string command = PopArg(form);
  const std::string topic = PopArg(form);
  const std::string service = PopArg(form);
  const std::string failed = Format(msg::kDdeError, service, topic);
  switch (Converse(form, service, topic, command, true)) {
    case DdeResult::Sent: return;
    case DdeResult::NoLink: RaiseScriptError(form.Base(), failed + std::string(msg::kDdeLinkFailed));
    case DdeResult::NotSent: RaiseScriptError(form.Base(), failed + std::string(msg::kDdeSendFailed));
  }
}

// The terminal keeps its debug dialog to the three buttons it reads from
// standard input.
void OfferRuntimeCommands(TfrmSora& form) {
  if (form.GetPlatform().IsHeadless()) return;
  SetEditorLink(form.Base(), TellEditor);
  Listen(form);
}

void CmdDdeCreateServer(TfrmSora& form) {
  const std::string topic = PopArg(form);
  const std::string name = UnquoteName(PopRaw(form));
  const std::string failed = Format(msg::kDdeError, msg::kDdeSelf, topic);
  const THashNode* label = form.Base().Words.FindScoped(name);
  if (label == nullptr || label->Kind != kLabelWord)
    RaiseScriptError(form.Base(), failed + std::string(msg::kDdeNoLabel));
  DdeState& state = State(form);
  const auto script_servers = std::count_if(state.servers.begin(), state.servers.end(),
                                            [](const DdeServer& server) { return server.entry != nullptr; });
  if (static_cast<std::size_t>(script_servers) >= kMostServers)
    RaiseScriptError(form.Base(), failed + std::string(msg::kDdeTooManyServers));
  if (!Listen(form)) RaiseScriptError(form.Base(), failed + std::string(msg::kDdeCreateFailed));
  state.servers.push_back(DdeServer{topic, label->Ref.position});
}

}  // namespace sora
