# Paradox tables read through the engine, beside pxlib's own loop doing the same work.
tallyhold_bench(foreign_paradox_bench SOURCES foreign_paradox_bench.cpp DEPS dao PkgConfig::PXLIB)
