# Sum (i * 3) % 7 over fifteen million iterations.
def main():
    s = 0
    for i in range(1, 15000001):
        s = s + (i * 3) % 7
    print(s)


main()
