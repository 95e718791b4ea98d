※ Two books in one office: a book is found again by the name it was saved
※ under and its sheet by number; a selection receives pasted clipboard text
※ (TAB-separated cells, one row per line); closing a book without a name
※ does not save it and leaves the other book current.
エクセル起動。
(0,0)を「一」にエクセル設定。
「first.ods」へエクセル保存。
エクセル起動。
(0,0)を「二」にエクセル設定。
「first.ods」の「1」をエクセルアクティブ。
(0,0)をAにエクセル得る。
Aを言う。
T=「x,y」&改行&「3,4」。
Tをタブ区切りに変換。
それをコピー。
(1,1)から(2,2)をエクセルセル選択。
エクセル貼り付け。
(0,0)から(2,2)をエクセル一括取得。
それを言う。
(9,9)を「保存しない」にエクセル設定。
「」でエクセルブック閉じる。
(0,0)をBにエクセル得る。
Bを言う。
「first.ods」をエクセル開く。
(9,9)をCにエクセル得る。
「[」&C&「]」を言う。
エクセル終了。
