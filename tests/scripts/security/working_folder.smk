※ Once the working folder has moved out of the program's folder, a relative
※ name lies outside it too: the write is asked (and refused here), and
※ nothing is written there.
ランタイムのパス&「tests/script-work/security/working_folder/」へ作業フォルダ変更。
「x」を「a.txt」へ書く。
「a.txt」が存在するか。
それを言う。
