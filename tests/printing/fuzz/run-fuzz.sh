#!/usr/bin/env bash
# Builds the template fuzzer with clang (libFuzzer and AddressSanitizer) from the engine's sources
# and runs it briefly over the seed templates.
#   run-fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
set -euo pipefail
src=$1
work=$2
seconds=${3:-20}
mkdir -p "$work/moc" "$work/corpus"
moc=/usr/lib/qt6/libexec/moc
for header in data/Dataset.h data/MemoryDataset.h; do
    "$moc" "$src/$header" -o "$work/moc/moc_$(basename "$header" .h).cpp"
done
sources=(
    "$src/tests/printing/fuzz/TemplateFuzzer.cpp"
    "$src"/data/CodePages.cpp "$src"/data/Dataset.cpp "$src"/data/Field.cpp "$src"/data/Formats.cpp "$src"/data/MemoryDataset.cpp
    "$src"/ui/Interaction.cpp
    "$src"/printing/{ColumnSums,Druk,DrukTabela,PolishLetters,Sections,TableRender,TemplateSyntax,TextOutput,Zmienne}.cpp
    "$work"/moc/moc_Dataset.cpp "$work"/moc/moc_MemoryDataset.cpp
)
# shellcheck disable=SC2046
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address -fPIC -DQT_NO_KEYWORDS -I"$src" -I"$src/data" \
    $(pkg-config --cflags Qt6Widgets) "${sources[@]}" $(pkg-config --libs Qt6Widgets) \
    -o "$work/template-fuzzer"
cp "$src"/tests/printing/fuzz/corpus/* "$work/corpus/"
ASAN_OPTIONS=detect_leaks=0 "$work/template-fuzzer" -max_total_time="$seconds" -max_len=4096 \
    -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "$work/corpus"
