#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the core tests without a
# display, then the GUI tests under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
env -u DISPLAY ctest -L core --output-on-failure --parallel "$(nproc)" --timeout 300
xvfb-run -a -s "-screen 0 1920x1080x24" ctest -L gui --output-on-failure --parallel "$(nproc)" --timeout 300
