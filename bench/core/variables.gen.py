# Writes a script that updates 1,000 distinct variables 12,000 times each.
names = ["変数%d" % i for i in range(1000)]
body = "\r\n".join("%s=%s+1。" % (n, n) for n in names)
with open("bench.smk", "w", encoding="utf-8") as f:
    f.write("12000回(\r\n" + body + "\r\n)\r\n変数999を言う。\r\n")
