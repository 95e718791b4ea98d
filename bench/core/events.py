import asyncio


def main():
    loop = asyncio.new_event_loop()
    count = 0

    def tick():
        nonlocal count
        count += 1
        if count < 10000:
            loop.call_later(0, tick)
        else:
            print(count)
            loop.stop()

    loop.call_later(0, tick)
    loop.run_forever()
    loop.close()


main()
