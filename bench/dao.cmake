# The database layer beside raw SQLite doing the same work, on a generated master index of 1,000,000
# rows, and beside its raw-SQLite twin (bench/RawSqliteTwin.cpp).
tallyhold_bench(dao_bench SOURCES dao_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                DEPS dao basemaker PkgConfig::SQLITE3)
