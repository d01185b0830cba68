#!/usr/bin/env bash
# Installs what is missing, builds the program, and starts it from build/app/:
#   scripts/run.sh            starts Imprinta
#   scripts/run.sh cifron     starts Cifron
# Only the two programs are built here; the tests and benchmarks are built by the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-imprinta}
case "$program" in
  imprinta | cifron) ;;
  *)
    echo "scripts/run.sh: unknown program '$program' (imprinta or cifron)" >&2
    exit 2
    ;;
esac
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# The other program too, so that each icon can start its sibling.
cmake --build build --parallel "$(nproc)" --target imprinta cifron
cd build/app
exec "./$program"
