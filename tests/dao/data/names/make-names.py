#!/usr/bin/python3
# Makes the files whose names are the point: tables that another program may well leave side by side
# in one folder, page or database, named alike but not the same. Each table holds one row whose
# Surname is the table's own name (or caption) with each blank shown as "_", so that a test can tell
# which one was read.
# Committed; run by hand only to make them again:  /usr/bin/python3 make-names.py
#
#   text/       delimited text written by Python's csv module: "census.csv", "Census.csv",
#               " census.csv" (a leading blank), "odd.csv " (a trailing blank)
#   dbase/      dBase III tables laid out here byte by byte: "census.dbf", "Census.dbf", " census.dbf"
#   names.html  one page of tables whose captions differ beyond the letters A to Z: "ÄRZTE" and
#               "ärzte", "Kin" with the Kelvin sign and "kin", "ſecret" and "secret", "CAFÉ" and "café"
#   names.mdb   a database written by Python's sqlite3 module with the tables "census" and " census"
import csv
import html
import os
import sqlite3
import struct

here = os.path.dirname(os.path.abspath(__file__))


def fresh(folder):
    path = os.path.join(here, folder)
    os.makedirs(path, exist_ok=True)
    for name in os.listdir(path):
        os.remove(os.path.join(path, name))
    return path


text = fresh("text")
for name in ["census.csv", "Census.csv", " census.csv", "odd.csv "]:
    with open(os.path.join(text, name), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(["Surname", "Forename"])
        w.writerow([name.replace(" ", "_"), "row"])


# A dBase III table of one character field SURNAME (20) and one record, as the format lays it out:
# the 32-byte header, a 32-byte descriptor per field, 0x0D, the records, 0x1A.
def dbase(path, surname):
    fields = [(b"SURNAME", b"C", 20)]
    record = b" " + surname.encode("cp1252").ljust(20)
    header_length = 32 + 32 * len(fields) + 1
    head = struct.pack("<BBBBIHH20x", 0x03, 125, 12, 16, 1, header_length, len(record))
    descriptors = b"".join(name.ljust(11, b"\0") + kind + b"\0" * 4 + bytes([width, 0]) + b"\0" * 14 for name, kind, width in fields)
    with open(path, "wb") as f:
        f.write(head + descriptors + b"\x0D" + record + b"\x1A")


dbf = fresh("dbase")
for name in ["census.dbf", "Census.dbf", " census.dbf"]:
    dbase(os.path.join(dbf, name), name.replace(" ", "_"))


captions = ["\u00C4RZTE", "\u00E4rzte", "\u212Ain", "kin", "\u017Fecret", "secret", "CAF\u00C9", "caf\u00E9"]
page = ['<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>Names</title></head><body>']
for caption in captions:
    page.append("<table><caption>%s</caption><tr><th>Surname</th></tr><tr><td>%s</td></tr></table>" % (html.escape(caption), html.escape(caption)))
page.append("</body></html>\n")
with open(os.path.join(here, "names.html"), "w", encoding="utf-8") as f:
    f.write("\n".join(page))


mdb = os.path.join(here, "names.mdb")
if os.path.exists(mdb):
    os.remove(mdb)
db = sqlite3.connect(mdb)
for name in ["census", " census"]:
    quoted = '"' + name.replace('"', '""') + '"'
    db.execute("CREATE TABLE %s (Surname TEXT, Forename TEXT)" % quoted)
    db.execute("INSERT INTO %s VALUES (?, ?)" % quoted, (name.replace(" ", "_"), "row"))
db.commit()
db.close()
