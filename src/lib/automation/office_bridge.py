#!/usr/bin/python3
"""Drives a private LibreOffice instance for the office commands of the soramoku runtime.

usage: office_bridge.py              serve requests on standard input
       office_bridge.py --probe KIND  print "ok" or "missing<TAB>what" (KIND: calc or writer)

The runtime starts this helper once per command family and talks to it over
its standard input and output, one request line and one reply line at a
time.  A line is fields separated by TAB; inside a field a backslash escapes
TAB (\\t), LF (\\n), CR (\\r) and itself (\\\\).  Text is UTF-8.

A reply is "ok" with its result fields, or "error", a code the runtime
turns into its own message, and a detail text (a path, a name, or the
office's own explanation).

A save writes a staging file inside the helper's temporary folder and
answers its path; the runtime puts the file in place atomically.

The office runs with its own profile in a temporary folder, in a session of
its own, and dies with this helper: the helper ends it on the quit request,
at the end of its input, on SIGTERM, SIGINT and SIGHUP, and the kernel kills
it when the helper itself dies (parent-death signal), so no office process
outlives the program that asked for it.
"""
import atexit
import ctypes
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

START_TIMEOUT_S = 90
STOP_GRACE_S = 10

COMPONENT_LIBRARIES = {"calc": "libsclo.so", "writer": "libswlo.so"}
COMPONENT_NAMES = {"calc": "LibreOffice Calc", "writer": "LibreOffice Writer"}
FACTORIES = {"calc": "private:factory/scalc", "writer": "private:factory/swriter"}

# Save filters by extension; the first entry of each kind is used for any
# other extension.
CALC_FILTERS = {
    ".xlsx": "Calc MS Excel 2007 XML",
    ".xlsm": "Calc MS Excel 2007 VBA XML",
    ".xls": "MS Excel 97",
    ".ods": "calc8",
    ".csv": "Text - txt - csv (StarCalc)",
    ".txt": "Text - txt - csv (StarCalc)",
    ".pdf": "calc_pdf_Export",
    ".html": "HTML (StarCalc)",
    ".htm": "HTML (StarCalc)",
}
CALC_DEFAULT_FILTER = "Calc MS Excel 2007 XML"
CSV_FILTER = "Text - txt - csv (StarCalc)"
# Comma, double quote, code page 932 (the runtime's texts are Shift-JIS),
# first line 1, no column formats, the language default, cells quoted only
# where needed, numbers as shown: what the spreadsheet's own CSV format
# writes on a Japanese system.
CSV_OPTIONS = "44,34,60,1,,0,false,true,false,false,false"

WRITER_FILTERS = {
    ".docx": "MS Word 2007 XML",
    ".docm": "MS Word 2007 XML VBA",
    ".doc": "MS Word 97",
    ".odt": "writer8",
    ".rtf": "Rich Text Format",
    ".txt": "Text (encoded)",
    ".html": "HTML (StarWriter)",
    ".htm": "HTML (StarWriter)",
    ".pdf": "writer_pdf_Export",
}
# The word processor's own format, which its SaveAs with format 0 writes.
WRITER_DEFAULT_FILTER = "MS Word 97"


class BridgeError(Exception):
    """A failure reported to the runtime: a code and a detail text."""

    def __init__(self, code, detail=""):
        super().__init__(detail)
        self.code = code
        self.detail = detail


# ---- the line protocol -------------------------------------------------------

