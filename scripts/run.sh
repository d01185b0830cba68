#!/usr/bin/env bash
# Installs what is missing, builds, and starts a program from build/app/:
#   scripts/run.sh            starts Imprinta
#   scripts/run.sh cifron     starts Cifron
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-imprinta}
scripts/install-deps.sh
scripts/build.sh
cd build/app
exec "./$program"
