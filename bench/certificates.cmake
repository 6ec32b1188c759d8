# The certificate window BCertUK on a generated table of birth certificates, its Select and Sort
# beside a bare data control given the same record sources.
tallyhold_bench(certificate_bench SOURCES certificate_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                DEPS records basemaker grid dao PkgConfig::SQLITE3)
tallyhold_stock_twin(certificate_bench)
