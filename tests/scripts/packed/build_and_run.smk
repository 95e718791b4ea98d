※ A script packed with its data into an executable runs by itself from
※ another folder and reads the data from inside itself; the same with the
※ small runtime, and with a plain runtime given the executable by -runtime.
ランタイムのパス&「tests/script-work/packed/build_and_run/」へ作業フォルダ変更。
「src」へフォルダ作成。
「bin」へフォルダ作成。
「Aに『data.txt』を読む。{改行}『packed: 』&Aを言う。{改行}コマンドライン引数を言う。{改行}」を「src/main.smk」へ書く。
「中身のデータ」を「src/data.txt」へ書く。
「src/main.smk」と「src/data.txt」から「bin/full」へそらもく実行ファイル作成。
「bin/full x」を起動して終了まで待機。
「src/main.smk」と「src/data.txt」から「bin/mini」へそらもくミニ実行ファイル作成。
「bin/mini」を起動して終了まで待機。
『"』&ランタイムのパス&『soramoku" -runtime bin/mini y』を起動して終了まで待機。
「done」を言う。
