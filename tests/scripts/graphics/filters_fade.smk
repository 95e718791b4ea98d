// The fades change the mothership's picture step by step: fading out leaves
// every channel at 5 at most, fading in raises every channel to 250 at least.
(0,0)を座標色取得。それと言う。
0で画面フェードアウト。
(0,0)を座標色取得。それと言う。
0で画面フェードイン。
(0,0)を座標色取得。それと言う。
