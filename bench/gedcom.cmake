# The GEDCOM import and export windows on a generated file, beside the peer program's command line.
tallyhold_bench(gedcom_bench SOURCES gedcom_bench.cpp DEPS exchange records basemaker)
