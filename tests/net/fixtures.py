"""Servers on 127.0.0.1 for the network tests, each started on a free port and stopped by the test."""
import email
import email.header
import email.policy
import functools
import hashlib
import http.server
import os
import socket
import logging
import threading

# aiosmtpd logs a warning about its own use of an old session field.
logging.getLogger("mail.log").setLevel(logging.ERROR)

BIG_FILE_SIZE = 10 * 1024 * 1024


@functools.lru_cache(maxsize=1)
def big_file_bytes():
    """10 MB that are not a repeating short pattern, the same on every run."""
    block = bytes((i * 7 + (i >> 8) * 13) & 0xFF for i in range(65536))
    data = bytearray()
    n = 0
    while len(data) < BIG_FILE_SIZE:
        data += bytes(b ^ (n & 0xFF) for b in block[:4096]) + block[4096:]
        n += 1
    return bytes(data[:BIG_FILE_SIZE])


class HttpHandler(http.server.BaseHTTPRequestHandler):
    """GET /files/NAME serves the fixture folder; the other paths each show one behaviour."""
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, body, headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        from urllib.parse import unquote
        path = unquote(self.path)
        if path.startswith("/files/"):
            name = os.path.join(self.server.root, path[len("/files/"):])
            if os.path.isfile(name):
                with open(name, "rb") as f:
                    return self.reply(200, f.read())
            return self.reply(404, b"missing")
        if path == "/set-cookie":
            return self.reply(200, b"set", [("Set-Cookie", "session=abc123; Path=/")])
        if path == "/show-cookie":
            return self.reply(200, (self.headers.get("Cookie") or "(none)").encode())
        if path == "/show-headers":
            text = "%s|%s" % (self.headers.get("User-Agent"), self.headers.get("Accept"))
            return self.reply(200, text.encode())
        if path == "/redirect":
            return self.reply(302, b"moved", [("Location", "/files/hello.txt")])
        if path == "/cut-short":
            # Promises more than it sends, then closes: an interrupted transfer.
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"x" * 1000)
            self.wfile.flush()
            self.close_connection = True
            return None
        if path == "/silent":
            # Accepts the request and never answers until the test ends.
            self.server.stopping.wait(30)
            return None
        return self.reply(404, b"no such page")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length)
        text = b"type=" + (self.headers.get("Content-Type") or "").encode() + b" body=" + body
        if self.path == "/echo":
            return self.reply(200, text)
        return self.reply(500, b"refused")


class HttpFixture:
    def __init__(self, root):
        os.makedirs(root, exist_ok=True)
        with open(os.path.join(root, "big.bin"), "wb") as f:
            f.write(big_file_bytes())
        with open(os.path.join(root, "hello.txt"), "wb") as f:
            f.write(b"hello\r\n")
        with open(os.path.join(root, "日本語.txt"), "wb") as f:
            f.write("日本語の本文\r\n".encode("cp932"))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), HttpHandler)
        self.server.daemon_threads = True
        self.server.root = root
        self.server.stopping = threading.Event()
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        # The same pages over TLS with a certificate made here, which no
        # certificate store trusts.
        self.tls_server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), HttpHandler)
        self.tls_server.daemon_threads = True
        self.tls_server.root = root
        self.tls_server.stopping = self.server.stopping
        self.tls_server.socket = self_signed_context(root).wrap_socket(self.tls_server.socket, server_side=True)
        threading.Thread(target=self.tls_server.serve_forever, daemon=True).start()
        self.placeholders = {"@HTTPSPORT@": str(self.tls_server.server_address[1])}

    def check(self, work, base):
        # A download is written under a hidden name beside its file and
        # renamed at the end; a failed one must not leave that file behind.
        left = sorted(name for name in os.listdir(work) if name.startswith("."))
        return ["files left in the work folder: %s" % ", ".join(left)] if left else []

    def stop(self):
        self.server.stopping.set()
        for server in (self.server, self.tls_server):
            server.shutdown()
            server.server_close()


def self_signed_context(folder):
    import ssl
    import subprocess
    key, certificate = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate,
                    "-days", "1", "-subj", "/CN=127.0.0.1"], check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    return context


