# Other programs' files through the engine (delimited text read and written), beside twins that split
# the file plainly or write it from a plain SQLite read.
tallyhold_bench(foreign_bench SOURCES foreign_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp DEPS dao PkgConfig::SQLITE3)
