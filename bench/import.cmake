# The import window's Import Now on a generated census CSV and VRI file, beside raw SQLite
# (bench/RawSqliteTwin.cpp) parsing the same CSV.
tallyhold_bench(import_bench SOURCES import_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                DEPS exchange records basemaker PkgConfig::SQLITE3)
