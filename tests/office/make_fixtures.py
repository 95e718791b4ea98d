#!/usr/bin/python3
"""Makes the documents the office script tests open, with the office's own API.

usage: make_fixtures.py WORK

letter.odt: a letter whose addressee line holds the empty bookmark 宛名.
macro.ods: a spreadsheet whose Basic macro Fill writes マクロ into A1 of
its first sheet.
"""
import os
import shutil
import sys

# The source tree stays free of byte-code caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "lib", "automation"))
import office_bridge  # noqa: E402

MACRO = """Sub Fill
  ThisComponent.getSheets().getByIndex(0).getCellByPosition(0, 0).setString("マクロ")
End Sub
"""


def make_letter(office, path):
    document = office.load(office_bridge.FACTORIES["writer"])
    text = document.getText()
    text.insertString(text.getEnd(), "拝啓", False)
    from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK
    text.insertControlCharacter(text.getEnd(), PARAGRAPH_BREAK, False)
    text.insertString(text.getEnd(), "宛名:", False)
    bookmark = document.createInstance("com.sun.star.text.Bookmark")
    bookmark.setName("宛名")
    text.insertTextContent(text.getEnd(), bookmark, False)
    text.insertString(text.getEnd(), "様", False)
    shutil.move(office_bridge.store(office, document, path, "writer8"), path)
    document.close(True)


def make_macro_book(office, path):
    document = office.load(office_bridge.FACTORIES["calc"])
    libraries = document.BasicLibraries
    if not libraries.hasByName("Standard"):
        libraries.createLibrary("Standard")
    libraries.getByName("Standard").insertByName("Module1", MACRO)
    shutil.move(office_bridge.store(office, document, path, "calc8"), path)
    document.close(True)


def main():
    work = sys.argv[1]
    office = office_bridge.Office("calc", False)
    try:
        make_letter(office, os.path.join(work, "letter.odt"))
        make_macro_book(office, os.path.join(work, "macro.ods"))
    finally:
        office.stop()


if __name__ == "__main__":
    main()
