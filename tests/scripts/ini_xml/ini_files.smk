※ Writing keys into an INI file in the current folder and reading them back.
※ The runner's scratch folder is outside the program's folder; SECURITY.INI
※ beside this script sets the low level for it.
ランタイムのパス&「tests/script-work/ini_xml/ini_files/」へ作業フォルダ変更。
「設定.ini」のINIファイル開く。
「太郎」を「利用者」の「名前」へINIファイル書く。
「 空白つき 」を「利用者」の「メモ」へINIファイル書く。
「800」を「画面」の「幅」へINIファイル書く。
「次郎」を「利用者」の「名前」へINIファイル書く。
名前に「利用者」の「名前」をINIファイル読む。
名前を言う。
メモに「利用者」の「メモ」をINIファイル読む。
「[{メモ}]」を言う。
幅に「画面」の「幅」をINIファイル読む。
(幅+1)を言う。
なしに「画面」の「高さ」をINIファイル読む。
「[{なし}]」を言う。
INIファイル閉じる。
中身に「設定.ini」を読む。
中身を言う。
