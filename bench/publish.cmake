# The published-index viewer on a generated published index of 1,000,000 entries, beside raw SQLite
# doing the same work (bench/RawSqliteTwin.cpp).
tallyhold_bench(publish_bench SOURCES publish_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                DEPS publish basemaker PkgConfig::SQLITE3)
tallyhold_stock_twin(publish_bench)
