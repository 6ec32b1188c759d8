# The report designer printing a design of the master index to PDF beside the report component
# printing the same rows as a listing, and opening on a master index of 1,000,000 entries beside
# the bare data control.
tallyhold_bench(report_designer_bench SOURCES report_designer_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                DEPS printing core records basemaker grid dao report PkgConfig::SQLITE3)
tallyhold_stock_twin(report_designer_bench)
