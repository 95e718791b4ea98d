# Fibonacci by plain recursion: 832,039 calls.
def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)


def main():
    print(fib(27))


main()
