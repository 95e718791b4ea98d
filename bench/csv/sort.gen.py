# Writes data.csv: 100,000 rows of 5 columns in Shift-JIS, some fields quoted.
import random

random.seed(7)
names = ["山田", "田中", "ソニー表示", "能登", "佐藤 花子", "Smith, John"]
with open("data.csv", "w", encoding="cp932", newline="") as out:
    for i in range(100000):
        name = random.choice(names)
        if "," in name:
            name = '"' + name + '"'
        price = f"{random.uniform(0, 100000):.2f}"
        day = f"2004/{random.randint(1, 12):02d}/{random.randint(1, 28):02d}"
        note = '"メモ ""' + str(i) + '"", 備考"' if i % 7 == 0 else "備考" + str(i)
        out.write(f"{i},{name},{price},{day},{note}\r\n")
