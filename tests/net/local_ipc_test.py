#!/usr/bin/python3
"""Two programs exchanging text through shared memory and conversations.

usage: local_ipc_test.py RUNTIME WORK

Each program is a script run in its own runtime; a program that must stay
up while another reads from it prints a line when it is ready and is
stopped (SIGTERM) or ends by itself afterwards.  Every wait has a deadline.
Conversation sockets go to a folder of the test's own (XDG_RUNTIME_DIR),
made short under /tmp: a socket's path has room for about 100 bytes.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

DEADLINE_S = 30


def main():
    runtime, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    runtime_dir = tempfile.mkdtemp(prefix="sora-ipc-")
    try:
        check(runtime, work, runtime_dir)
    finally:
        shutil.rmtree(runtime_dir, ignore_errors=True)


def check(runtime, work, runtime_dir):
    # The low level lets DDEファイル名 start its program without asking.
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime_dir, SORAMOKU_SECURITY="low")
    unique = str(os.getpid())  # shared-memory names are per user, not per folder
    failures = []

    def write(name, text):
        path = os.path.join(work, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace("@ID@", unique))
        return path

    def start(name, text, environment=None):
        return subprocess.Popen([runtime, "-console", write(name, text)], cwd=work, env=environment or env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def run(name, text, environment=None):
        process = start(name, text, environment)
        out, _ = process.communicate(timeout=DEADLINE_S)
        return out.decode("utf-8", "replace"), process.returncode

    def wait_line(process, line):
        # The ready line comes first, so reading up to it cannot block past
        # the program's end.
        deadline = time.monotonic() + DEADLINE_S
        got = process.stdout.readline().decode("utf-8", "replace").rstrip("\n")
        if got != line or time.monotonic() > deadline:
            failures.append("expected %r first, got %r" % (line, got))
            return False
        return True

    def expect(title, got, wanted):
        if got != wanted:
            failures.append("%s\n--- expected\n%r\n--- got\n%r" % (title, wanted, got))

    # Shared memory: readable by another program while the writer lives;
    # the writer's blocks go with it.
    writer = start("writer.smk", """\
それ=「ソ表能の共有」。
「共有@ID@」へ共有保存。
それ=「0123456789」。
30回(それ=それ&「0123456789」。)
「長い共有@ID@」へ共有保存。
それ=「42」。
「数@ID@」へ共有保存。
「書いた」と言う。
30秒、待つ。
""")
    try:
        if wait_line(writer, "書いた"):
            expect("reading another program's blocks", run("reader.smk", """\
「共有@ID@」を共有読込。それを言う。
「長い共有@ID@」を共有読込。それのバイト数を言う。
「数@ID@」を共有読込。(それ+1)を言う。
「無い共有@ID@」を共有読込。「[{それ}]」と言う。
"""), ("ソ表能の共有\n256\n43\n[]\n", 0))
    finally:
        writer.send_signal(signal.SIGTERM)
        writer.wait(timeout=DEADLINE_S)
    expect("after the writer ended", run("reader2.smk", "「共有@ID@」を共有読込。「[{それ}]」と言う。\n"), ("[]\n", 0))

    # Conversations: a server program, a client program, and their errors.
    server = start("talk.smk", """\
受付を呼ぶ、「話題」というDDEサーバー作成。
「待機中」と言う。
待機。
*受付
「受信:{DDE文字列}」と言う。
もし、DDE文字列=「終了{改行}」ならばおわり。
""")
    try:
        if wait_line(server, "待機中"):
            expect("a command in two lines", run("send.smk", """\
