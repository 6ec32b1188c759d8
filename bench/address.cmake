# The address book's window on 10,000 correspondents with 200,000 activities, beside bare data
# controls doing the same reads and a raw SQLite UPDATE.
tallyhold_bench(address_bench SOURCES address_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                DEPS records basemaker datactl dao PkgConfig::SQLITE3)
