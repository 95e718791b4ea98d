t = ""
for i in range(100000):
    t = t + "一行の文字列です。\r\n"
