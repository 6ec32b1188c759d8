#!/usr/bin/python3
# Makes sent.mdb, a database as someone else's tool would send it: written by Python's sqlite3
# module, not by Tallyhold, so it has none of the engine's own records or triggers. Its table names
# are ones that must be read as names only: brackets, quotes, SQL words, text that would reach
# another table or another file if it were taken for SQL. The table Secret must never be read by
# choosing any other table. sent-wal.mdb holds the same tables in write-ahead-log mode, closed cleanly
# (so no log beside it), as a program that uses that mode leaves its file. Committed; run by hand only to make it again:  /usr/bin/python3 make-sent-mdb.py
import os
import sqlite3

here = os.path.dirname(os.path.abspath(__file__))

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


def remove(*paths):
    for path in paths:
        if os.path.exists(path):
            os.remove(path)


# Runs write in a child process that then stops at once, as a program killed there would: nothing
# is closed, committed or checkpointed after it.
def in_child_that_stops(write):
    pid = os.fork()
    if pid == 0:
        write()
        os._exit(0)
    os.waitpid(pid, 0)


def make(name, wal):
    target = os.path.join(here, name)
    if os.path.exists(target):
        os.remove(target)
    db = sqlite3.connect(target)
    if wal:
        db.execute("PRAGMA journal_mode=WAL")
    for name in TABLES + ["Secret"]:
        quoted = '"' + name.replace('"', '""') + '"'
        db.execute("CREATE TABLE %s (Surname TEXT, Forename TEXT)" % quoted)
        db.execute("INSERT INTO %s VALUES (?, ?)" % quoted, ("SECRET" if name == "Secret" else name, "row"))
    db.commit()
    db.close()


make("sent.mdb", False)
make("sent-wal.mdb", True)


# sent-log.mdb: the same tables in write-ahead-log mode, left by a program that stopped with them
# all still in its log: the file holds only its header, sent-log.mdb-wal every table and row, and
# the shared-memory file a program that reads it would make is not there (it was not sent).
def logged(name, keep_shared_memory):
    target = os.path.join(here, name)
    remove(target, target + "-wal", target + "-shm")

    def write():
        db = sqlite3.connect(target, isolation_level=None)
        db.execute("PRAGMA journal_mode=WAL")
        db.execute("PRAGMA wal_autocheckpoint=0")
        db.execute("BEGIN")
        for name in TABLES + ["Secret"]:
            quoted = '"' + name.replace('"', '""') + '"'
            db.execute("CREATE TABLE %s (Surname TEXT, Forename TEXT)" % quoted)
            db.execute("INSERT INTO %s VALUES (?, ?)" % quoted, ("SECRET" if name == "Secret" else name, "row"))
        db.execute("COMMIT")

    in_child_that_stops(write)
    if not keep_shared_memory:
        os.remove(target + "-shm")

logged("sent-log.mdb", False)
# sent-shm.mdb: the same, sent with its shared-memory file as well, as a folder copied whole from
# under a program that had the file open leaves it.
logged("sent-shm.mdb", True)


# Damaged copies, each as a file someone sent might arrive: cut short in the middle of its pages,
# its schema naming a table with text that is no statement, and left by a program that stopped
# inside a transaction, with the rollback journal that makes it hot beside it.
def damaged():
    with open(os.path.join(here, "sent.mdb"), "rb") as f:
        whole = f.read()
    with open(os.path.join(here, "damaged-short.mdb"), "wb") as f:
        f.write(whole[: len(whole) // 3 + 100])

    target = os.path.join(here, "damaged-schema.mdb")
    with open(target, "wb") as f:
        f.write(whole)
    db = sqlite3.connect(target)
    db.execute("PRAGMA writable_schema=ON")
    db.execute("UPDATE sqlite_master SET sql = 'CREATE TABLE People (' WHERE name = 'People'")
    db.commit()
    db.close()

    target = os.path.join(here, "damaged-hot.mdb")
    remove(target, target + "-journal")
    with open(target, "wb") as f:
        f.write(whole)

    def write():
        db = sqlite3.connect(target, isolation_level=None)
        db.execute("PRAGMA cache_size=1")
        db.execute("BEGIN")
        for name in TABLES:
            quoted = '"' + name.replace('"', '""') + '"'
            db.execute("INSERT INTO %s VALUES (?, ?)" % quoted, ("x" * 3000, "half-written"))

    in_child_that_stops(write)

damaged()
