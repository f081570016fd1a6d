#!/usr/bin/env bash
# Set-up, build, and start the program with its arguments: ./run.sh [file.lmp]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
(
    cd "$here"
    bash scripts/setup.sh
    cmake -S . -B build/dev -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/dev -j "$(nproc)"
)
program="$here/build/dev/bin/ondalis"
if [ ! -x "$program" ]; then
    echo "The program is not built yet: only its libraries and tests exist so far." >&2
    exit 1
fi
exec "$program" "$@"
