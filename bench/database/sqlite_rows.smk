※ 10,000 行を 1 文ずつ DBSQL で SQLite に挿入し、DB全部取得で CSV として読み戻して保存する。
『Driver=SQLite3;Database=bench.db;』でDB詳細接続。
「DROP TABLE IF EXISTS t」とDBSQL。
「CREATE TABLE t(id INTEGER, name TEXT, note TEXT)」とDBSQL。
「BEGIN」とDBSQL。
Iを0から9999まで繰り返す(
  「INSERT INTO t VALUES ({I}, '名前{I}', 'メモ')」とDBSQL。
)
「COMMIT」とDBSQL。
「SELECT * FROM t」とDBSQL。
DB全部取得。
それを「out.csv」へ保存。
DB切断。
