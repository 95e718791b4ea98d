※ The client and the server commands against socat peers: an echo server, a server that hangs up, a port nobody listens on.
TCPポート=@PORT@。
※ case: Shift-JIS text goes out and comes back unchanged; the state follows the connection
TCP接続状態。「[{それ}]」と言う。
受信にTCP受信処理設定。
「127.0.0.1」へTCP接続。
TCP接続状態。「[{それ}]」と言う。
「ソ表能ヴ―①～{改行}」をTCP送信。
待機。
*受信
TCP文字列を言う。
TCP送信元を言う。
TCP切断。
TCP接続状態。「[{それ}]」と言う。
※ case: a host name is looked up and each of its addresses tried
受信にTCP受信処理設定。
「localhost」へTCP接続。
「abc」をTCP送信。
待機。
*受信
TCP文字列を言う。
おわり。
※ case: the server hangs up after its greeting; sending then fails
TCPポート=@BYEPORT@。
受信にTCP受信処理設定。
「127.0.0.1」へTCP接続。
待機。
*受信
TCP文字列を言う。
0.3秒、待つ。
TCP接続状態。「[{それ}]」と言う。
「もう一度」をTCP送信。
※ case: no server named
「 」へTCP接続。
※ case: nobody listens: the attempt runs out of time
TCPポート=@DEADPORT@。
「127.0.0.1」へTCP接続。
※ case: an unknown service name
TCPサービス名=「no-such-service」。
「127.0.0.1」へTCP接続。
※ case: sending without a connection
「x」をTCP送信。
※ case: a receive label that does not exist
無いラベルにTCP受信処理設定。
※ case: the server's states, its empty list, peers that are not connected
TCPポート=0。
TCPサーバー起動。
TCP接続状態。「[{それ}]」と言う。
TCPサーバー接続先列挙。「[{それ}]」と言う。
「127.0.0.1」へ「x」をTCPサーバーから送信。
「127.0.0.1」をTCPサーバーから切断。
TCPサーバー終了。
TCP接続状態。「[{それ}]」と言う。
※ case: a server on a port that is taken
TCPサーバー起動。
※ case: sending from a server that does not run
「127.0.0.1」へ「x」をTCPサーバーから送信。
※ case: sending from the server to nobody
TCPポート=0。
TCPサーバー起動。
「 」へ「x」をTCPサーバーから送信。
※ case: disconnecting nobody
TCPポート=0。
TCPサーバー起動。
「」をTCPサーバーから切断。
