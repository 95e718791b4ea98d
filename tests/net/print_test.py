#!/usr/bin/python3
"""Printing through a CUPS scheduler of the test's own.

usage: print_test.py RUNTIME WORK

A cupsd is started on a Unix socket in a short folder under /tmp, with its
own configuration, spool and programs; it never touches the system's
scheduler and is stopped on every way out (it also dies with this script,
through the parent-death signal, should the script itself be killed).  Its
one queue hands each job to a small backend that copies the PDF, its
title and the copies and options it was given into a folder.  The programs draw, print text and print pictures; the
PDFs are read back with pdftotext and, rendered by pdftoppm at the
printer's resolution (300 pixels per inch, no margins), checked pixel by
pixel where the shapes must be.
"""
import ctypes
import glob
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

DEADLINE_S = 30
DPI = 300
A4_WIDTH, A4_HEIGHT = 2480, 3507  # A4 in pixels at 300 per inch, truncated
A5_WIDTH, A5_HEIGHT = 1748, 2480

BACKEND = """#!/bin/sh
# Lists itself when asked; otherwise copies the job's file (or standard
# input), title, copies and options into the folder of the device URI,
# capture:/folder.
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Test capture"'; exit 0; fi
folder="${DEVICE_URI#capture:}"
printf '%s\\n' "$3" > "$folder/job$1.title"
printf '%s\\n%s\\n' "$4" "$5" > "$folder/job$1.args"
if [ -n "$6" ]; then cp "$6" "$folder/job$1.part"; else cat > "$folder/job$1.part"; fi
mv "$folder/job$1.part" "$folder/job$1.pdf"
"""


def find_program(name):
    found = shutil.which(name) or shutil.which(name, path="/usr/sbin:/sbin")
    if not found:
        sys.exit(f"{name} is missing: install the packages of scripts/install-deps.sh")
    return found


