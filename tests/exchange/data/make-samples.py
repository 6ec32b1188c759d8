#!/usr/bin/python3
# Makes the sample files of the import tests with tools that are not Tallyhold's own: Python's csv
# module, openpyxl (.xlsx), xlwt (.xls), a dBase III table packed by hand to the published layout and
# read back with dbfread, a web page, and GEDCOM files in UTF-8, ANSEL, Windows-1252 and UTF-16.
# Each sample has beside it <sample>.expected: the rows the import must give, one per line, the
# fields named on its first line, joined by '|'. The Paradox sample (census.db) is made by pxlib's
# own writer: see make-paradox.c.
#
# The samples are committed; run this by hand (with the distribution's python3-openpyxl,
# python3-xlwt and python3-dbfread) only to make them again:  /usr/bin/python3 make-samples.py
import csv
import datetime
import html
import io
import os
import struct

import dbfread
import openpyxl
import xlwt

here = os.path.dirname(os.path.abspath(__file__))


def path(name):
    return os.path.join(here, name)


# The census rows (1851 census, form code C5): surname, forename, age, birthplace, date seen.
# Every character is one Windows-1252 has, so every kind can hold them; the kinds that hold any
# character add a Cyrillic name.
# The date is the day the researcher saw the record (a sheet holds no date before 1900 as a date).
ROWS = [
    ("\u00d3 Briain", "zo\u00eb", 34, "Cork", datetime.date(2019, 4, 3)),
    ("O'Brien", "se\u00e1n", 40, "Li\u00e8ge", datetime.date(2021, 3, 30)),
    ("M\u00fcller", "j\u00fcrgen", None, "K\u00f6ln", None),
]
WIDE = ("\u0422\u0438\u0445\u043e\u043d\u043e\u0432", "\u0438\u0432\u0430\u043d", 51, "\u041c\u043e\u0441\u043a\u0432\u0430",
        datetime.date(1999, 12, 1))
NAMES = ["Surname", "Forename", "Ageformale", "Whereborn", "Dateseen"]

# What the import makes of them: the full name built from forename and surname (forenames each
# capitalised, the surname in capitals), the birth year from the age and the census year.
FIELDS = "Surname|Forename|Fullname|Ageformale|Whereborn"
EXPECTED = [
    "\u00d3 Briain|zo\u00eb|Zo\u00eb \u00d3 BRIAIN|34|Cork",
    "O'Brien|se\u00e1n|Se\u00e1n O'BRIEN|40|Li\u00e8ge",
    "M\u00fcller|j\u00fcrgen|J\u00fcrgen M\u00dcLLER||K\u00f6ln",
]
EXPECTED_WIDE = "\u0422\u0438\u0445\u043e\u043d\u043e\u0432|\u0438\u0432\u0430\u043d|\u0418\u0432\u0430\u043d \u0422\u0418\u0425\u041e\u041d\u041e\u0412|51|\u041c\u043e\u0441\u043a\u0432\u0430"


def expected(name, date_texts, wide=False):
    """date_texts: what each row's Dateseen holds after the import, in row order."""
    rows = EXPECTED + ([EXPECTED_WIDE] if wide else [])
    with open(path(name + ".expected"), "w", encoding="utf-8", newline="\n") as f:
        f.write(FIELDS + "|Dateseen\n")
        for row, date in zip(rows, date_texts):
            f.write(row + "|" + date + "\n")


def day_month_year(d):
    return "" if d is None else d.strftime("%d/%m/%Y")


# ---- Delimited text: what a text file holds is what lands ----------------------------------

def write_csv(name, encoding, wide):
    rows = ROWS + ([WIDE] if wide else [])
    with open(path(name), "w", encoding=encoding, newline="") as f:
        w = csv.writer(f)   # the module's own dialect: CR LF, quotes only where needed
        w.writerow(NAMES)
        for s, g, a, p, d in rows:
            w.writerow([s, g, "" if a is None else a, p, day_month_year(d)])
    # A text date stays as it was written.
    expected(name, [day_month_year(r[4]) for r in rows], wide)


write_csv("census-utf8.csv", "utf-8", True)          # no byte-order mark, as most tools write today
write_csv("census-cp1252.csv", "cp1252", False)      # as Windows programs wrote


# ---- Web page --------------------------------------------------------------------------------

rows = ROWS + [WIDE]
cells = "".join("<th>%s</th>" % n for n in NAMES)
body = "".join(
    "<tr>" + "".join("<td>%s</td>" % html.escape("" if v is None else day_month_year(v) if isinstance(v, datetime.date) else str(v))
                     for v in r) + "</tr>\n"
    for r in rows)
page = ('<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>Census</title></head><body>\n'
        '<table><caption>Census</caption>\n<tr>%s</tr>\n%s</table></body></html>\n' % (cells, body))
with open(path("census.html"), "w", encoding="utf-8", newline="\n") as f:
    f.write(page)
expected("census.html", [day_month_year(r[4]) for r in rows], True)


# ---- Workbooks: the import reads them cell by cell; a date cell bound for the date field keeps
# its whole date ("03 Apr 1881") -------------------------------------------------------------

def whole_date(d):
    return "" if d is None else d.strftime("%d %b %Y")


book = openpyxl.Workbook()
sheet = book.active
sheet.title = "Census"
sheet.append(NAMES)
for s, g, a, p, d in ROWS + [WIDE]:
    sheet.append([s, g, a, p, d])
    if d is not None:
        sheet.cell(row=sheet.max_row, column=5).number_format = "DD/MM/YYYY"