def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def unescape(text):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            out.append({"t": "\t", "n": "\n", "r": "\r"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def reply(*fields):
    sys.stdout.write("\t".join(escape(str(field)) for field in fields) + "\n")
    sys.stdout.flush()


# ---- finding the office ------------------------------------------------------

def program_folder():
    """The office's program folder, or None when no office is installed."""
    given = os.environ.get("SORAMOKU_SOFFICE")
    candidates = []
    if given:
        candidates.append(given if os.path.isdir(given) else os.path.dirname(os.path.realpath(given)))
        if not os.path.exists(given):
            return None
    else:
        for name in ("soffice", "libreoffice"):
            found = shutil.which(name)
            if found:
                candidates.append(os.path.dirname(os.path.realpath(found)))
        candidates.append("/usr/lib/libreoffice/program")
        candidates.extend(sorted(glob.glob("/opt/libreoffice*/program"), reverse=True))
    for folder in candidates:
        if os.path.exists(os.path.join(folder, "soffice.bin")) or os.path.exists(os.path.join(folder, "soffice")):
            return folder
    return None


def missing_piece(kind):
    """What must be installed before documents of a kind can be served, or None."""
    folder = program_folder()
    if folder is None:
        return "LibreOffice (soffice)"
    if not os.path.exists(os.path.join(folder, COMPONENT_LIBRARIES[kind])):
        return COMPONENT_NAMES[kind]
    try:
        import uno  # noqa: F401  (only its presence matters here)
    except ImportError:
        return "python3-uno"
    return None


# ---- the office process ------------------------------------------------------

def die_with_parent():
    """Runs in the office's child process: the kernel kills it when this helper dies."""
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        pr_set_pdeathsig = 1
        libc.prctl(pr_set_pdeathsig, signal.SIGKILL, 0, 0, 0)
    except OSError:
        pass


# The office's exit status when it has set up a fresh profile and wants to
# be started again (its own launcher does that restart).
RESTART_STATUS = 81


class Office:
    def __init__(self, kind, visible):
        import uno
        self.uno = uno
        self.kind = kind
        self.process = None
        self.saved_names = []
        self.profile = tempfile.mkdtemp(prefix="soramoku-office-")
        folder = program_folder()
        binary = os.path.join(folder, "soffice.bin")
        if not os.path.exists(binary):
            binary = os.path.join(folder, "soffice")
        pipe = "soramoku_office_%d_%s" % (os.getpid(), uuid.uuid4().hex[:8])
        self.arguments = [binary, "-env:UserInstallation=" + uno.systemPathToFileUrl(self.profile),
                          "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe,
                          "--norestore", "--nologo", "--nodefault", "--nolockcheck", "--nofirststartwizard"]
        # Documents are shown only where there is a display and an office
        # that can draw on one (the packages without a desktop front end
        # have no window-system plug-in).
        self.visible = (visible and bool(os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")) and
                        bool(glob.glob(os.path.join(folder, "libvclplug_*.so"))))
        if not self.visible:
            self.arguments.append("--headless")
        try:
            self.connect(uno, pipe)
        except BaseException:
            self.stop()
            raise

    def launch(self):
        # No lock files beside the user's documents: the office is private,
        # and a lock file would outlive an office that was killed.
        environment = dict(os.environ, SAL_ENABLE_FILE_LOCKING="0")
        self.process = subprocess.Popen(self.arguments, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True,
                                        preexec_fn=die_with_parent, env=environment)

    def connect(self, uno, pipe):
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + START_TIMEOUT_S
        restarts = 0
        self.launch()
        context = None
        while context is None:
            try:
                context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            except Exception:
                status = self.process.poll()
                if status == RESTART_STATUS and restarts < 2:
                    restarts += 1
                    self.launch()
                elif status is not None:
                    raise BridgeError("start", "soffice exited with status %d" % status)
                if time.monotonic() > deadline:
                    raise BridgeError("start", "soffice did not answer within %d seconds" % START_TIMEOUT_S)
                time.sleep(0.2)
        self.context = context
        self.desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)

    def property_values(self, **values):
        from com.sun.star.beans import PropertyValue
        result = []
        for name, value in values.items():
            item = PropertyValue()
            item.Name = name
            item.Value = value
            result.append(item)
        return tuple(result)

    def load(self, url):
        # Macros of opened documents may run when the script asks for them,
        # as the spreadsheet's own automation allows.
        arguments = self.property_values(Hidden=not self.visible, MacroExecutionMode=4)
        try:
            document = self.desktop.loadComponentFromURL(url, "_blank", 0, arguments)
        except Exception as error:
            raise BridgeError("open", message_of(error))
        if document is None:
            raise BridgeError("open", "")
        return document

    def documents(self):
        found = []
        components = self.desktop.getComponents().createEnumeration()
        while components.hasMoreElements():
            document = components.nextElement()
            if document.supportsService(SERVICES[self.kind]):
                found.append(document)
        return found

    def stop(self):
        """Ends the office; always safe to call again."""
        process, self.process = self.process, None
        if process is not None:
            try:
                for document in self.documents():
                    document.setModified(False)
                    document.close(True)
            except Exception:
                pass
            try:
                self.desktop.terminate()
            except Exception:
                pass
            try:
                process.wait(STOP_GRACE_S)
            except subprocess.TimeoutExpired:
                pass
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except OSError:
                pass
            try:
                process.wait(STOP_GRACE_S)
            except subprocess.TimeoutExpired:
                pass
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)
            self.profile = None


SERVICES = {"calc": "com.sun.star.sheet.SpreadsheetDocument", "writer": "com.sun.star.text.TextDocument"}


def message_of(error):
    text = getattr(error, "Message", None) or str(error)
    return text.strip() or type(error).__name__


def file_url(office, path):
    return office.uno.systemPathToFileUrl(os.path.abspath(path))


def filter_for(path, filters, default):
    return filters.get(os.path.splitext(path)[1].lower(), default)


def store(office, document, path, filter_name, options=None):
    """Writes the document in a format to a staging file of the office's own
    and returns that file's path: the runtime puts it in place atomically.
    The document is then known by the name it was saved under."""
    values = {"FilterName": filter_name, "Overwrite": True}
    if options is not None:
        values["FilterOptions"] = options
    staging = os.path.join(office.profile, "saved-%s%s" % (uuid.uuid4().hex, os.path.splitext(path)[1]))
    try:
        document.storeToURL(file_url(office, staging), office.property_values(**values))
    except Exception as error:
        raise BridgeError("save", "%s: %s" % (path, message_of(error)))
    office.saved_names = [(known, name) for known, name in office.saved_names if known != document]
    office.saved_names.append((document, os.path.basename(path)))
    return staging


# ---- cell values ----------------------------------------------------------------

NUMBER = re.compile(r"^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$")


def set_cell(cell, text):
    """Stores text as typing it would: numbers as numbers, "=..." as a formula."""
    if NUMBER.match(text):
        cell.setValue(float(text))
    elif text.startswith("=") and len(text) > 1:
        cell.setFormula(text)
    else:
        cell.setString(text)


def cell_fields(cell):
    """A cell's value as the runtime takes it: ("n", number) or ("s", text)."""
    from com.sun.star.table.CellContentType import EMPTY, VALUE, FORMULA
    kind = cell.getType()
    if kind == EMPTY:
        return ("s", "")
    if kind == VALUE or (kind == FORMULA and cell.getError() == 0 and
                         cell.FormulaResultType2 == 1):  # FormulaResult.VALUE
        return ("n", repr(cell.getValue()))
    return ("s", cell.getString())


# ---- the spreadsheet --------------------------------------------------------------

class Calc:
    def __init__(self, office):
        self.office = office
        self.book = None
        self.sheet = None

    def require_book(self):
        if self.book is None:
            raise BridgeError("nodocument")
        return self.book

    def require_sheet(self):
        self.require_book()
        if self.sheet is None:
            raise BridgeError("nodocument")
        return self.sheet

    def take(self, book):
        self.book = book
        controller = book.getCurrentController()
        self.sheet = controller.getActiveSheet() if controller is not None else book.getSheets().getByIndex(0)

    def cmd_new(self):
        self.take(self.office.load(FACTORIES["calc"]))
        return ()

    def cmd_open(self, path):
        if not os.path.isfile(path):
            raise BridgeError("nofile", path)
        self.take(self.office.load(file_url(self.office, path)))
        return ()

    def cmd_save(self, path):
        chosen = filter_for(path, CALC_FILTERS, CALC_DEFAULT_FILTER)
        return (store(self.office, self.require_book(), path, chosen,
                      CSV_OPTIONS if chosen == CSV_FILTER else None),)

    def cmd_save_csv(self, path):
        return (store(self.office, self.require_book(), path, CSV_FILTER, CSV_OPTIONS),)

    def cmd_set(self, column, row, text):
        set_cell(self.require_sheet().getCellByPosition(int(column), int(row)), text)
        return ()

    def cmd_get(self, column, row):
        return cell_fields(self.require_sheet().getCellByPosition(int(column), int(row)))

    def cmd_set_block(self, column, row, columns, *cells):
        sheet = self.require_sheet()
        column, row, columns = int(column), int(row), int(columns)
        for index, text in enumerate(cells):
            set_cell(sheet.getCellByPosition(column + index % columns, row + index // columns), text)
        return ()

    def cmd_get_block(self, left, top, right, bottom):
        sheet = self.require_sheet()
        fields = []
        for row in range(int(top), int(bottom) + 1):
            for column in range(int(left), int(right) + 1):
                fields.extend(cell_fields(sheet.getCellByPosition(column, row)))
        return tuple(fields)

    def cmd_select(self, left, top, right, bottom):
        sheet = self.require_sheet()
        left, right = sorted((int(left), int(right)))
        top, bottom = sorted((int(top), int(bottom)))
        self.require_book().getCurrentController().select(sheet.getCellRangeByPosition(left, top, right, bottom))
        return ()

    def cmd_paste(self, text):
        """Pastes tab-separated lines at the top-left cell of the selection."""
        sheet = self.require_sheet()
        selection = self.require_book().getCurrentController().getSelection()
        try:
            address = selection.getRangeAddress()
            column, row = address.StartColumn, address.StartRow
        except Exception:
            column, row = 0, 0
        lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        for y, line in enumerate(lines):
            for x, value in enumerate(line.split("\t")):
                set_cell(sheet.getCellByPosition(column + x, row + y), value)
        return ()

    def find_book(self, name):
        books = self.office.documents()
        if re.fullmatch(r"\d+", name.strip()):
            index = int(name) - 1
            if 0 <= index < len(books):
                return books[index]
        for book in books:
            names = [book.getTitle()] + [saved for known, saved in self.office.saved_names if known == book]
            if book.getURL():
                names.append(os.path.basename(self.office.uno.fileUrlToSystemPath(book.getURL())))
            if name in names:
                return book
        raise BridgeError("nobook", name)

    def find_sheet(self, book, name):
        sheets = book.getSheets()
        if sheets.hasByName(name):
            return sheets.getByName(name)
        if re.fullmatch(r"\d+", name.strip()) and 0 < int(name) <= sheets.getCount():
            return sheets.getByIndex(int(name) - 1)
        raise BridgeError("nosheet", name)

    def activate(self, book, sheet_name):
        sheet = self.find_sheet(book, sheet_name)
        book.getCurrentController().setActiveSheet(sheet)
        self.book, self.sheet = book, sheet

    def cmd_activate(self, book_name, sheet_name):
        self.activate(self.find_book(book_name), sheet_name)
        return ()

    def cmd_activate_sheet(self, sheet_name):
        self.activate(self.require_book(), sheet_name)
        return ()

    def cmd_close_book(self):
        book = self.require_book()
        book.setModified(False)
        book.close(True)
        others = self.office.documents()
        self.book = self.sheet = None
        if others:
            self.take(others[-1])
        return ()

    def cmd_macro(self, name):
        run_macro(self.office, self.require_book(), name)
        return ()

    def cmd_print(self):
        print_document(self.office, self.require_book())
        return ()

    def cmd_preview(self):
        if not self.office.visible:
            raise BridgeError("headless")
        dispatch(self.office, self.require_book(), ".uno:PrintPreview")
        return ()


# ---- the word processor -------------------------------------------------------------

class Writer:
    def __init__(self, office):
        self.office = office
        self.document = None

    def require_document(self):
        if self.document is None:
            raise BridgeError("nodocument")
        return self.document

    def cmd_new(self):
        self.document = self.office.load(FACTORIES["writer"])
        return ()

    def cmd_open(self, path):
        if not os.path.isfile(path):
            raise BridgeError("nofile", path)
        self.document = self.office.load(file_url(self.office, path))
        return ()

    def cmd_save(self, path):
        return (store(self.office, self.require_document(), path,
                      filter_for(path, WRITER_FILTERS, WRITER_DEFAULT_FILTER)),)

    def cmd_set_bookmark(self, name, text):
        bookmarks = self.require_document().getBookmarks()
        if not bookmarks.hasByName(name):
            raise BridgeError("nobookmark", name)
        bookmarks.getByName(name).getAnchor().setString(text)
        return ()

    def cmd_insert(self, text):
        """Adds text at the end of the document; each line break starts a paragraph."""
        from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK
        body = self.require_document().getText()
        lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
        for index, line in enumerate(lines):
            if index > 0:
                body.insertControlCharacter(body.getEnd(), PARAGRAPH_BREAK, False)
            if line:
                body.insertString(body.getEnd(), line, False)
        return ()

    def cmd_body(self):
        # Paragraphs end with CR LF inside the runtime, as its lines do.
        text = self.require_document().getText().getString()
        return (text.replace("\r\n", "\n").replace("\r", "\n").replace("\n", "\r\n"),)

    def cmd_macro(self, name):
        run_macro(self.office, self.require_document(), name)
        return ()

    def cmd_print(self):
        print_document(self.office, self.require_document())
        return ()


# ---- shared by both ---------------------------------------------------------------------

def dispatch(office, document, command):
    helper = office.context.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper",
                                                                     office.context)
    helper.executeDispatch(document.getCurrentController().getFrame(), command, "", 0, ())


def print_document(office, document):
    printer = {item.Name: item.Value for item in document.getPrinter()}
    if not printer.get("Name"):
        raise BridgeError("noprinter")
    try:
        # Waiting for the job lets its failure reach the script.
        document.print(office.property_values(Wait=True))
    except Exception as error:
        raise BridgeError("uno", message_of(error))


def basic_macros(libraries):
    """(library, module, procedure) of every Basic procedure in a library container."""
    found = []
    if libraries is None:
        return found
    for library_name in libraries.getElementNames():
        try:
            libraries.loadLibrary(library_name)
            library = libraries.getByName(library_name)
            for module_name in library.getElementNames():
                source = library.getByName(module_name)
                for match in re.finditer(r"^\s*(?:(?:public|private)\s+)?(?:sub|function)\s+(\w+)", source,
                                         re.I | re.M):
                    found.append((library_name, module_name, match.group(1)))
        except Exception:
            continue
    return found


def run_macro(office, document, name):
    """Runs a Basic macro by name: "Proc", "Module.Proc" or "Library.Module.Proc", with an
    optional "file!" in front; the document's own macros first, then the office's."""
    wanted = name.split("!")[-1].split(".")
    if not wanted[-1]:
        raise BridgeError("nomacro", name)
    service_manager = office.context.ServiceManager
    places = [("document", document.BasicLibraries, document)]
    application = service_manager.createInstanceWithContext(
        "com.sun.star.script.ApplicationScriptLibraryContainer", office.context)
    places.append(("application", application, None))
    for location, libraries, owner in places:
        for library, module, procedure in basic_macros(libraries):
            have = [library, module, procedure]
            if [part.lower() for part in have[-len(wanted):]] != [part.lower() for part in wanted]:
                continue
            uri = "vnd.sun.star.script:%s.%s.%s?language=Basic&location=%s" % (library, module, procedure, location)
            if owner is not None:
                provider = owner.getScriptProvider()
            else:
                factory = service_manager.createInstanceWithContext(
                    "com.sun.star.script.provider.MasterScriptProviderFactory", office.context)
                provider = factory.createScriptProvider("")
            try:
                provider.getScript(uri).invoke((), (), ())
            except Exception as error:
                raise BridgeError("uno", message_of(error))
            return
    raise BridgeError("nomacro", name)


# ---- serving ------------------------------------------------------------------------------

def serve():
    office = None
    family = None

    def stop(*_):
        if office is not None:
            office.stop()
        os._exit(0)

    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, stop)
    atexit.register(lambda: office.stop() if office is not None else None)

    for line in sys.stdin:
        fields = [unescape(field) for field in line.rstrip("\n").split("\t")]
        command, arguments = fields[0], fields[1:]
        try:
            if command == "quit":
                if office is not None:
                    office.stop()
                    office = family = None
                reply("ok")
                continue
            if command == "start":
                kind, visible = arguments[0], arguments[1] == "1"
                missing = missing_piece(kind)
                if missing:
                    raise BridgeError("missing", missing)
                if office is not None and office.process is not None and office.process.poll() is not None:
                    # The office has gone (closed on the desktop, or crashed):
                    # start a new one.
                    office.stop()
                    office = None
                if office is None:
                    office = Office(kind, visible)
                family = (Calc if kind == "calc" else Writer)(office)
                family.cmd_new()
                reply("ok")
                continue
            if family is None:
                raise BridgeError("nodocument")
            handler = getattr(family, "cmd_" + command, None)
            if handler is None:
                raise BridgeError("unknown", command)
            reply("ok", *handler(*arguments))
        except BridgeError as error:
            reply("error", error.code, error.detail)
        except Exception as error:  # every failure of the office reaches the script
            reply("error", "uno", message_of(error))
    if office is not None:
        office.stop()


def main():
    # The protocol is UTF-8 whatever the locale says.
    sys.stdin.reconfigure(encoding="utf-8", errors="replace")
    sys.stdout.reconfigure(encoding="utf-8", errors="replace", newline="\n")
    if len(sys.argv) == 3 and sys.argv[1] == "--probe":
        missing = missing_piece(sys.argv[2])
        reply(*(("missing", missing) if missing else ("ok",)))
        return
    serve()


if __name__ == "__main__":
    main()
