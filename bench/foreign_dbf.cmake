# dBase tables read and written through the engine, beside shapelib doing the same work directly.
tallyhold_require_shapelib()
tallyhold_bench(foreign_dbf_bench SOURCES foreign_dbf_bench.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp
                ${CMAKE_SOURCE_DIR}/bench/RawShapelibTwin.cpp
                DEPS dao PkgConfig::SQLITE3 PkgConfig::SHAPELIB)
