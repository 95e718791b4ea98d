# Read a 100,000-row, 5-column CSV, sort it by the third column as numbers, write it back.
import csv

with open("data.csv", encoding="cp932", newline="") as source:
    rows = list(csv.reader(source))
rows.sort(key=lambda row: float(row[2]))
with open("out.csv", "w", encoding="cp932", newline="") as target:
    csv.writer(target, lineterminator="\r\n").writerows(rows)
