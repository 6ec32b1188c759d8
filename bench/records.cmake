# The general record window on a generated census table, beside the bare data control and grid on
# the same table. The rows are written with the benchmarks' raw-SQLite twin.
tallyhold_bench(records_bench SOURCES records_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                DEPS records basemaker grid dao Qt6::Test PkgConfig::SQLITE3)
tallyhold_stock_twin(records_bench)
