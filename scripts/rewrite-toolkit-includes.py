#!/usr/bin/env python3
"""Rewrites program and test sources for the toolkit's moved names, mechanically.

- tk::UserError is toolkit::UserError (toolkit/errors.hpp); a file that included
  toolkit/tk/tk.hpp only for that type includes toolkit/errors.hpp instead.

Run it from the repository root over the folders to rewrite (default: the whole tree's
sources); it changes nothing twice, so running it again after a merge is safe.
"""
import pathlib
import re
import sys

ROOTS = sys.argv[1:] or ["toolkit", "imprinta", "cifron", "tests", "fuzz", "bench", "tools"]
TK_INCLUDE = '#include "toolkit/tk/tk.hpp"'
ERRORS_INCLUDE = '#include "toolkit/errors.hpp"'


def rewrite(text: str) -> str:
    text = re.sub(r"\btk::UserError\b", "toolkit::UserError", text)
    if TK_INCLUDE in text and not re.search(r"\btk::", text):
        text = text.replace(TK_INCLUDE, ERRORS_INCLUDE if ERRORS_INCLUDE not in text else "")
    return text


def main() -> None:
    for root in ROOTS:
        for path in sorted(pathlib.Path(root).rglob("*")):
            if path.suffix not in {".cpp", ".hpp"} or "build" in path.parts or path.parts[:2] == ("toolkit", "tk"):
                continue
            old = path.read_text(encoding="utf-8")
            new = rewrite(old)
            if new != old:
                path.write_text(new, encoding="utf-8")
                print(path)


if __name__ == "__main__":
    main()
