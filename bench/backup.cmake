# Backup and restore of a full data folder beside Info-ZIP zip -r -6 and unzip of the same folder.
tallyhold_bench(backup_bench SOURCES backup_bench.cpp DEPS core basemaker archive)
