# The import window's Import Now on a generated census CSV and VRI file, beside raw SQLite
# (bench/RawSqliteTwin.cpp) parsing the same CSV; and the same import through the record window
# with the index check after it.
tallyhold_bench(import_bench SOURCES import_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                DEPS exchange records basemaker PkgConfig::SQLITE3 RUN_ENV TALLYHOLD_IMPORT_ROWS=1000)
