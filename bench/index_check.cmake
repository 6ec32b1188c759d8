# The general record window's index check over a generated census table, beside its raw SQLite twin.
tallyhold_bench(index_check_bench SOURCES index_check_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                DEPS records basemaker grid dao PkgConfig::SQLITE3
                RUN --benchmark_filter=/2000/)
