#!/usr/bin/env bash
# Fuzzes the readers with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   scripts/fuzz.sh TARGET SECONDS     one target for SECONDS seconds
#   scripts/fuzz.sh all SECONDS        every target, at most FUZZ_JOBS (default 4) at once
#   scripts/fuzz.sh list               the targets
#   scripts/fuzz.sh valgrind TARGET    the inputs a run kept, replayed under valgrind by the
#                                      normal build (for faults inside the libraries, which
#                                      the sanitizers do not see)
#
# Installs what is missing, builds into build-fuzz/ (clang, -DFUZZ=ON) and runs each target
# on its corpus (fuzz/corpus/TARGET, read only). What a run finds is kept in
# build-fuzz/runs/TARGET/: corpus/ the new inputs, crashes/ the inputs that crashed, hung or
# ran out of memory, log.txt the fuzzer's output. A summary of runs, crashes, hangs and
# out-of-memory ends per target is printed at the end; the exit code is 1 when any target
# found something.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

targets=(truetype_pdf truetype_patch_pdf list_reader settings_reader settings_load template_merge template_raster
  cifron_settings cifron_template imprinta_print settings_round_trip layer_merge)
jobs=${FUZZ_JOBS:-4}
build=$root/build-fuzz

usage() {
  sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
}

is_target() {
  local t
  for t in "${targets[@]}"; do [[ "$t" == "$1" ]] && return 0; done
  return 1
}

# Targets that draw through Tk need a display.
needs_display() { [[ "$1" == settings_load ]]; }

# Inputs as large as fonts are needed by the font target only.
max_len() { if [[ "$1" == truetype_pdf ]]; then echo 262144; else echo 65536; fi; }

build_fuzz() {
  scripts/install-deps.sh fuzz
  if [[ ! -f "$build/build.ninja" ]]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DFUZZ=ON -DBUILD_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
  fi
  cmake --build "$build" --parallel "$(nproc)" --target "$@"
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

run_one() {
  local target=$1 seconds=$2
  local out=$build/runs/$target
  mkdir -p "$out/corpus" "$out/crashes"
  local command=("$build/fuzz/fuzz_$target" "$out/corpus" "$root/fuzz/corpus/$target"
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=3072 -max_len="$(max_len "$target")"
    -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
    -artifact_prefix="$out/crashes/" -print_final_stats=1)
  if needs_display "$target"; then
    command=(xvfb-run -a -s "-screen 0 1920x1080x24" "${command[@]}")
  fi
  (cd "$out" && "${command[@]}") >"$out/log.txt" 2>&1 || true
}

# runs, crashes, hangs, ooms of a finished run, from the fuzzer's last status line.
summary_line() {
  local target=$1 log=$build/runs/$1/log.txt
  local status
  status=$(grep -E '^#[0-9]+: cov:' "$log" | tail -1 || true)
  local runs=${status%%:*}
  runs=${runs#\#}
  local triple
  triple=$(sed -nE 's/.*oom\/timeout\/crash: ([0-9]+)\/([0-9]+)\/([0-9]+).*/\1 \2 \3/p' <<<"$status")
  local oom=0 timeout=0 crash=0
  [[ -n "$triple" ]] && read -r oom timeout crash <<<"$triple"
  local kept
  kept=$(find "$build/runs/$target/crashes" -type f | wc -l)
  local seconds
  seconds=$(sed -nE 's/.*time: ([0-9]+)s.*/\1/p' <<<"$status")
  printf '%-18s runs %10s  crashes %3s  hangs %3s  oom %3s  time %5ss  inputs kept in crashes/: %s\n' \
    "$target" "${runs:-0}" "$crash" "$timeout" "$oom" "${seconds:-0}" "$kept"
  [[ "$crash" == 0 && "$timeout" == 0 && "$oom" == 0 && "$kept" == 0 ]]
}

[[ $# -ge 1 ]] || usage
case "$1" in
  list)
    printf '%s\n' "${targets[@]}"
    ;;
  valgrind)
    [[ $# -eq 2 ]] && is_target "$2" || usage
    scripts/install-deps.sh fuzz
    scripts/build.sh
    inputs=("$root/fuzz/corpus/$2")
    [[ -d "$build/runs/$2/corpus" ]] && inputs+=("$build/runs/$2/corpus")
    runner=()
    needs_display "$2" && runner=(xvfb-run -a -s "-screen 0 1920x1080x24")
    "${runner[@]}" valgrind -q --error-exitcode=99 "build/fuzz/replay_$2" "${inputs[@]}" 2>&1 |
      grep -v '^replay ' || true
    exit "${PIPESTATUS[0]}"
    ;;
  *)
    [[ $# -eq 2 && "$2" =~ ^[0-9]+$ ]] || usage
    if [[ "$1" == all ]]; then
      chosen=("${targets[@]}")
    else
      is_target "$1" || { echo "unknown target: $1 (scripts/fuzz.sh list)" >&2; exit 2; }
      chosen=("$1")
    fi
    build_fuzz "${chosen[@]/#/fuzz_}"
    running=0
    for target in "${chosen[@]}"; do
      if ((running >= jobs)); then
        wait -n || true
        running=$((running - 1))
      fi
      echo "fuzzing $target for $2 s"
      run_one "$target" "$2" &
      running=$((running + 1))
    done
    wait
    clean=0
    for target in "${chosen[@]}"; do summary_line "$target" || clean=1; done
    exit "$clean"
    ;;
esac
