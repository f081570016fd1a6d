#!/usr/bin/env bash
# Set-up, build, and every test: the normal build, the sanitizer build, and a
# short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== build"
cmake -S . -B build/dev -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/dev -j "$jobs"
echo "== tests"
ctest --test-dir build/dev --output-on-failure -j "$jobs" --timeout 600

echo "== sanitizer build"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DONDALIS_SANITIZE=ON -DONDALIS_BUILD_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
echo "== sanitizer tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 900

if command -v clang++ >/dev/null 2>&1; then
    echo "== fuzz build"
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DONDALIS_BUILD_FUZZ=ON \
        -DONDALIS_BUILD_TESTS=OFF -DONDALIS_BUILD_BENCH=OFF -DONDALIS_BUILD_UI=OFF -DONDALIS_SANITIZE=ON >/dev/null
    cmake --build build/fuzz -j "$jobs"
    for target in build/fuzz/fuzzers/fuzz_*; do
        [ -x "$target" ] || continue
        name=$(basename "$target")
        corpus=fuzz/corpus/${name#fuzz_}
        work=$(mktemp -d)
        [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
        echo "== fuzz $name"
        "$target" -max_total_time="${ONDALIS_FUZZ_SECONDS:-10}" -rss_limit_mb=2048 -print_final_stats=0 "$work" \
            >"$work.log" 2>&1 || { tail -n 60 "$work.log"; exit 1; }
        tail -n 1 "$work.log"
        rm -rf "$work" "$work.log"
    done
else
    echo "== fuzz: clang not found, skipped"
fi
echo "== all tests passed"
