#!/usr/bin/env bash
# Configures and builds everything into build/ (the runnable folder is build/app/).
# WERROR=ON in the environment makes every compiler warning an error (CI builds so).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DWERROR="${WERROR:-OFF}" >/dev/null
cmake --build build --parallel "$(nproc)"
