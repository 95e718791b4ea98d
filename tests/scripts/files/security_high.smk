※ SECURITY.INI beside this script sets the high level: every guarded
※ command does nothing, silently, even inside the program's folder.
ランタイムのパス&「tests/script-work/files/security_high/」へ作業フォルダ変更。
「x」を「x.txt」へ書く。
「x.txt」が存在するか。
それを言う。
「made」へフォルダ作成。
「made/」が存在するか。
それを言う。
Hで「h.txt」のハンドルを開く。
「h.txt」が存在するか。
それを言う。
「done」を言う。
