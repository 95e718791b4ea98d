# Insert 10,000 rows into SQLite one statement at a time, read them back and save them as CSV text.
import sqlite3


def main():
    connection = sqlite3.connect("bench.db", isolation_level=None)
    connection.execute("DROP TABLE IF EXISTS t")
    connection.execute("CREATE TABLE t(id INTEGER, name TEXT, note TEXT)")
    connection.execute("BEGIN")
    for i in range(10000):
        connection.execute("INSERT INTO t VALUES (%d, '名前%d', 'メモ')" % (i, i))
    connection.execute("COMMIT")
    rows = connection.execute("SELECT * FROM t").fetchall()
    text = "\r\n".join(",".join('"' + str(value).replace('"', '""') + '"' for value in row) for row in rows)
    with open("out.csv", "wb") as target:
        target.write(text.encode("cp932"))
    connection.close()


main()