「TALK」の「話題」に「一行目{改行}二行目」をDDE送信。
「送った」と言う。
"""), ("送った\n", 0))
            expect("an unknown topic", run("wrong_topic.smk", "「talk」の「無い話題」に「x」をDDE送信。\n"),
                   ("[エラー] wrong_topic.smk(1行目): サーバー\"talk\"トピック\"無い話題\"でエラー。リンク出来ませんでした。\n"
                    "[エラー] wrong_topic.smk(1行目): 『DDE送信』命令の実行中にエラー。\n", 1))
            run("stop.smk", "「talk」の「話題」に「終了」をDDE送信。\n")
        out, _ = server.communicate(timeout=DEADLINE_S)
        expect("what the server received", out.decode("utf-8", "replace"),
               "受信:一行目\n二行目\n\n受信:終了\n\n")
        expect("the server ends when asked", server.returncode, 0)
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()

    cases = [
        ("nobody answers and no program is named", "nobody.smk", "「居ない」の「話題」に「x」をDDE送信。\n",
         ("[エラー] nobody.smk(1行目): サーバー\"居ない\"トピック\"話題\"でエラー。リンク出来ませんでした。\n"
          "[エラー] nobody.smk(1行目): 『DDE送信』命令の実行中にエラー。\n", 1)),
        ("a program talks to itself; its label runs once the waiting command is over", "self.smk", """\
受付を呼ぶ、「自分」というDDEサーバー作成。
「self」の「自分」に「こだま」をDDE送信。
「送信後」と言う。
0.3秒、待つ。
「最後」と言う。
おわり。
*受付
「受信:{DDE文字列}」と言う。
戻る。
""", ("送信後\n受信:こだま\n\n最後\n", 0)),
        # The runtime's own "command" topic is offered beside the script's
        # servers; the line is counted from 0, as the debugger counts it.
        ("the runtime's topic: line", "line.smk", """\
受付を呼ぶ、「話題」というDDEサーバー作成。
「line」の「command」に「line」をDDE送信。
0.3秒、待つ。
おわり。
*受付
""", ("実行ライン:2\n", 0)),
        ("the runtime's topic: break ends the program", "brk.smk", """\
受付を呼ぶ、「話題」というDDEサーバー作成。
「brk」の「command」に「break」をDDE送信。
0.3秒、待つ。
「続いた」と言う。
*受付
""", ("", 0)),
        ("the eleventh server", "eleven.smk", "11回(受付を呼ぶ、「話題{回数}」というDDEサーバー作成。)\n*受付\n",
         ("[エラー] eleven.smk(1行目): サーバー\"自身\"トピック\"話題11\"でエラー。これ以上サーバーを立ち上げられません。\n"
          "[エラー] eleven.smk(1行目): 『DDEサーバー作成』命令の実行中にエラー。\n", 1)),
        ("a server label that does not exist", "nolabel.smk", "無いを呼ぶ、「話題」というDDEサーバー作成。\n",
         ("[エラー] nolabel.smk(1行目): サーバー\"自身\"トピック\"話題\"でエラー。ジャンプ先ラベルが見つかりません。\n"
          "[エラー] nolabel.smk(1行目): 『DDEサーバー作成』命令の実行中にエラー。\n", 1)),
    ]
    for title, name, text, wanted in cases:
        expect(title, run(name, text), wanted)

    # A missing server is started from DDEファイル名 and gets the command;
    # it prints what it received and ends.
    write("started.smk", """\
受付を呼ぶ、「話題」というDDEサーバー作成。
待機。
*受付
「起動された側:{DDE文字列}」と言う。
おわり。
""")
    out, status = run("starter.smk", """\
DDEファイル名=「started.smk」。
「started」の「話題」に「起動して」をDDE送信。
「送った」と言う。
""")
    expect("a server started on demand", (sorted(out.splitlines()), status),
           (sorted(["送った", "起動された側:起動して", ""]), 0))

    # A socket folder that others can enter is not used.
    open_folder = os.path.join(runtime_dir, "open")
    os.makedirs(os.path.join(open_folder, "soramoku"))
    os.chmod(os.path.join(open_folder, "soramoku"), 0o755)
    expect("a folder open to others", run("open.smk", "受付を呼ぶ、「話題」というDDEサーバー作成。\n*受付\n",
                                        dict(env, XDG_RUNTIME_DIR=open_folder)),
           ("[エラー] open.smk(1行目): サーバー\"自身\"トピック\"話題\"でエラー。サーバー作成に失敗\n"
            "[エラー] open.smk(1行目): 『DDEサーバー作成』命令の実行中にエラー。\n", 1))

    leftovers = [name for name in os.listdir(os.path.join(runtime_dir, "soramoku"))]
    expect("sockets removed when their programs end", leftovers, [])
    if failures:
        print("\n\n".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