def free_port():
    """A port nobody listens on now (for servers that cannot be given port 0)."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def decoded(value):
    """A header with its encoded words decoded, the text between them kept as it is."""
    text = ""
    for part, charset in email.header.decode_header(value or ""):
        text += part.decode(charset or "ascii", "replace") if isinstance(part, bytes) else part
    return text


def mail_summary(mail_from, recipients, raw):
    """The received message as the expected NAME.mail files spell it out."""
    message = email.message_from_bytes(raw, policy=email.policy.compat32)
    lines = ["envelope from: " + mail_from, "envelope to: " + ", ".join(recipients)]
    for name in ("From", "Reply-To", "To", "Cc", "Bcc", "Subject", "X-Mailer", "Content-Transfer-Encoding"):
        if message[name] is not None:
            lines.append("%s: %s" % (name, decoded(message[name])))
    for part in message.walk():
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True)
        if part.get_filename():
            lines.append("attachment %s: %d bytes, md5 %s" % (decoded(part.get_filename()), len(payload),
                                                             hashlib.md5(payload).hexdigest()))
        else:
            lines.append("text (%s):" % part.get_content_charset())
            lines.append(payload.decode(part.get_content_charset() or "ascii").replace("\r\n", "\n"))
    return "\n".join(lines) + "\n"


class SmtpFixture:
    """aiosmtpd keeping every message; AUTH LOGIN accepts taro / secret only."""
    USER, PASSWORD = b"taro", b"secret"

    def __init__(self, root):
        from aiosmtpd.controller import Controller
        from aiosmtpd.smtp import AuthResult, LoginPassword
        self.received = []
        self.maildrop = []  # raw messages, as a POP3 server holds them
        fixture = self

        class Handler:
            async def handle_DATA(self, server, session, envelope):
                fixture.received.append((envelope.mail_from, list(envelope.rcpt_tos), envelope.original_content))
                fixture.maildrop.append(envelope.original_content)
                return "250 OK"

        def authenticate(server, session, envelope, mechanism, auth_data):
            ok = (isinstance(auth_data, LoginPassword) and auth_data.login == self.USER
                  and auth_data.password == self.PASSWORD)
            return AuthResult(success=ok, handled=False)

        self.port = free_port()
        self.controller = Controller(Handler(), hostname="127.0.0.1", port=self.port, authenticator=authenticate,
                                     auth_require_tls=False)
        self.controller.start()

    def check(self, work, base):
        expected_path = base + ".mail"
        if not os.path.exists(expected_path):
            return [] if not self.received else ["no message expected, %d received" % len(self.received)]
        with open(expected_path, encoding="utf-8") as f:
            expected = f.read()
        got = "".join(mail_summary(*message) for message in self.received)
        if got != expected:
            return ["received mail differs\n--- expected\n%s--- got\n%s" % (expected, got)]
        return []

    def stop(self):
        self.controller.stop()


class Pop3Fixture:
    """A POP3 server over a shared list of raw messages; user taro, password secret (USER/PASS or APOP).

    Messages marked with DELE leave the list at QUIT, as a real maildrop does."""
    USER, PASSWORD = "taro", "secret"
    STAMP = "<4711.1@fixture.example>"

    def __init__(self, maildrop):
        import socketserver
        self.maildrop = maildrop
        fixture = self

        class Session(socketserver.StreamRequestHandler):
            def send(self, text):
                self.wfile.write(text if isinstance(text, bytes) else text.encode() + b"\r\n")

            def handle(self):
                fixture.serve(self)

        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Session)
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def serve(self, session):
        session.send("+OK POP3 fixture ready " + self.STAMP)
        user, logged_in, deleted = None, False, set()
        messages = list(self.maildrop)
        while True:
            line = session.rfile.readline()
            if not line:
                return
            words = line.decode("ascii", "replace").strip().split(" ")
            command, args = words[0].upper(), words[1:]
            number = int(args[0]) if args and args[0].isdigit() else 0
            known = 1 <= number <= len(messages) and number not in deleted
            if command == "CAPA":
                session.send("+OK\r\nUSER\r\n.")
            elif command == "USER":
                user = args[0] if args else ""
                session.send("+OK")
            elif command == "PASS" or command == "APOP":
                if command == "APOP":
                    user = args[0] if args else ""
                    digest = hashlib.md5((self.STAMP + self.PASSWORD).encode()).hexdigest()
                    logged_in = user == self.USER and args[1:] == [digest]
                else:
                    logged_in = user == self.USER and " ".join(args) == self.PASSWORD
                session.send("+OK logged in" if logged_in else "-ERR invalid user or password")
            elif command == "QUIT":
                for index in sorted(deleted, reverse=True):
                    self.maildrop.remove(messages[index - 1])
                session.send("+OK bye")
                return
            elif not logged_in:
                session.send("-ERR log in first")
            elif command == "STAT":
                live = [m for i, m in enumerate(messages, 1) if i not in deleted]
                session.send("+OK %d %d" % (len(live), sum(map(len, live))))
            elif command == "LIST" and not args:
                lines = ["%d %d" % (i, len(m)) for i, m in enumerate(messages, 1) if i not in deleted]
                session.send("\r\n".join(["+OK"] + lines + ["."]))
            elif command in ("LIST", "RETR", "DELE") and not known:
                session.send("-ERR no such message")
            elif command == "LIST":
                session.send("+OK %d %d" % (number, len(messages[number - 1])))
            elif command == "RETR":
                body = messages[number - 1].replace(b"\r\n.", b"\r\n..")
                if body.startswith(b"."):
                    body = b"." + body
                if not body.endswith(b"\r\n"):
                    body += b"\r\n"
                session.send(b"+OK\r\n" + body + b".\r\n")
            elif command == "DELE":
                deleted.add(number)
                session.send("+OK")
            elif command in ("NOOP", "RSET"):
                if command == "RSET":
                    deleted.clear()
                session.send("+OK")
            else:
                session.send("-ERR unknown command")

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class MailFixture:
    """The SMTP server feeding the POP3 server's maildrop: a script sends mail and receives it back."""

    def __init__(self, root):
        self.smtp = SmtpFixture(root)
        self.pop3 = Pop3Fixture(self.smtp.maildrop)
        self.port = self.smtp.port
        self.placeholders = {"@POP3PORT@": str(self.pop3.port)}

    def check(self, work, base):
        return []

    def stop(self):
        self.pop3.stop()
        self.smtp.stop()


