# SELECT ... INTO a spreadsheet (.xlsx through libxlsxwriter) on a generated table of 100,000 rows,
# beside a twin that reads the rows with raw SQLite and writes them with libxlsxwriter directly.
tallyhold_bench(excel_bench SOURCES excel_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                DEPS dao PkgConfig::SQLITE3 PkgConfig::XLSXWRITER)
