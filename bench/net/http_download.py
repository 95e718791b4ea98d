#!/usr/bin/python3
"""Download throughput: HTTPダウンロード of a 100 MB file from a loopback
http.server against curl fetching the same file in the same run.  Best of
three wall-clock times each; prints the ratio of throughputs.  A report,
never a test.

usage: bench/net/http_download.py [RUNTIME]
"""
import functools
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time

SIZE = 100 * 1024 * 1024


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def best_of_three(command, cwd):
    best = None
    for _ in range(3):
        start = time.perf_counter()
        subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
        for name in os.listdir(cwd):
            if name.startswith("got"):
                os.remove(os.path.join(cwd, name))
    return best


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    runtime = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "build", "soramoku")
    with tempfile.TemporaryDirectory() as work:
        served = os.path.join(work, "served")
        os.makedirs(served)
        with open(os.path.join(served, "big.bin"), "wb") as f:
            f.write(os.urandom(SIZE))
        handler = functools.partial(QuietHandler, directory=served)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        url = "http://127.0.0.1:%d/big.bin" % server.server_address[1]
        script = os.path.join(work, "download.smk")
        with open(script, "w", encoding="utf-8") as f:
            f.write("進行度表示ダイアログ＝「0」\n「%s」を「got.bin」へHTTPダウンロード。\n" % url)
        ours = best_of_three([runtime, "-console", script], work)
        theirs = best_of_three(["curl", "-s", "-o", "got.bin", url], work)
        server.shutdown()
    print("soramoku %.2f s (%.0f MB/s), curl %.2f s (%.0f MB/s): %.0f %% of curl's throughput"
          % (ours, SIZE / ours / 1e6, theirs, SIZE / theirs / 1e6, 100 * theirs / ours))


if __name__ == "__main__":
    main()
