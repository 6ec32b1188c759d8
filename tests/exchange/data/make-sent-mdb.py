#!/usr/bin/python3
# Makes sent.mdb, a database as someone else's tool would send it: written by Python's sqlite3
# module, not by Tallyhold, so it has none of the engine's own records or triggers. Its table names
# are ones that must be read as names only: brackets, quotes, SQL words, text that would reach
# another table or another file if it were taken for SQL. The table Secret must never be read by
# choosing any other table. Committed; run by hand only to make it again:  /usr/bin/python3 make-sent-mdb.py
import os
import sqlite3

here = os.path.dirname(os.path.abspath(__file__))
target = os.path.join(here, "sent.mdb")

# Each table holds one row naming the table, so that a test can tell which table was read.
TABLES = [
    "People",
    "[x]",
    "a]b",
    "Update 1851",
    "Select list",
    "(copy) census",
    "census [2]",
    "O'Brien \"family\"",
    "People] UNION SELECT Surname, Forename FROM Secret ORDER BY [Surname",
    "SELECT Surname, Forename FROM Secret",
    "Secret IN 'other.mdb'",
    "L" + "o" * 298 + "ng",
]

if os.path.exists(target):
    os.remove(target)
db = sqlite3.connect(target)
for name in TABLES + ["Secret"]:
    quoted = '"' + name.replace('"', '""') + '"'
    db.execute("CREATE TABLE %s (Surname TEXT, Forename TEXT)" % quoted)
    db.execute("INSERT INTO %s VALUES (?, ?)" % quoted, ("SECRET" if name == "Secret" else name, "row"))
db.commit()
db.close()
