# The bound grid on a generated table of 1,000,000 rows, beside the same reads made straight on the
# recordset. The rows are written with the raw-SQLite twin (bench/RawSqliteTwin.cpp).
tallyhold_bench(grid_bench SOURCES grid_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                DEPS grid dao PkgConfig::SQLITE3)
tallyhold_stock_twin(grid_bench)
