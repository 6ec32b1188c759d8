# The zip component beside Info-ZIP zip and unzip on a generated 200 MB folder.
tallyhold_bench(zip_bench SOURCES zip_bench.cpp DEPS archive
                RUN --benchmark_filter=/1/)
