# The bound grid on a generated table of 1,000,000 rows, beside the same reads made straight on the
# recordset. The rows are written with the database layer's raw-SQLite helper (its code lives with
# the layer, the only place that includes sqlite3.h).
tallyhold_bench(grid_bench SOURCES grid_bench.cpp ${CMAKE_SOURCE_DIR}/platform/dao/RawSqliteTwin.cpp
                DEPS grid dao PkgConfig::SQLITE3)
