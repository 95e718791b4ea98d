# Append a line to a text ten million times.  Inside a function, so that
# CPython appends to the local text in place.
def main():
    t = ""
    for i in range(10000000):
        t = t + "一行の文字列です。\r\n"
    print(len(t))


main()
