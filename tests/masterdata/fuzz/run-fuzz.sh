#!/usr/bin/env bash
# Builds the dBASE import fuzzer with clang (libFuzzer and AddressSanitizer) from the import's
# sources and runs it briefly over the sample table.
#   run-fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
set -euo pipefail
src=$1
work=$2
seconds=${3:-20}
mkdir -p "$work/corpus"
# shellcheck disable=SC2046
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address -fPIC -DQT_NO_KEYWORDS -I"$src" \
    $(pkg-config --cflags Qt6Core) \
    "$src/tests/masterdata/fuzz/AdresaciFuzzer.cpp" "$src/masterdata/CustomerImport.cpp" \
    "$src/data/CodePages.cpp" \
    $(pkg-config --libs Qt6Core) -lshp -o "$work/adresaci-fuzzer"
cp "$src/tests/masterdata/data/adresaci.dbf" "$work/corpus/"
ASAN_OPTIONS=detect_leaks=0 "$work/adresaci-fuzzer" -max_total_time="$seconds" -max_len=8192 \
    -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "$work/corpus"
