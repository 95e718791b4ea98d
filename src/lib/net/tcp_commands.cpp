// Registration table of the TCP and DDE commands: TCP client and server, shared memory and DDE.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"TCP接続"_sj, "?へ"_sj, CmdId::TcpConnect, nullptr},
    {"TCP切断"_sj, ""_sj, CmdId::TcpDisconnect, nullptr},
    {"TCP接続状態"_sj, ""_sj, CmdId::TcpConnectionState, nullptr},
    {"TCP送信"_sj, "?を"_sj, CmdId::TcpSend, nullptr},
    {"TCP受信処理設定"_sj, "?に"_sj, CmdId::TcpSetReceiveHandler, nullptr},
    {"TCPサーバー起動"_sj, ""_sj, CmdId::TcpServerStart, nullptr},
    {"TCPサーバー終了"_sj, ""_sj, CmdId::TcpServerStop, nullptr},
    {"TCPサーバー接続先列挙"_sj, ""_sj, CmdId::TcpServerListClients, nullptr},
    {"TCPサーバーから送信"_sj, "?へ,?を"_sj, CmdId::TcpServerSend, nullptr},
    {"TCPサーバーから切断"_sj, "?を"_sj, CmdId::TcpServerDisconnect, nullptr},
    {"TCPサーバー受信処理設定"_sj, "?に"_sj, CmdId::TcpServerSetReceiveHandler, nullptr},
    {"TCPサーバー接続処理設定"_sj, "?に"_sj, CmdId::TcpServerSetConnectHandler, nullptr},
    {"共有保存"_sj, "?へ"_sj, CmdId::SharedSave, nullptr},
    {"共有読込"_sj, "?を"_sj, CmdId::SharedLoad, nullptr},
    {"DDE送信"_sj, "?の,?に,?を"_sj, CmdId::DdeSend, nullptr},
    {"DDEサーバー作成"_sj, "?を呼ぶ,?という"_sj, CmdId::DdeCreateServer, nullptr},
};

}  // namespace

extern const CommandFamily kTcpFamily;
const CommandFamily kTcpFamily{"TCPとDDE"_sj, kRows};

}  // namespace sora
