// An image part takes the size of the picture loaded into it; drawing and
// filters change its picture, and rotating or resizing sizes the part too.
「絵」をイメージとして作成。
絵の、画像は、母艦のパス&「pixels.bmp」。
「{絵の幅},{絵の高さ}」と言う。
「絵」の(1,1)を座標色取得。それと言う。
// Grey of pure green: 59 × 255 / 100 = 150.45, so 150 in every channel.
「絵」をグレイスケール変換。
「絵」の(1,1)を座標色取得。それと言う。
「絵」をネガポジ反転。
「絵」の(0,0)を座標色取得。それと言う。
「絵」を右回転。
「{絵の幅},{絵の高さ}」と言う。
「絵」を(8,6)にイメージサイズ変更。
「{絵の幅},{絵の高さ}」と言う。
// The two display flags read back as 1 or 0.
絵の、拡大機能は、1。
絵の、透過処理は、0。
「{絵の拡大機能},{絵の透過処理}」と言う。
// Shapes on a part that held no picture draw on a white canvas of its size.
「空」をイメージとして作成。
空の、幅は、20。
空の、高さは、10。
ペン色=赤色。
「空」の(2,2)から(10,2)へ線描画。
「空」の(3,2)を座標色取得。それと言う。
「空」の(3,5)を座標色取得。それと言う。
// A button has no canvas: reading a pixel leaves それ as it was.
「押」をボタンとして作成。
それ=「前のまま」。
「押」の(0,0)を座標色取得。それと言う。
// A form's image holds a picture as well.
「窓」をフォームとして作成。
「窓」の(0,0)へ点描画。
「窓」の(0,0)を座標色取得。それと言う。
