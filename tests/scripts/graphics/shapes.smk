// Shapes on the mothership's surface, checked through 座標色取得: outlines
// in ペン色, insides in 塗り色, right and bottom edges left out, the
// one-rectangle forms equal to the two-point forms.
ペン色=赤色。塗り色=青色。ペン太さ=1。
(10,10)から(30,20)へ四角形。
(10,10)を座標色取得。それと言う。
(29,19)を座標色取得。それと言う。
(15,15)を座標色取得。それと言う。
(30,15)を座標色取得。それと言う。
// The one-rectangle form.
(40,10,60,20)へ四角形。
(59,19)を座標色取得。それと言う。
(60,19)を座標色取得。それと言う。
// A hollow brush leaves the inside as it was.
「透明」に塗りスタイル設定。
(70,10)から(90,20)へ四角形。
(80,15)を座標色取得。それと言う。
(70,15)を座標色取得。それと言う。
「べた」に塗りスタイル設定。
// A line leaves out its end pixel.
ペン色=緑色。
(100,50)から(110,50)へ線。
(100,50)を座標色取得。それと言う。
(109,50)を座標色取得。それと言う。
(110,50)を座標色取得。それと言う。
// Ellipse: the centre takes the brush, the box's corner stays white.
塗り色=黄色。
(200,200)から(240,220)へ円形。
(220,210)を座標色取得。それと言う。
(200,200)を座標色取得。それと言う。
// Polygon of three points, one per line.
塗り色=「#00FFFF」。
「300,300
340,300
300,340」の多角形。
(305,305)を座標色取得。それと言う。
(339,339)を座標色取得。それと言う。
// Rounded rectangle: the corner stays white, the middle of an edge is pen.
(400,10,440,50)へ(20,20)の角丸四角形。
(400,10)を座標色取得。それと言う。
(420,10)を座標色取得。それと言う。
// 点描画 sets one pixel to ペン色; outside the surface nothing happens.
ペン色=255。
(500,400)へ点描画。
(500,400)を座標色取得。それと言う。
(5000,400)へ点描画。
// A point outside leaves それ as it was.
それ=「前の値」。
(5000,400)を座標色取得。それと言う。
