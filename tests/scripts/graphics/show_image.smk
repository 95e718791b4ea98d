// 画像表示 draws a picture at the layout cursor (10,10 at start); the
// cursor then moves below it.  BMP rows are stored bottom-up and padded.
F=母艦のパス&「pixels.bmp」
Fを画像表示。
(10,10)を座標色取得。それと言う。
(11,10)を座標色取得。それと言う。
(12,10)を座標色取得。それと言う。
(10,11)を座標色取得。それと言う。
(11,11)を座標色取得。それと言う。
(12,11)を座標色取得。それと言う。
(13,11)を座標色取得。それと言う。
// A paletted PNG of 2 bits per pixel, drawn below the first picture.
F=母艦のパス&「palette.png」
Fを画像表示。
(10,12)を座標色取得。それと言う。
(11,12)を座標色取得。それと言う。
(12,12)を座標色取得。それと言う。
(13,12)を座標色取得。それと言う。
画像対応形式取得を言う。
