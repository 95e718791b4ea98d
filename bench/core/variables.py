# Update 1,000 distinct variables 12,000 times each.
def main():
    values = {}
    names = ["変数%d" % i for i in range(1000)]
    for _ in range(12000):
        for n in names:
            values[n] = values.get(n, 0) + 1
    print(values["変数999"])


main()
