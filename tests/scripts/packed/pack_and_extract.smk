※ Files packed into a container come back byte for byte, stored plain
※ under their file names, or scrambled under the name given.
ランタイムのパス&「tests/script-work/packed/pack_and_extract/」へ作業フォルダ変更。
「一行目{改行}二行目」を「メモ.txt」へ書く。
「data」を「b.txt」へ書く。
「メモ.txt{改行}b.txt」を「all.dat」へファイル合成。
「all.dat」から「メモ.TXT」を合成ファイル取り出す。
それを言う。
「all.dat」から「B.txt」を合成ファイル取り出す。
それを言う。
「メモ.txt,秘密,1」を「secret.dat」へファイル合成。
「secret.dat」から「秘密」を合成ファイル取り出す。
それを言う。
