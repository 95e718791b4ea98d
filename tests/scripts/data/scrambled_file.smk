※ A text saved scrambled comes back byte for byte, into a variable or into それ.
ランタイムのパス&「tests/script-work/data/scrambled_file/」へ作業フォルダ変更。
「一行目{改行}二行目」を「メモ.bin」へ暗号化して保存。
メモに「メモ.bin」を暗号解除して読込。
メモを言う。
「AAEA/w==」をBASE64デコード。それを「bin.dat」へ暗号化して保存。
「bin.dat」を暗号解除して読込。
それをBASE64エンコードして言う。
