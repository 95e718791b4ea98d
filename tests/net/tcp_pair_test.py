#!/usr/bin/python3
"""A server script and client scripts talking to each other on 127.0.0.1.

usage: tcp_pair_test.py RUNTIME WORK

One echo server script runs through all cases (the port is free when the
test starts); each case starts clients (scripts, or socat) against it and
checks what they and the server printed.  Every wait has a deadline.
"""
import os
import re
import shutil
import subprocess
import sys
import threading
import time

import fixtures

DEADLINE_S = 30

# The server prints a short arrival joined to its label, not written into a
# literal's braces: a piece of the megabyte cut after the first byte of a
# double-byte character, quoted back into the literal's token, would
# swallow its closing quote and stop the server with an error.
SERVER = """\
TCPポート=@PORT@。
旧受信にTCPサーバー受信処理設定。
TCPサーバー起動。
受信にTCPサーバー受信処理設定。
接続にTCPサーバー接続処理設定。
TCP接続状態。それを言う。
待機。
*旧受信
「起動前の受信処理が呼ばれた」と言う。
戻る。
*接続
「接続」と言う。
戻る。
*受信
命令=0。
もし、TCP文字列=「一覧」ならば(TCPサーバー接続先列挙。TCP送信元へそれをTCPサーバーから送信。命令=1。)
もし、TCP文字列=「終了」ならば(TCPサーバー終了。TCP接続状態。それを言う。おわり。)
TCP文字列のバイト数。
もし、(命令=0)かつ(それ<100)ならば「受信:」&TCP文字列を言う。
もし、命令=0ならばTCP送信元へTCP文字列をTCPサーバーから送信。
"""

# A client that sends TEXT and prints what comes back until UNTIL has come
# (with UNTIL empty, after the first arrival).
CLIENT = """\
TCPポート=@PORT@。
受信にTCP受信処理設定。
「127.0.0.1」へTCP接続。
「@TEXT@」をTCP送信。
待機。
*受信
TCP文字列を言う。
もし、TCP文字列=「@UNTIL@」ならばおわり。
もし、「@UNTIL@」=「」ならばおわり。
"""

MIDLINE = """\
TCPポート=@PORT@。
「127.0.0.1」へTCP接続。
「途中まで」をTCP送信。
TCP切断。
"""

# 1 MiB of Shift-JIS text with 0x5C trail bytes, sent in one command and
# compared with what comes back in however many pieces.
MEGABYTE = """\
TCPポート=@PORT@。
S=「ソ表能ヴ―①abcd」。
16回(
  S=S&S。
)
R=「」。
受信にTCP受信処理設定。
「127.0.0.1」へTCP接続。
SをTCP送信。
待機。
*受信
R=R&TCP文字列。
Rのバイト数。
長さ=それ。
もし、長さ>=1048576ならば(
  もし、R=Sならば「一致」と言う。
  違えば「不一致」と言う。
  長さを言う。
  おわり。
)
"""


class Server:
    def __init__(self, runtime, work, port):
        path = os.path.join(work, "server.smk")
        with open(path, "w", encoding="utf-8") as f:
            f.write(SERVER.replace("@PORT@", str(port)))
        self.lines = []
        self.changed = threading.Condition()
        self.process = subprocess.Popen([runtime, "-console", path], cwd=work, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for raw in self.process.stdout:
            with self.changed:
                self.lines.append(raw.decode("utf-8", "replace").rstrip("\n"))
                self.changed.notify_all()
        with self.changed:
            self.changed.notify_all()

    def wait_for(self, line):
        """True once the server has printed line."""
        deadline = time.monotonic() + DEADLINE_S
        with self.changed:
            while line not in self.lines:
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None and line not in self.lines:
                    return False
                self.changed.wait(min(left, 0.5))
            return True

    def received(self):
        with self.changed:
            return [line for line in self.lines if line.startswith("受信:")]


def main():
    runtime, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    port = fixtures.free_port()
    counter = [0]

    def start_client(template, **fields):
        text = template.replace("@PORT@", str(port))
        for name, value in fields.items():
            text = text.replace("@%s@" % name.upper(), value)
        counter[0] += 1
        path = os.path.join(work, "client%d.smk" % counter[0])
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return subprocess.Popen([runtime, "-console", path], cwd=work, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def finish(client):
        out, err = client.communicate(timeout=DEADLINE_S)
        return out.decode("utf-8", "replace") + err.decode("utf-8", "replace"), client.returncode

    server = Server(runtime, work, port)
    failures = []

    def expect(title, got, wanted):
        if got != wanted:
            failures.append("%s\n--- expected\n%r\n--- got\n%r" % (title, wanted, got))

    try:
        if not server.wait_for("起動中"):
            raise SystemExit("the server script did not start listening: %r" % server.lines)

        # Many clients at once, each answered on its own connection.
        names = ["客%d" % n for n in range(8)]
        clients = [start_client(CLIENT, text=name, until=name) for name in names]
        for name, client in zip(names, clients):
            expect("client " + name, finish(client), (name + "\n", 0))
        expect("server saw every client", sorted(server.received()), sorted("受信:" + name for name in names))

        # A client that leaves in the middle of a line: the server keeps the
        # partial text, drops the connection and goes on serving.
        expect("mid-line client", finish(start_client(MIDLINE)), ("", 0))
        server.wait_for("受信:途中まで")
        expect("partial line", server.received()[-1], "受信:途中まで")
        listing, status = finish(start_client(CLIENT, text="一覧", until=""))
        # Only the asking client is left, named by its address and host.
        if not re.fullmatch(r"127\.0\.0\.1,[^,\n]*\n\n", listing.replace("\r", "")):
            failures.append("the list after the others left: %r" % listing)

        # A megabyte through in both directions, Shift-JIS intact.
        expect("1 MiB echo", finish(start_client(MEGABYTE)), ("一致\n1048576\n", 0))

        # socat as the client.
        text = "ソ表能の行\r\n".encode("cp932")
        done = subprocess.run(["socat", "-t", "5", "-", "TCP:127.0.0.1:%d" % port], input=text,
                              capture_output=True, timeout=DEADLINE_S)
        expect("socat client", done.stdout, text)

        # The server stops on request and its program ends.
        finish(start_client(CLIENT, text="終了", until=""))
        server.process.wait(timeout=DEADLINE_S)
        # The process may end before its last lines are read from the pipe.
        server.reader.join(timeout=DEADLINE_S)
        expect("server exit status", server.process.returncode, 0)
        expect("server's last line", server.lines[-1:], ["停止中"])
        if "起動前の受信処理が呼ばれた" in server.lines:
            failures.append("the receive label set before the start was kept")
        # Every connection above, socat's too, entered the connect label.
        expect("connect events", server.lines.count("接続"), len(names) + 5)
    finally:
        if server.process.poll() is None:
            server.process.kill()
            server.process.wait()
    if failures:
        print("\n\n".join(failures))
        print("server output:\n" + "\n".join(server.lines))
        print("server errors:\n" + server.process.stderr.read().decode("utf-8", "replace"))
        sys.exit(1)


if __name__ == "__main__":
    main()
