values = {}
names = ["変数%d" % i for i in range(1000)]
for _ in range(1000):
    for n in names:
        values[n] = values.get(n, 0) + 1
