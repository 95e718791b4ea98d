// A name without an extension loads the picture of that part; a name that
// is no part loads nothing; a part of another kind cannot be loaded.
「絵」をイメージとして作成。
絵の、画像は、母艦のパス&「pixels.bmp」。
(10,10)へ移動。
「絵」を画像表示。
(11,11)を座標色取得。それと言う。
「無い」を画像表示。
「押」をボタンとして作成。
「押」を画像表示。
