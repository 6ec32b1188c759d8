# The database layer beside raw SQLite doing the same work, on a generated master index of 1,000,000
# rows. The raw twin's code lives with the layer (the only place that includes sqlite3.h).
tallyhold_bench(dao_bench SOURCES dao_bench.cpp ${CMAKE_SOURCE_DIR}/platform/dao/RawSqliteTwin.cpp
                DEPS dao PkgConfig::SQLITE3)
