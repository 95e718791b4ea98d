#!/usr/bin/python3
"""Echo servers under load: a script server against a Python asyncio server.

usage: bench/net/echo_bench.py [RUNTIME] [REQUESTS]

One loopback client sends REQUESTS (default 10,000) short lines, one at a
time, each waiting for its echo, first to a script echo server run by
RUNTIME (default build/soramoku-mini), then to an asyncio echo server.
Prints both times and the ratio script / asyncio.  A report, never a test.
"""
import os
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RUNTIME = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "build", "soramoku-mini")
REQUESTS = int(sys.argv[2]) if len(sys.argv) > 2 else 10000

SCRIPT_SERVER = """\
TCPポート=%d。
TCPサーバー起動。
受信にTCPサーバー受信処理設定。
TCP接続状態。それを言う。
待機。
*受信
TCP送信元へTCP文字列をTCPサーバーから送信。
"""

ASYNCIO_SERVER = """\
import asyncio, sys
async def echo(reader, writer):
    while data := await reader.read(65536):
        writer.write(data)
        await writer.drain()
    writer.close()
async def main():
    server = await asyncio.start_server(echo, "127.0.0.1", int(sys.argv[1]))
    print("ready", flush=True)
    async with server:
        await server.serve_forever()
asyncio.run(main())
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def drive(port):
    with socket.create_connection(("127.0.0.1", port), timeout=10) as client:
        client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        start = time.perf_counter()
        for n in range(REQUESTS):
            request = b"request %d\r\n" % n
            client.sendall(request)
            got = b""
            while len(got) < len(request):
                chunk = client.recv(65536)
                if not chunk:
                    raise SystemExit("the server hung up")
                got += chunk
            if got != request:
                raise SystemExit("wrong echo: %r" % got)
        return time.perf_counter() - start


def timed(command, ready, port):
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
    try:
        line = process.stdout.readline().decode("utf-8", "replace").strip()
        if line != ready:
            raise SystemExit("server did not start: %r" % line)
        return drive(port)
    finally:
        process.terminate()
        process.wait(timeout=10)


def main():
    with tempfile.TemporaryDirectory() as work:
        port = free_port()
        script = os.path.join(work, "echo.smk")
        with open(script, "w", encoding="utf-8") as f:
            f.write(SCRIPT_SERVER % port)
        ours = timed([RUNTIME, "-console", script], "起動中", port)
        port = free_port()
        theirs = timed([sys.executable, "-c", ASYNCIO_SERVER, str(port)], "ready", port)
    print("%d requests: script %.3f s, asyncio %.3f s, ratio %.2f" % (REQUESTS, ours, theirs, ours / theirs))


if __name__ == "__main__":
    main()
