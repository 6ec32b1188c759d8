# The export window's own path (its target as values, SELECT ... INTO; the FreeBMD writer) on 100,000
# generated index rows, beside twins that read with raw SQLite and write with the same libraries.
tallyhold_require_shapelib()
tallyhold_bench(export_bench SOURCES export_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp ${CMAKE_SOURCE_DIR}/bench/RawShapelibTwin.cpp
                DEPS exchange dao PkgConfig::SQLITE3 PkgConfig::SHAPELIB PkgConfig::XLSXWRITER)
