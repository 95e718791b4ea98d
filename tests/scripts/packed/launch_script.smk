※ Scripts start in a new runtime, waited for or not.  A packed program
※ hands its container to a packed script it starts, which reads its data
※ from it.  Nothing is written after the last start: it is not waited for.
ランタイムのパス&「tests/script-work/packed/launch_script/」へ作業フォルダ変更。
「『child ran』と言う。{改行}」を「child.smk」へ書く。
「child.smk」を起動して終了まで待機。
「src」へフォルダ作成。
「bin」へフォルダ作成。
「『main ran』と言う。{改行}『sub.smk』を起動。{改行}」を「src/main.smk」へ書く。
「Aに『data.txt』を読む。{改行}『sub: 』&Aを言う。{改行}」を「src/sub.smk」へ書く。
「shared」を「src/data.txt」へ書く。
「src/main.smk」と「src/sub.smk{改行}src/data.txt」から「bin/app」へそらもくミニ実行ファイル作成。
「bin/app」を起動して終了まで待機。
