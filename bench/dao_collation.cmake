# The text order on accented names, beside raw SQLite (and SQLite's NOCASE) doing the same work.
tallyhold_bench(dao_collation_bench SOURCES dao_collation_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                DEPS dao PkgConfig::SQLITE3)
