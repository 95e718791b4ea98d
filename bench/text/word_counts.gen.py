# Writes words.txt: 500,000 lines of eight words each, in Shift-JIS.
import random

random.seed(11)
kanji = "山川海空花鳥風月雪星森石水火木金土日雨雲光道町村駅店本紙車"
words = [a + b for a in kanji for b in kanji[:10]]
with open("words.txt", "w", encoding="cp932", newline="") as out:
    for _ in range(500000):
        out.write(" ".join(random.choice(words) for _ in range(8)) + "\r\n")
