#!/usr/bin/env bash
# Prints the include graph of the program sources (toolkit/, imprinta/, cifron/) by folder, and
# flags every include from core code into window code or Tk.
#
#   scripts/include-graph.sh          the report; exit code 1 when a core file includes window code
#
# Window code: toolkit/tk/ and toolkit/ui/, a main_window/ folder, a program's state.hpp/state.cpp and main.cpp,
# every file whose name holds "window" or "handlers" (cifron/settings/window_handlers.hpp), the
# sources a program's CMakeLists.txt names in its set(<PROGRAM>_WINDOW_SOURCES …) list, and the
# headers that include a program's state.hpp.
# Everything else is core: it takes plain values and should build without Tk. The split is by
# name only (is_window below): a file of window code under another name shows as core.
#
# Sections: the folder graph (A -> B, number of #include lines), folder cycles, the folders that
# include toolkit/tk/ or a state.hpp themselves, the includes from core into window code (the
# flags), and the core files that reach Tk only through other core headers (first chain shown).
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "$@" <<'PY'
import os
import re
import sys
from collections import defaultdict, deque

ROOTS = ("toolkit", "imprinta", "cifron")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

files = []
for root in ROOTS:
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith((".cpp", ".hpp", ".h")):
                files.append(os.path.join(folder, name))
files.sort()
known = set(files)

includes = {}
for path in files:
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    includes[path] = [inc for inc in INCLUDE.findall(text) if inc in known]


# The window sources a program's CMakeLists.txt names one by one (imprinta/CMakeLists.txt).
listed_window = set()
for root in ROOTS:
    try:
        with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
            cmake = f.read()
    except OSError:
        continue
    for block in re.findall(r"set\(\w+_WINDOW_SOURCES\s+([^)]*)\)", cmake):
        listed_window.update(os.path.join(root, name) for name in block.split())


def is_tk(path):
    return path.startswith("toolkit/tk/")


# A program's window headers are also those that include its State, which no core source may
# reach (state.hpp stops the core's build).
listed_window.update(p for p in files if p.endswith(".hpp") and any(
    inc.endswith("/state.hpp") and inc.split("/")[0] == p.split("/")[0] for inc in includes[p]))


def is_toolkit_ui(path):
    return path.startswith("toolkit/ui/")


def is_window(path):
    name = os.path.basename(path)
    return (is_tk(path) or is_toolkit_ui(path) or "/main_window/" in path
            or name in ("state.hpp", "state.cpp", "main.cpp")
            or "window" in name or "handlers" in name or path in listed_window)


def is_state(path):
    return os.path.basename(path) == "state.hpp"


def folder(path):
    return os.path.dirname(path)


# Folder graph.
edges = defaultdict(int)
for path, incs in includes.items():
    for inc in incs:
        if folder(inc) != folder(path):
            edges[(folder(path), folder(inc))] += 1
print("== Folder graph (from -> to: #include lines)")
current = None
for (a, b), n in sorted(edges.items()):
    if a != current:
        print(a)
        current = a
    print(f"    -> {b}: {n}")

# Folder cycles: strongly connected groups of more than one folder.
graph = defaultdict(set)
for a, b in edges:
    graph[a].add(b)
nodes = sorted({a for a, _ in edges} | {b for _, b in edges})
index, low, on_stack, stack, groups = {}, {}, set(), [], []


def strong(v):
    index[v] = low[v] = len(index)
    stack.append(v)
    on_stack.add(v)
    for w in sorted(graph[v]):
        if w not in index:
            strong(w)
            low[v] = min(low[v], low[w])
        elif w in on_stack:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        group = []
        while True:
            w = stack.pop()
            on_stack.discard(w)
            group.append(w)
            if w == v:
                break
        if len(group) > 1:
            groups.append(sorted(group))


for v in nodes:
    if v not in index:
        strong(v)
print("\n== Folder cycles (folders that reach each other; below, the pairs that include each other)")
if not groups:
    print("none")
for group in sorted(groups):
    print("  " + " <-> ".join(group))
    for a in group:
        for b in group:
            if a < b and (a, b) in edges and (b, a) in edges:
                print(f"      {a} <-> {b}: {edges[(a, b)]} / {edges[(b, a)]}")

# Who includes Tk or a State.
print("\n== Folders that include toolkit/tk/ or a state.hpp themselves (files)")
tk_users, state_users = defaultdict(set), defaultdict(set)
for path, incs in includes.items():
    if is_tk(path):
        continue
    if any(is_tk(i) for i in incs):
        tk_users[folder(path)].add(path)
    if any(is_state(i) for i in incs) and not is_state(path):
        state_users[folder(path)].add(path)
for f in sorted(set(tk_users) | set(state_users)):
    print(f"  {f}: toolkit/tk/ {len(tk_users[f])}, state.hpp {len(state_users[f])}")

# Flags: core including window code or Tk directly.
flags = []
for path in files:
    if is_window(path):
        continue
    for inc in includes[path]:
        if is_window(inc):
            flags.append((path, inc))
print(f"\n== Core files including window code or Tk: {len(flags)}")
for path, inc in flags:
    kind = "Tk" if is_tk(inc) else "window"
    print(f"  FLAG {path} -> {inc} ({kind})")

# Core files that reach Tk through core headers only.
print("\n== Core files reaching toolkit/tk/ through other headers (first chain)")
reaching = 0
for path in files:
    if is_window(path) or any(is_tk(i) for i in includes[path]):
        continue
    seen, queue = {path: None}, deque([path])
    found = None
    while queue and not found:
        v = queue.popleft()
        for w in includes.get(v, []):
            if w in seen:
                continue
            seen[w] = v
            if is_tk(w):
                found = w
                break
            queue.append(w)
    if found:
        chain, v = [], found
        while v:
            chain.append(v)
            v = seen[v]
        reaching += 1
        print("  " + " -> ".join(reversed(chain)))
print(f"  {reaching} files")

sys.exit(1 if flags else 0)
PY