class FtpFixture:
    """An FTP server for the user "user" (password "secret") whose home holds
    hello.txt, 日本語.txt (Shift-JIS text, UTF-8 name), the 10 MB big.bin and
    the folder docs."""

    def __init__(self, root):
        import logging
        from pyftpdlib.authorizers import DummyAuthorizer
        from pyftpdlib.handlers import FTPHandler
        from pyftpdlib.servers import ThreadedFTPServer
        import pyftpdlib.log

        logging.getLogger("pyftpdlib").setLevel(logging.CRITICAL)
        self.home = os.path.join(root, "home")
        os.makedirs(os.path.join(self.home, "docs", "inner"))
        with open(os.path.join(self.home, "hello.txt"), "wb") as f:
            f.write(b"hello\r\n")
        with open(os.path.join(self.home, "日本語.txt"), "wb") as f:
            f.write("日本語の本文\r\n".encode("cp932"))
        with open(os.path.join(self.home, "docs", "a.txt"), "wb") as f:
            f.write(b"a\r\n")
        with open(os.path.join(self.home, "big.bin"), "wb") as f:
            f.write(big_file_bytes())
        authorizer = DummyAuthorizer()
        authorizer.add_user("user", "secret", self.home, perm="elradfmwMT")
        # A refused login is answered at once, not after the usual pause.
        handler = type("Handler", (FTPHandler,), {"authorizer": authorizer, "auth_failed_timeout": 0})
        self.server = ThreadedFTPServer(("127.0.0.1", 0), handler)
        pyftpdlib.log.config_logging(level=logging.CRITICAL)
        self.port = self.server.socket.getsockname()[1]
        threading.Thread(target=self.server.serve_forever, kwargs={"timeout": 0.2}, daemon=True).start()

    def check(self, work, base):
        # NAME.tree lists what the server's home must hold afterwards.
        path = base + ".tree"
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            expected = f.read().split()
        found = []
        for folder, folders, files in os.walk(self.home):
            for name in folders + files:
                found.append(os.path.relpath(os.path.join(folder, name), self.home))
        found.sort()
        return [] if found == sorted(expected) else ["server files: %s, expected %s" % (found, sorted(expected))]

    def stop(self):
        self.server.close_all()


