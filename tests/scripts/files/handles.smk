※ Line and byte access through a file handle.
ランタイムのパス&「tests/script-work/files/handles/」へ作業フォルダ変更。
Hで「log.txt」のハンドルを開く。
「first」を Hの ハンドルへ一行書く。
「二行目」を Hの ハンドルへ一行書く。
Hのハンドルを先頭に移動。
Lに Hの ハンドルを一行読む。
Lを言う。
Lに Hの ハンドルを一行読む。
Lを言う。
Hのハンドル最後か。
それを言う。
Hの 2に ハンドルを移動。
Bへ Hを 3つ ハンドルにバイナリを読む。
Bを言う。
Hのハンドルを閉じる。
「log.txt」を読む。
それを言う。
