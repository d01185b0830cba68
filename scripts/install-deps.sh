#!/usr/bin/env bash
# Installs, with apt, the Debian 12 packages that the build, the programs and the tests
# need. Quick when everything is present: apt is called only for what is missing.
#   scripts/install-deps.sh          the build, the programs and the tests
#   scripts/install-deps.sh fuzz     also what the fuzz build needs (scripts/fuzz.sh)
#   scripts/install-deps.sh format   also clang-format (scripts/check-format.sh) and python3
#                                    (scripts/include-graph.sh), the checks of .ci/run
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config
  # GUI toolkit
  tcl8.6-dev tk8.6-dev
  # document services
  libcairo2-dev libfreetype-dev libfontconfig-dev libqpdf-dev libpoppler-cpp-dev libpoppler-glib-dev libpng-dev
  # update check, settings documents
  libcurl4-openssl-dev nlohmann-json3-dev
  # X11: keyboard layout and hot keys
  libx11-dev libxtst-dev
  # the programs' fonts (metric-compatible with Arial and Times New Roman)
  fonts-liberation
  # opening results and web pages
  xdg-utils
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-xkb-utils poppler-utils
)
if [[ "${1:-}" == "format" ]]; then
  packages+=(clang-format python3)
fi
if [[ "${1:-}" == "fuzz" ]]; then
  packages+=(
    # the fuzz build: clang with libFuzzer and the sanitizer runtimes, the symboliser of their
    # reports, and valgrind for the libraries that are not instrumented
    clang libclang-rt-14-dev llvm-14 valgrind
  )
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