class SocatFixture:
    """Peers made with socat on 127.0.0.1: an echo server (@PORT@), a server
    that greets and hangs up (@BYEPORT@), and a port nobody listens on
    (@DEADPORT@)."""

    def __init__(self, root):
        import subprocess
        import time
        self.processes = []
        self.port = free_port()
        bye_port = free_port()
        for port, action in ((self.port, "EXEC:cat"), (bye_port, "SYSTEM:echo bye")):
            self.processes.append(subprocess.Popen(
                ["socat", "TCP-LISTEN:%d,bind=127.0.0.1,reuseaddr,fork" % port, action],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            deadline = time.monotonic() + 10
            while True:
                try:
                    socket.create_connection(("127.0.0.1", port), timeout=1).close()
                    break
                except OSError:
                    if time.monotonic() > deadline:
                        self.stop()
                        raise SystemExit("socat did not start listening")
                    time.sleep(0.02)
        self.placeholders = {"@BYEPORT@": str(bye_port), "@DEADPORT@": str(free_port())}

    def check(self, work, base):
        return []

    def stop(self):
        for process in self.processes:
            process.terminate()
            process.wait(timeout=10)


class PostgresFixture:
    """A PostgreSQL server of its own: a cluster made with initdb in a
    temporary folder, listening on 127.0.0.1 (@PORT@) and on a unix socket
    in that folder only, with the superuser "sora" trusted and the database
    "postgres".  PostgreSQL refuses to run as root, so under root the
    cluster belongs to the "postgres" account.  The server gets SIGINT (a
    fast shutdown) when this process dies, so that no server outlives an
    interrupted test.  The runtime reads a driver list of its own
    (ODBCSYSINI): Debian registers the PostgreSQL driver with its
    communication log on, which leaves a file in /tmp for every program."""

    def __init__(self, root):
        import ctypes
        import glob
        import pwd
        import signal
        import subprocess
        import tempfile
        import time
        found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"))
        if not found:
            raise SystemExit("PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)")
        bin_dir = os.path.dirname(found[-1])
        account = pwd.getpwnam("postgres") if os.getuid() == 0 else None
        # A folder the server's account owns, outside the build tree (whose
        # folders that account may not be allowed to enter).
        self.folder = tempfile.mkdtemp(prefix="sora-pg-")
        if account:
            os.chown(self.folder, account.pw_uid, account.pw_gid)
        run_as = {"user": account.pw_uid, "group": account.pw_gid, "extra_groups": []} if account else {}
        self.process = None
        with open(os.path.join(self.folder, "odbcinst.ini"), "w") as drivers:
            drivers.write("[PostgreSQL Unicode]\nDriver=psqlodbcw.so\nCommLog=0\nDebug=0\n")
        self.environment = {"ODBCSYSINI": self.folder}
        try:
            data = os.path.join(self.folder, "data")
            subprocess.run([os.path.join(bin_dir, "initdb"), "-D", data, "-U", "sora", "-A", "trust", "-E", "UTF8",
                            "--locale=C", "--no-sync"], check=True, capture_output=True, cwd=self.folder, **run_as)
            self.port = free_port()
            libc = ctypes.CDLL(None, use_errno=True)

            def die_with_parent():
                libc.prctl(1, signal.SIGINT)  # PR_SET_PDEATHSIG, set after the change of user

            self.process = subprocess.Popen(
                [os.path.join(bin_dir, "postgres"), "-D", data, "-p", str(self.port), "-k", self.folder,
                 "-c", "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c", "log_min_messages=fatal"],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=self.folder,
                preexec_fn=die_with_parent, **run_as)
            deadline = time.monotonic() + 30
            while subprocess.run([os.path.join(bin_dir, "pg_isready"), "-q", "-h", "127.0.0.1", "-p", str(self.port)],
                                 capture_output=True).returncode != 0:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    raise SystemExit("the PostgreSQL server did not start")
                time.sleep(0.1)
        except BaseException:
            self.stop()
            raise

    def check(self, work, base):
        return []

    def stop(self):
        import shutil
        import signal
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGINT)
            try:
                self.process.wait(timeout=20)
            except Exception:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def start(kind, root):
    if kind == "ftp":
        return FtpFixture(root)
    if kind == "tcp":
        return SocatFixture(root)
    if kind == "mail":
        return MailFixture(root)
    if kind == "http":
        return HttpFixture(root)
    if kind == "smtp":
        return SmtpFixture(root)
    if kind == "postgres":
        return PostgresFixture(root)
    raise SystemExit("unknown server kind: " + kind)
