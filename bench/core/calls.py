# Fibonacci by plain recursion: fib(32), 7,049,155 calls.
def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)


def main():
    print(fib(32))


main()