class Scheduler:
    def __init__(self, root):
        self.root = root
        self.socket = os.path.join(root, "cups.sock")
        self.out = os.path.join(root, "out")
        self.process = None
        for folder in ("bin/backend", "conf", "spool", "cache", "state", "log", "out"):
            os.makedirs(os.path.join(root, folder))
        # cupsd starts backends through its helper in ServerBin/daemon.
        os.symlink("/usr/lib/cups/daemon", os.path.join(root, "bin", "daemon"))
        backend = os.path.join(root, "bin", "backend", "capture")
        with open(backend, "w") as f:
            f.write(BACKEND)
        # A backend only the owner may run is run as the owner (root under
        # CI), so it can write into this root-only folder.
        os.chmod(backend, 0o700)
        with open(os.path.join(root, "conf", "cupsd.conf"), "w") as f:
            f.write(f"""Listen {self.socket}
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
""")
        with open(os.path.join(root, "conf", "cups-files.conf"), "w") as f:
            f.write("".join(f"{key} {os.path.join(root, value)}\n" for key, value in (
                ("ServerBin", "bin"), ("ServerRoot", "conf"), ("RequestRoot", "spool"), ("TempDir", "spool"),
                ("CacheDir", "cache"), ("StateDir", "state"), ("AccessLog", "log/access_log"),
                ("ErrorLog", "log/error_log"), ("PageLog", "log/page_log"), ("Printcap", "printcap"))))
            f.write("DataDir /usr/share/cups\n")

    def client_env(self, socket_path=None):
        env = {k: v for k, v in os.environ.items() if k not in ("PRINTER", "LPDEST")}
        # The clients see this scheduler only: its socket, and a server root
        # without the system's client.conf and lpoptions.
        env.update(CUPS_SERVER=socket_path or self.socket, CUPS_SERVERROOT=os.path.join(self.root, "conf"),
                   HOME=self.root)
        return env

    def start(self):
        libc = ctypes.CDLL(None, use_errno=True)

        def die_with_parent():
            libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG

        log = open(os.path.join(self.root, "log", "cupsd.out"), "w")
        conf = os.path.join(self.root, "conf")
        self.process = subprocess.Popen(
            [find_program("cupsd"), "-f", "-c", os.path.join(conf, "cupsd.conf"), "-s",
             os.path.join(conf, "cups-files.conf")],
            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
        deadline = time.monotonic() + DEADLINE_S
        while True:
            if self.process.poll() is not None:
                raise RuntimeError("cupsd did not start:\n" + self.log())
            try:
                with socket.socket(socket.AF_UNIX) as probe:
                    probe.connect(self.socket)
                return
            except OSError:
                if time.monotonic() > deadline:
                    raise RuntimeError("cupsd did not listen:\n" + self.log())
                time.sleep(0.1)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def log(self):
        text = ""
        for name in ("cupsd.out", "error_log"):
            path = os.path.join(self.root, "log", name)
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    text += f.read()[-4000:]
        return text

    def admin(self, *args):
        subprocess.run(list(args), env=self.client_env(), check=True, timeout=DEADLINE_S,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def jobs(self):
        """The finished jobs so far: (title, pdf path) by job number."""
        found = {}
        for pdf in glob.glob(os.path.join(self.out, "job*.pdf")):
            number = int(re.search(r"job(\d+)\.pdf$", pdf).group(1))
            with open(pdf[:-4] + ".title", encoding="utf-8") as f:
                found[number] = (f.read().rstrip("\n"), pdf)
        return found


def write_bmp(path, width, height, colour_at):
    """A 24-bit BMP, colour_at(x, y) giving (r, g, b) with y from the top."""
    row_size = (width * 3 + 3) & ~3
    rows = b""
    for y in reversed(range(height)):
        row = b"".join(bytes((b, g, r)) for r, g, b in (colour_at(x, y) for x in range(width)))
        rows += row + b"\0" * (row_size - len(row))
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + len(rows), 0, 0, 54, 40, width, height, 1, 24, 0,
                         len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + rows)


class Page:
    """The first page of a PDF rendered at the printer's resolution."""

    def __init__(self, pdf, work):
        prefix = os.path.join(work, os.path.basename(pdf)[:-4])
        subprocess.run(["pdftoppm", "-r", str(DPI), "-f", "1", "-l", "1", pdf, prefix], check=True,
                       timeout=DEADLINE_S)
        (ppm,) = glob.glob(prefix + "-*.ppm")
        with open(ppm, "rb") as f:
            data = f.read()
        magic, width, height, maximum, self.pixels = re.match(rb"(P6)\s+(\d+)\s+(\d+)\s+(\d+)\s(.*)", data,
                                                               re.S).groups()
        self.width, self.height = int(width), int(height)

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def dark_pixels(self, left, top, right, bottom):
        return sum(1 for y in range(top, bottom) for x in range(left, right) if sum(self.at(x, y)) < 300)


COLOURS = {"white": lambda c: min(c) > 230, "red": lambda c: c[0] > 200 and c[1] < 60 and c[2] < 60,
           "green": lambda c: c[1] > 100 and c[0] < 60 and c[2] < 60,
           "blue": lambda c: c[2] > 200 and c[0] < 60 and c[1] < 60}


def main():
    runtime, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    find_program("pdftoppm")
    root = tempfile.mkdtemp(prefix="sora-cups-")  # short: the socket path has room for ~100 bytes
    scheduler = Scheduler(root)
    try:
        scheduler.start()
        failures = check(runtime, work, scheduler)
    except Exception:
        print(scheduler.log(), file=sys.stderr)
        raise
    finally:
        scheduler.stop()
        shutil.rmtree(root, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


def check(runtime, work, scheduler):
    failures = []
    scheduler.admin("lpadmin", "-p", "sora", "-E", "-v", "capture:" + scheduler.out, "-o",
                    "media-default=iso_a4_210x297mm")
    scheduler.admin("lpadmin", "-d", "sora")
    write_bmp(os.path.join(work, "pic.bmp"), 4, 2, lambda x, y: (0, 0, 255) if x < 2 else (0, 160, 0))

    def run(name, text, env=None, typed=""):
        """Runs a program with typed as its standard input (UTF-8)."""
        path = os.path.join(work, name + ".smk")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        done = subprocess.run([runtime, "-console", path], cwd=work, env=env or scheduler.client_env(),
                              input=typed.encode("utf-8"), capture_output=True, timeout=DEADLINE_S)
        return done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace"), done.returncode

    def expect(name, what, got, wanted):
        if got != wanted:
            failures.append(f"{name}: {what}: got {got!r}, wanted {wanted!r}")

    def printed(name, text, count, typed=""):
        """Runs a program that prints count jobs; their (title, pdf) in order."""
        before = set(scheduler.jobs())
        out, err, status = run(name, text, typed=typed)
        expect(name, "exit status", status, 0)
        # The printer set-up asks on standard error; nothing else may be there.
        if "[エラー]" in err:
            failures.append(f"{name}: error output {err!r}")
        deadline = time.monotonic() + DEADLINE_S
        while len(set(scheduler.jobs()) - before) < count and time.monotonic() < deadline:
            time.sleep(0.2)
        jobs = scheduler.jobs()
        new = [jobs[number] for number in sorted(set(jobs) - before)]
        expect(name, "jobs printed", len(new), count)
        return out, new

    def expect_pixels(name, pdf, cases):
        page = Page(pdf, work)
        # pdftoppm rounds the A4 paper (595.28 × 841.89 points) up to whole pixels.
        expect(name, "page size", (page.width, page.height), (A4_WIDTH + 1, A4_HEIGHT + 1))
        for x, y, colour in cases:
            pixel = page.at(x, y)
            if not COLOURS[colour](pixel):
                failures.append(f"{name}: pixel ({x},{y}) is {pixel}, wanted {colour}")
        return page

    def pdf_text(pdf):
        return subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, check=True,
                              timeout=DEADLINE_S).stdout.decode("utf-8", "replace")

    # The page of the default queue, in printer pixels; the set-up,
    # answered by the end of input, keeps it.
    out, err, status = run("sizes", "用紙横サイズ取得を言う。\n用紙縦サイズ取得を言う。\nプリンタ設定を言う。\n"
                                    "用紙横サイズ取得を言う。\n")
    expect("sizes", "output", (out, status), (f"{A4_WIDTH}\n{A4_HEIGHT}\n1\n{A4_WIDTH}\n", 0))
    # The queue has no driver to list its papers: the common ones are offered.
    if not re.search(r'"sora".*\n.*A4 A3 A5 .*Letter', err):
        failures.append("sizes: the set-up's question " + err)

    # A5 turned to landscape, two copies: the pages measured, the PDF's page
    # and the copies the queue is asked for follow the set-up.
    out, jobs = printed("a5_landscape", """プリンタ設定を言う。
用紙横サイズ取得を言う。
用紙縦サイズ取得を言う。
塗り色は「#FF0000」。
「A5横」でプリンタ描画開始。
(0,0)から(2479,1747)へプリンタ線。
プリンタ描画終了。
""", 1, typed="A5|横|2\n")
    expect("a5_landscape", "output", out, f"1\n{A5_HEIGHT}\n{A5_WIDTH}\n")
    if jobs:
        title, pdf = jobs[0]
        expect("a5_landscape", "title", title, "A5横")
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, check=True, timeout=DEADLINE_S).stdout.decode()
        size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", info)
        got = (round(float(size.group(1))), round(float(size.group(2)))) if size else info
        # A5 is 148 × 210 mm, 419.53 × 595.28 points; turned, 595 wide.
        expect("a5_landscape", "page size in points", got, (595, 420))
        with open(pdf[:-4] + ".args", encoding="utf-8") as f:
            copies, options = f.read().split("\n")[:2]
        expect("a5_landscape", "copies", copies, "2")
        if "media=iso_a5_148x210mm" not in options:
            failures.append("a5_landscape: the job's options " + options)

    # Free drawing: a red square outline filled white, a thick blue line, text.
    out, jobs = printed("drawing", """ペン色は「#FF0000」。ペン太さは10。
「図形の試験」でプリンタ描画開始。
(300,300)から(900,900)へプリンタ四角形。
ペン色は「#0000FF」。ペン太さは20。
(1200,300)から(1800,300)へプリンタ線。
文字サイズは30。
「Hello そらもく」を(300,1200)へプリンタ文字描画。
「Hello そらもく」のプリンタ文字幅取得を言う。
プリンタ描画終了。
""", 1)
    if jobs:
        title, pdf = jobs[0]
        expect("drawing", "title", title, "図形の試験")
        if "Hello そらもく" not in pdf_text(pdf):
            failures.append("drawing: the text is not in the PDF: " + pdf_text(pdf))
        page = expect_pixels("drawing", pdf, [(304, 600, "red"), (600, 304, "red"), (895, 600, "red"),
                                              (600, 600, "white"), (290, 600, "white"), (910, 600, "white"),
                                              (1500, 300, "blue"), (1500, 340, "white"), (1190, 300, "white")])
        width = int(out.strip() or 0)
        # 30 points at 300 pixels per inch: about 125 pixels high.
        if not 300 < width < 2000 or page.dark_pixels(300, 1200, 300 + width, 1330) < 500:
            failures.append(f"drawing: no text of width {width} at (300,1200)")
        if page.dark_pixels(300 + width + 20, 1200, 300 + width + 200, 1330) or page.dark_pixels(300, 1350, 1500, 1500):
            failures.append("drawing: text outside its place")

    # Plain text, in its lines and their order.
    out, jobs = printed("text", "「一行目は日本語\nsecond line\n三行目」を簡易印刷。\n", 1)
    if jobs:
        lines = [line.strip() for line in pdf_text(jobs[0][1]).splitlines() if line.strip()]
        expect("text", "lines", lines, ["一行目は日本語", "second line", "三行目"])

    # A picture file stretched into a rectangle; an image part and the
    # mothership's drawing scaled to the page.
    out, jobs = printed("pictures", """「絵」でプリンタ描画開始。
「pic.bmp」を(100,100,500,300)へプリンタ画像描画。
プリンタ描画終了。
「絵」をイメージとして作成。
絵の画像は「pic.bmp」。
「絵」をイメージ印刷。
塗り色は「#FF0000」。
(0,0)から(316,453)へ四角形。
母艦印刷。
""", 3)
    if len(jobs) == 3:
        expect_pixels("picture file", jobs[0][1], [(150, 150, "blue"), (450, 250, "green"), (150, 350, "white"),
                                                   (550, 150, "white"), (50, 150, "white")])
        # 4 × 2 pixels on a page 2480 wide: (0, 0, 2479, 1239).
        expect_pixels("image part", jobs[1][1], [(600, 600, "blue"), (1800, 600, "green"), (2470, 1230, "green"),
                                                 (600, 1250, "white")])
        # The 632 × 453 drawing: (0, 0, 2479, 1776), its left half red.
        expect_pixels("mothership", jobs[2][1], [(600, 600, "red"), (1800, 600, "white"), (600, 1800, "white")])

    # No scheduler to ask: the printer error, and the program stops.
    out, err, status = run("no_scheduler", "用紙横サイズ取得を言う。\n「届かない」と言う。\n",
                           scheduler.client_env(os.path.join(scheduler.root, "missing.sock")))
    expect("no scheduler", "output and status", (out, status), ("", 1))
    if "プリンタがインストールされていません。" not in err:
        failures.append("no scheduler: error output " + err)

    # A queue that refuses jobs: the job's failure is reported, not lost.
    scheduler.admin("cupsreject", "sora")
    out, err, status = run("refused", "「断られる」でプリンタ描画開始。\nプリンタ描画終了。\n「届かない」と言う。\n")
    expect("refused", "output and status", (out, status), ("", 1))
    if "印刷ジョブ\"断られる\"をプリンタ\"sora\"に送れませんでした。" not in err:
        failures.append("refused: error output " + err)
    return failures


if __name__ == "__main__":
    main()
