※ An entry the container does not hold stops the program with the error.
ランタイムのパス&「tests/script-work/packed/extract_missing/」へ作業フォルダ変更。
「x」を「a.txt」へ書く。
「a.txt」を「c.dat」へファイル合成。
「before」を言う。
「c.dat」から「b.txt」を合成ファイル取り出す。
「not reached」を言う。
