#!/usr/bin/python3
# Makes logged-civil.mdb, an old record database as a folder copied from under a program that had it
# open in write-ahead-log mode leaves it: written by Python's sqlite3 module, not by Tallyhold, its
# table and rows only in its log (logged-civil.mdb-wal) and its shared-memory file
# (logged-civil.mdb-shm) beside it. The file itself holds only its header. Committed; run by hand only
# to make it again:  /usr/bin/python3 make-logged-civil.py
import os
import sqlite3

here = os.path.dirname(os.path.abspath(__file__))
target = os.path.join(here, "logged-civil.mdb")
for path in (target, target + "-wal", target + "-shm"):
    if os.path.exists(path):
        os.remove(path)

# Written in a child process that then stops at once, as a program killed there would: nothing is
# closed or checkpointed after the commit, so the rows stay in the log.
pid = os.fork()
if pid == 0:
    db = sqlite3.connect(target, isolation_level=None)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("PRAGMA wal_autocheckpoint=0")
    db.execute("BEGIN")
    db.execute("CREATE TABLE BirthCert (Uniquekey INTEGER, Forename TEXT(50), Surname TEXT(50))")
    db.executemany("INSERT INTO BirthCert VALUES (?, ?, ?)", [(600001, "John", "O'Brien"), (600002, "Ann", "Smith")])
    db.execute("COMMIT")
    os._exit(0)
os.waitpid(pid, 0)
