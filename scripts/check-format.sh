#!/usr/bin/env bash
# Checks, without changing anything, that the C++ sources follow the committed .clang-format:
# every file of toolkit/, imprinta/, cifron/, tests/, bench/, fuzz/ and tools/ that
# clang-format would change is named, with its first differences, and the exit code is 1.
#
#   scripts/check-format.sh            the check
#   scripts/check-format.sh --list     only the names of the files that differ
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh format

mapfile -t files < <(git ls-files -- toolkit imprinta cifron tests bench fuzz tools | grep -E '\.(cpp|hpp|h)$')
differ=()
for file in "${files[@]}"; do
  if ! clang-format --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
    differ+=("$file")
  fi
done
if [[ "${1:-}" == "--list" ]]; then
  printf '%s\n' "${differ[@]}"
else
  for file in "${differ[@]}"; do
    clang-format --style=file --dry-run -Werror "$file" 2>&1 | head -6
  done
fi
echo "format check: ${#differ[@]} of ${#files[@]} files differ from .clang-format" >&2
((${#differ[@]} == 0))
