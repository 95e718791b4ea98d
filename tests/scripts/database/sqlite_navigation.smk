※ Moving through a record set of the SQLite driver: both ends and their flags, empty results, DB検索.
ランタイムのパス&「tests/script-work/database/sqlite_navigation/」へ作業フォルダ変更。
『Driver=SQLite3;Database=nav.db;』でDB詳細接続。
「CREATE TABLE t(n INTEGER, s TEXT)」とDBSQL。
「INSERT INTO t VALUES (1,'一'),(2,'二'),(3,'三')」とDBSQL。
「SELECT n FROM t ORDER BY n」とDBSQL。
「== first record: BOF and EOF flags」を言う。
DB先頭判定。それを言う。
DB最後判定。それを言う。
「== last, then past the end and back」を言う。
DB最後。DBレコード取得。それを言う。
DB次。DB最後判定。それを言う。
DB先頭判定。それを言う。
DBレコード取得。「[{それ}]」を言う。
DB前。DBレコード取得。それを言う。
「== first, then before the start and back」を言う。
DB先頭。DB前。DB先頭判定。それを言う。
DB最後判定。それを言う。
DBレコード取得。「[{それ}]」を言う。
0番目のDBフィールド取得。「[{それ}]」を言う。
DB次。DBレコード取得。それを言う。
「== DB全部取得 starts from the first record wherever the set stands, and ends past the last」を言う。
DB最後。DB全部取得。それを言う。
DB最後判定。それを言う。
「== an empty result: both flags, no rows, still its fields」を言う。
「SELECT n, s FROM t WHERE n > 9」とDBSQL。
DB全部取得。「[{それ}]」を言う。
DBレコード取得。「[{それ}]」を言う。
DB先頭判定。それを言う。
DB最後判定。それを言う。
DBフィールド数取得。それを言う。
「== DB検索 with no condition, with *, and with a condition」を言う。
「t」の「n,s」から「」でDB検索。DBタブ区切りで全部取得。それの「\t」を「<TAB>」に置換。それを言う。
「t」の「s」から「*」でDB検索。DB全部取得。それを言う。
「t」の「s」から「n >= 2 AND s <> '三'」でDB検索。DB全部取得。それを言う。
「== a reconnection starts without a record set but keeps the data」を言う。
DB切断。
『Driver=SQLite3;Database=nav.db;』でDB詳細接続。
「SELECT count(*) FROM t」とDBSQL。DB全部取得。それを言う。
DB切断。
