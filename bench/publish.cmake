# The published-index viewer on a generated published index of 1,000,000 entries, beside raw SQLite
# doing the same work (its code lives with the database layer, the only place that includes sqlite3.h).
tallyhold_bench(publish_bench SOURCES publish_bench.cpp ${CMAKE_SOURCE_DIR}/platform/dao/RawSqliteTwin.cpp
                DEPS publish basemaker PkgConfig::SQLITE3)
