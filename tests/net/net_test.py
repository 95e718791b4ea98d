#!/usr/bin/python3
"""Runs one network script test against a server started here on 127.0.0.1.

usage: net_test.py RUNTIME SCRIPT WORK

The server kind is the name of the script's folder (http, ...).  The server
listens on a free port; "@PORT@" in the script and in its expected files is
replaced by that port (other servers of the fixture have
their own placeholders, such as "@POP3PORT@"), "@BIGMD5@" by the MD5 of the large fixture file.  The
script runs under the terminal backend with a short network time-out; its
standard output, error output and exit status are compared with NAME.out,
NAME.err (empty when missing) and NAME.status (0 when missing).  A
script of cases ("※ case: title" lines) runs each case as a program of its
own and compares the titled outputs of all with NAME.out.  Dates in
the output are compared by their form.  A fixture may check more (the
SMTP server compares the mail it received with NAME.mail).
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys

import fixtures

RUN_DEADLINE_S = 60
NET_TIMEOUT_S = "2"


def main():
    runtime, script, work = (os.path.abspath(path) for path in sys.argv[1:4])
    kind = os.path.basename(os.path.dirname(script))
    base = os.path.splitext(script)[0]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    server = fixtures.start(kind, os.path.join(work, "server"))
    try:
        def fill(text):
            text = text.replace("@PORT@", str(server.port))
            for name, value in getattr(server, "placeholders", {}).items():
                text = text.replace(name, value)
            if "@BIGMD5@" in text:
                text = text.replace("@BIGMD5@", hashlib.md5(fixtures.big_file_bytes()).hexdigest())
            return text

        def expected(suffix, default):
            path = base + suffix
            if not os.path.exists(path):
                return default
            with open(path, encoding="utf-8") as f:
                return fill(f.read())

        with open(script, encoding="utf-8") as f:
            program = fill(f.read())
        env = dict(os.environ, SORAMOKU_NET_TIMEOUT=NET_TIMEOUT_S, **getattr(server, "environment", {}))

        def run(name, text):
            path = os.path.join(work, name)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            done = subprocess.run([runtime, "-console", path], cwd=work, env=env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=RUN_DEADLINE_S)
            # Received mail is dated when it was sent: the tests see the form only.
            out = re.sub(r"\d{4}/\d\d/\d\d \d\d:\d\d:\d\d", "yyyy/mm/dd hh:mm:ss",
                         done.stdout.decode("utf-8", "replace"))
            return out, done.stderr.decode("utf-8", "replace"), done.returncode

        failures = []
        parts = re.split(r"^※ case: *(.*)\n", program, flags=re.M)
        if len(parts) == 1:
            out, err, status = run(os.path.basename(script), program)
            expected_status = int(expected(".status", "0").strip())
        else:
            # A table of cases: each "※ case: title" line starts a program of
            # its own (the lines before the first case come first in each),
            # run against the same server; its output, error output and a
            # non-zero status follow its title.
            prelude, cases = parts[0], parts[1:]
            out, err, expected_status, status = "", "", 0, 0
            for index in range(0, len(cases), 2):
                title, body = cases[index], cases[index + 1]
                case_out, case_err, case_status = run("case%d.smk" % (index // 2 + 1), prelude + body)
                out += "== %s\n%s%s" % (title, case_out, case_err)
                if case_status:
                    out += "status %d\n" % case_status
        if out != expected(".out", ""):
            failures.append("standard output differs\n--- expected\n%s--- got\n%s" % (expected(".out", ""), out))
        if err != expected(".err", ""):
            failures.append("standard error differs\n--- expected\n%s--- got\n%s" % (expected(".err", ""), err))
        if status != expected_status:
            failures.append("exit status %d, expected %d" % (status, expected_status))
        failures += server.check(work, base)
    finally:
        server.stop()
    if failures:
        print("\n".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
