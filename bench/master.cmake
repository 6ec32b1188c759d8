# The master index window on a generated master index of 1,000,000 entries, beside raw SQLite doing
# the same work (bench/RawSqliteTwin.cpp).
tallyhold_bench(master_bench SOURCES master_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                DEPS core records basemaker grid dao PkgConfig::SQLITE3)
