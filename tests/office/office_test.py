#!/usr/bin/python3
"""Runs one office script test against a real LibreOffice, started by the runtime itself.

usage: office_test.py RUNTIME SCRIPT WORK

The script is copied into WORK (which becomes its program folder and
current folder) with "@WORK@" replaced by that folder, and run under the
terminal backend.  Its standard output, error output and exit status are
compared with NAME.out, NAME.err (empty when missing) and NAME.status (0
when missing); NAME.in, when present, is its standard input and NAME.env
holds extra environment lines ("NAME=value").  Documents the script needs
(letter.odt, macro.ods) are made first with the office's own API.

Every office the runtime starts keeps its profile under WORK (the
runtime's TMPDIR points there), so the test can tell its own office
processes from those of other tests: none may be left once the runtime has
ended, and none may be left when the runtime is killed outright
(NAME.kill names the signal, KILL or TERM, that the runtime gets once the
script has said something, which it does when its office is up).
"""
import os
import shutil
import signal
import subprocess
import sys
import time

RUN_DEADLINE_S = 110
LEFTOVER_GRACE_S = 15


def office_processes(marker):
    """Process ids whose command line mentions marker (the work folder)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                command = f.read().replace(b"\0", b" ").decode("utf-8", "replace")
        except OSError:
            continue
        if "soffice" in command and marker in command:
            found.append(int(entry))
    return found


def wait_until_gone(marker):
    deadline = time.monotonic() + LEFTOVER_GRACE_S
    while office_processes(marker) and time.monotonic() < deadline:
        time.sleep(0.2)
    return office_processes(marker)


def read(path, default=""):
    if not os.path.exists(path):
        return default
    with open(path, encoding="utf-8") as f:
        return f.read()


def main():
    runtime, script, work = (os.path.abspath(path) for path in sys.argv[1:4])
    base = os.path.splitext(script)[0]
    name = os.path.basename(script)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "tmp"))

    def fill(text):
        return text.replace("@WORK@", work)

    program = fill(read(script))
    if "letter.odt" in program or "macro.ods" in program:
        subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "make_fixtures.py"), work],
                       check=True, timeout=RUN_DEADLINE_S, env=dict(os.environ, TMPDIR=os.path.join(work, "tmp")))
    path = os.path.join(work, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(program)
    env = dict(os.environ, TMPDIR=os.path.join(work, "tmp"))
    env.pop("DISPLAY", None)
    for line in read(base + ".env").splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            env[key] = fill(value)
    stdin = open(base + ".in", "rb") if os.path.exists(base + ".in") else subprocess.DEVNULL

    failures = []
    if os.path.exists(base + ".kill"):
        # The script says something once its office is up; then the runtime
        # gets the signal NAME.kill names: KILL leaves it no chance to clean
        # up, TERM asks it to stop.
        kill_signal = getattr(signal, "SIG" + read(base + ".kill").strip())
        process = subprocess.Popen([runtime, "-console", path], cwd=work, env=env, stdin=stdin,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        said = process.stdout.readline()
        if not said or not office_processes(work):
            failures.append("the office never started")
        process.send_signal(kill_signal)
        process.wait(RUN_DEADLINE_S)
        # Asked to stop, the runtime ends in order with the status of SIGTERM.
        if kill_signal == signal.SIGTERM and process.returncode != 128 + signal.SIGTERM:
            failures.append("exit status %d after SIGTERM, expected %d" % (process.returncode, 128 + signal.SIGTERM))
        process.stdout.close()
    else:
        done = subprocess.run([runtime, "-console", path], cwd=work, env=env, stdin=stdin, capture_output=True,
                              timeout=RUN_DEADLINE_S)
        out = done.stdout.decode("utf-8", "replace")
        err = done.stderr.decode("utf-8", "replace")
        expected_out = fill(read(base + ".out"))
        expected_err = fill(read(base + ".err"))
        expected_status = int(read(base + ".status", "0").strip())
        if out != expected_out:
            failures.append("standard output differs\n--- expected\n%s--- got\n%s" % (expected_out, out))
        if err != expected_err:
            failures.append("standard error differs\n--- expected\n%s--- got\n%s" % (expected_err, err))
        if done.returncode != expected_status:
            failures.append("exit status %d, expected %d" % (done.returncode, expected_status))
    left = wait_until_gone(work)
    if left:
        failures.append("office processes left behind: %s" % left)
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
    if failures:
        print("\n".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
