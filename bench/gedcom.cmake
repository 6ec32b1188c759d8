# The GEDCOM import and export windows on a generated file, beside the peer program's command line.
# CI's brief run leaves the peer out and makes a small file.
tallyhold_bench(gedcom_bench SOURCES gedcom_bench.cpp DEPS exchange records basemaker
                RUN --benchmark_filter=-Peer RUN_ENV TALLYHOLD_GEDCOM_PEOPLE=500)
