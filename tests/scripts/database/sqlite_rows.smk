※ Rows through the SQLite driver: Japanese text (trail bytes 5C), quotes, NULLs, both row forms.
ランタイムのパス&「tests/script-work/database/sqlite_rows/」へ作業フォルダ変更。
『Driver=SQLite3;Database=rows.db;』でDB詳細接続。
「CREATE TABLE 名簿(番号 INTEGER, 名前 TEXT, メモ TEXT)」とDBSQL。
「INSERT INTO 名簿 VALUES (1, '表ソ能', 'ダメ文字')」とDBSQL。
『INSERT INTO 名簿 VALUES (2, 'say "hi"', 'it''s')』とDBSQL。
「INSERT INTO 名簿 VALUES (3, NULL, '')」とDBSQL。
「INSERT INTO 名簿 VALUES (4, 'two' || char(13,10) || 'lines', 2.5)」とDBSQL。
「SELECT * FROM 名簿 ORDER BY 番号」とDBSQL。
「== all, CSV」を言う。
DB全部取得。
それを言う。
「== again: the record set stands past its end」を言う。
DB全部取得。
「[{それ}]」を言う。
「== all, tabs」を言う。
「SELECT * FROM 名簿 ORDER BY 番号」とDB問い合わせ。
DBタブ区切りで全部取得。
それの「\t」を「<TAB>」に置換。
それを言う。
「== record by record」を言う。
DB先頭。
4回(
  DBレコード取得。
  それを言う。
  DBタブ区切りでレコード取得。
  それの「\t」を「<TAB>」に置換。
  それを言う。
  DB次。
)
「== fields」を言う。
DBフィールド数取得。
それを言う。
DB先頭。
0番目のDBフィールド取得。
それを言う。
1.9番目のDBフィールド取得。
それを言う。
3番目のDBフィールド取得。
「[{それ}]」を言う。
-1番目のDBフィールド取得。
「[{それ}]」を言う。
「== a stored value read back as written」を言う。
「SELECT 名前 FROM 名簿 WHERE メモ = 'ダメ文字'」とDBSQL。
DB全部取得。
それを言う。
DB切断。
