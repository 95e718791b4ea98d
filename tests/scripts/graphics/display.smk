// 表示 writes its text and draws it on the surface at the layout cursor;
// the next 表示 goes one line lower.  画面クリア fills the surface and
// sends the cursor back to the top.
文字色=赤色。
「■」を表示。
(18,18)を座標色取得。それと言う。
「■」を表示。
(18,38)を座標色取得。それと言う。
(18,58)を座標色取得。それと言う。
「#0000FF」で画面クリア。
(18,18)を座標色取得。それと言う。
(600,400)を座標色取得。それと言う。
文字色=0。
「■」を表示。
(18,18)を座標色取得。それと言う。
