※ DB接続 builds its connection from the four variables: the Access provider opens an SQLite file.
ランタイムのパス&「tests/script-work/database/sqlite_connect/」へ作業フォルダ変更。
DBプロバイダ=DB_ACCESS2000
DBデータソース=『.\台帳.db』
DBユーザーID=「」
DBパスワード=「a;b」
DB接続。
「CREATE TABLE 品(名 TEXT)」とDBSQL。
「INSERT INTO 品 VALUES ('机')」とDBSQL。
DB切断。
「== the file is where the data source named it, under its Japanese name」を言う。
「台帳.db」が存在するか。それを言う。
「Driver=SQLite3;Database=./台帳.db;」でDB詳細接続。
「SELECT * FROM 品」とDBSQL。
DB全部取得。それを言う。
「== a provider string given to DB詳細接続 is mapped the same way」を言う。
『Provider=Microsoft.Jet.OLEDB.4.0;Data Source=.\台帳.db;』でDB詳細接続。
「SELECT count(*) FROM 品」とDBSQL。
DB全部取得。それを言う。
