# The certificate windows' index check over generated births, beside its raw SQLite twin.
tallyhold_bench(certificate_check_bench SOURCES certificate_check_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                DEPS records basemaker grid dao PkgConfig::SQLITE3
                RUN --benchmark_filter=/2000/)
