※ Rows through a PostgreSQL server (a UTF-8 database): Japanese text, quotes, NULLs, long values, moving past the ends, failures.
DBプロバイダ=DB_ORACLE
DBデータソース=「127.0.0.1:@PORT@/postgres」
DBユーザーID=「sora」
DB接続。
※ case: rows in both forms
「CREATE TABLE 名簿(番号 integer, 名前 text, メモ varchar(20), 済 boolean)」とDBSQL。
「INSERT INTO 名簿 VALUES (1, '表ソ能予', '①㈱髙', true)」とDBSQL。
『INSERT INTO 名簿 VALUES (2, 'say "hi"', 'it''s', false)』とDBSQL。
「INSERT INTO 名簿 VALUES (3, NULL, '', NULL)」とDBSQL。
「SELECT * FROM 名簿 ORDER BY 番号」とDBSQL。
DB全部取得。それを言う。
「名簿」の「番号,名前,メモ」から「*」でDB検索。
DBタブ区切りで全部取得。それの「\t」を「<TAB>」に置換。それを言う。
「== the database holds the characters the script wrote」を言う。
「SELECT length(名前), octet_length(名前) FROM 名簿 WHERE メモ = '①㈱髙'」とDBSQL。
DB全部取得。それを言う。
※ case: a long value comes back whole
「長」を5000度リフレイン。
期待=それ
「SELECT repeat('長', 5000)」とDBSQL。
0番目のDBフィールド取得。
それの文字数を言う。
もし、それが期待ならば「same text」を言う。
※ case: an empty result
「SELECT 番号 FROM 名簿 WHERE 番号 > 100」とDBSQL。
DB全部取得。「[{それ}]」を言う。
DBフィールド数取得。それを言う。
DB最後判定。それを言う。
DB先頭。
※ case: moving past the last record
「SELECT 番号 FROM 名簿 ORDER BY 番号」とDBSQL。
DB最後。DBレコード取得。それを言う。
DB次。DB最後判定。それを言う。
DBレコード取得。「[{それ}]」を言う。
DB次。
※ case: moving before the first record
「SELECT 番号 FROM 名簿 ORDER BY 番号」とDBSQL。
DB前。DB先頭判定。それを言う。
DB次。DBレコード取得。それを言う。
DB前。DB前。
※ case: a syntax error
「SELEC 1」とDBSQL。
※ case: the connection goes on after a failed statement
エラーを無視。
「SELEC 1」とDBSQL。
「SELECT '続く'」とDBSQL。
DB全部取得。それを言う。
※ case: nobody listening
DB切断。
「Driver=PostgreSQL Unicode;Servername=127.0.0.1;Port=1;Database=postgres;UID=sora;」でDB詳細接続。