book.save(path("census.xlsx"))
expected("census.xlsx", [whole_date(r[4]) for r in ROWS + [WIDE]], True)

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Census")
date_style = xlwt.easyxf(num_format_str="DD/MM/YYYY")
for c, n in enumerate(NAMES):
    sheet.write(0, c, n)
for r, (s, g, a, p, d) in enumerate(ROWS + [WIDE], start=1):
    sheet.write(r, 0, s)
    sheet.write(r, 1, g)
    if a is not None:
        sheet.write(r, 2, a)
    sheet.write(r, 3, p)
    if d is not None:
        sheet.write(r, 4, d, date_style)
book.save(path("census.xls"))
expected("census.xls", [whole_date(r[4]) for r in ROWS + [WIDE]], True)


# ---- dBase III, packed to the published layout: field names in capitals, as dBase writes
# them; a numeric age and a date field. Windows-1252 (language byte 0x57). ------------------

def dbase3(name, rows):
    fields = [("SURNAME", "C", 30, 0), ("FORENAME", "C", 30, 0), ("AGEFORMALE", "N", 3, 0), ("WHEREBORN", "C", 30, 0),
              ("DATESEEN", "D", 8, 0)]
    record_length = 1 + sum(f[2] for f in fields)
    header_length = 32 + 32 * len(fields) + 1
    out = io.BytesIO()
    out.write(struct.pack("<BBBBIHH16xBB2x", 0x03, 126, 12, 31, len(rows), header_length, record_length, 0, 0x57))
    for n, t, w, d in fields:
        out.write(struct.pack("<11sc4xBB14x", n.encode("ascii"), t.encode("ascii"), w, d))
    out.write(b"\r")
    for s, g, a, p, d in rows:
        rec = b" "
        rec += s.encode("cp1252").ljust(30)
        rec += g.encode("cp1252").ljust(30)
        rec += (b"" if a is None else str(a).encode("ascii")).rjust(3)
        rec += p.encode("cp1252").ljust(30)
        rec += b" " * 8 if d is None else d.strftime("%Y%m%d").encode("ascii")
        assert len(rec) == record_length
        out.write(rec)
    out.write(b"\x1a")
    with open(path(name), "wb") as f:
        f.write(out.getvalue())
    # An independent reader reads it back whole.
    back = list(dbfread.DBF(path(name)))
    assert [(r["SURNAME"], r["FORENAME"], r["WHEREBORN"]) for r in back] == [(s, g, p) for s, g, a, p, d in rows], back
    assert [r["DATESEEN"] for r in back] == [d for *_, d in rows], back


dbase3("census.dbf", ROWS)
# A date field's value comes in as the day written "dd mmm yyyy".
expected("census.dbf", [whole_date(r[4]) for r in ROWS])


# ---- GEDCOM: one file in each character set a header may name -------------------------------

# ANSEL writes a combining mark before the letter it sits on.
ANSEL = {"\u00e9": b"\xe2e", "\u00e1": b"\xe2a", "\u00eb": b"\xe8e", "\u00d3": b"\xe2O", "\u00fc": b"\xe8u", "\u00dc": b"\xe8U",
         "\u00e8": b"\xe1e", "\u00f6": b"\xe8o"}


def ansel(text):
    return b"".join(ANSEL[c] if c in ANSEL else c.encode("ascii") for c in text)


PEOPLE = [
    # given, surname, birth date, birth place; the first date in the Julian calendar, as written
    ("Zo\u00eb", "\u00d3 Briain", "@#DJULIAN@ 24 APR 1827", "Cork"),
    ("Se\u00e1n", "O'Brien", "3 MAR 1850", "Li\u00e8ge"),
    ("J\u00fcrgen", "M\u00fcller", "ABT 1801", "K\u00f6ln"),
]


def gedcom(charset):
    lines = ["0 HEAD", "1 SOUR make-samples.py", "1 GEDC", "2 VERS 5.5", "2 FORM LINEAGE-LINKED", "1 CHAR " + charset]
    for i, (given, surname, date, place) in enumerate(PEOPLE, start=1):
        lines += ["0 @I%d@ INDI" % i, "1 NAME %s /%s/" % (given, surname), "1 SEX M", "1 BIRT", "2 DATE " + date, "2 PLAC " + place]
    lines.append("0 TRLR")
    return "\r\n".join(lines) + "\r\n"


with open(path("people-utf8.ged"), "wb") as f:
    f.write(gedcom("UTF-8").encode("utf-8"))
with open(path("people-cp1252.ged"), "wb") as f:
    f.write(gedcom("ANSI").encode("cp1252"))
with open(path("people-utf16.ged"), "wb") as f:
    f.write(b"\xff\xfe" + gedcom("UNICODE").encode("utf-16-le"))
with open(path("people-ansel.ged"), "wb") as f:
    f.write(b"".join(ansel(line) + b"\r\n" for line in gedcom("ANSEL").split("\r\n") if line))
# The GEDCOM table's rows: the name as the import splits it (each word of the forename followed by
# a blank), and the birth's date and place as written.
for name in ("people-utf8.ged", "people-cp1252.ged", "people-utf16.ged", "people-ansel.ged"):
    with open(path(name + ".expected"), "w", encoding="utf-8", newline="\n") as f:
        f.write("Forename|Surname|BIRTdate|BIRTplace\n")
        for given, surname, date, place in PEOPLE:
            f.write("%s |%s|%s|%s\n" % (given, surname, date, place))
