※ At the high level no program is started, silently: the command that
※ would make the file never runs.
ランタイムのパス&「tests/script-work/security/launch_high/」へ作業フォルダ変更。
「touch made.txt」を起動して終了まで待機。
「made.txt」が存在するか。
それを言う。
「done」を言う。
