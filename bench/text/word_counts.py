# Count the words of a 500,000-line text and sort them by their counts.
def main():
    with open("words.txt", encoding="cp932", newline="") as source:
        text = source.read()
    counts = {}
    for line in text.split("\r\n"):
        if not line:
            continue
        for word in line.split(" "):
            counts[word] = counts.get(word, 0) + 1
    table = sorted(counts.items(), key=lambda item: item[1])
    print(len(table))


main()
