// A GIF file cut short after its signature gives the loader's error.
「GIF89a」を「cut.gif」へ保存。
「cut.gif」を画像表示。
