# The migration aid copying a generated version-1 installation into a fresh set, master index
# included, beside raw SQLite doing the same copying and writing as many entries.
tallyhold_bench(migrate_bench SOURCES migrate_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                DEPS migrate basemaker PkgConfig::SQLITE3)
