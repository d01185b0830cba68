#!/usr/bin/env python3
"""Rewrites program and test sources for the toolkit's moved names, mechanically.

- tk::UserError is toolkit::UserError (toolkit/base/errors.hpp); a file that included
  toolkit/tk/tk.hpp only for that type includes toolkit/base/errors.hpp instead.
- toolkit/toolkit.hpp is gone: a file that included it includes the area headers that declare
  the names it uses (read from the headers themselves), and toolkit/tk/ when it uses tk::.
- The toolkit's window headers moved into toolkit/ui/ (MOVED below).
- Shared no longer holds the program's name but its layout: `shared.program = toolkit::Program::X;`
  becomes `shared.layout = toolkit_layout();` from X/main_window/toolkit_layout.hpp.

Run it from the repository root over the folders to rewrite (default: the whole tree's
sources); it changes nothing twice, so running it again after a merge is safe.
"""
import pathlib
import re
import sys

ROOTS = sys.argv[1:] or ["toolkit", "imprinta", "cifron", "tests", "fuzz", "bench", "tools"]
TK_INCLUDE = '#include "toolkit/tk/tk.hpp"'
ERRORS_INCLUDE = '#include "toolkit/base/errors.hpp"'
UMBRELLA = '#include "toolkit/toolkit.hpp"'
MOVED = {
    "toolkit/hotkey_bridge.hpp": "toolkit/ui/hotkey_bridge.hpp",
    "toolkit/busy_dialogs.hpp": "toolkit/ui/busy_dialogs.hpp",
    "toolkit/start_up.hpp": "toolkit/ui/start_up.hpp",
    "toolkit/platform/keyboard.hpp": "toolkit/ui/keyboard.hpp",
    "toolkit/platform/hotkeys.hpp": "toolkit/ui/hotkeys.hpp",
}
# The headers toolkit.hpp was split into; the first that declares a name is taken for it.
AREA_HEADERS = [
    "toolkit/web.hpp", "toolkit/fonts.hpp", "toolkit/input_rules.hpp", "toolkit/ui/shared.hpp",
    "toolkit/ui/tk_setup.hpp", "toolkit/ui/scroll_host.hpp", "toolkit/ui/loading_and_hints.hpp",
    "toolkit/ui/widget_helpers.hpp", "toolkit/ui/entry_checks.hpp", "toolkit/ui/icons.hpp",
    "toolkit/ui/program_switch.hpp", "toolkit/ui/single_copy.hpp", "toolkit/ui/font_catalogue.hpp",
    "toolkit/ui/update_check.hpp",
]
DECLARED = re.compile(r"^(?:struct|class|enum class|using)\s+(\w+)|^[\w:<>,\s&*]+?\b(\w+)\(", re.M)


def declared_names():
    names = {}
    for header in AREA_HEADERS:
        text = pathlib.Path(header).read_text(encoding="utf-8")
        text = re.sub(r"//[^\n]*", "", text)
        for match in DECLARED.finditer(text):
            name = match.group(1) or match.group(2)
            if name and name not in ("operator", "clear", "take", "void"):
                names.setdefault(name, header)
    return names


NAMES = declared_names() if pathlib.Path(AREA_HEADERS[0]).exists() else {}


def area_includes(text: str, inside_toolkit: bool) -> list:
    used = set(re.findall(r"\btoolkit::(\w+)", text))
    if inside_toolkit:
        used |= set(re.findall(r"\b(\w+)\b", text))
    headers = {NAMES[name] for name in used if name in NAMES}
    if re.search(r"\b(state\.)?shared\b|\bShared\b", text) and not headers:
        headers.add("toolkit/ui/shared.hpp")
    if re.search(r"\btk::(Dialogs|TkDialogs|ScriptedDialogs|FileDialogRequest|FileType)\b", text):
        headers.add("toolkit/tk/dialogs.hpp")
    if re.search(r"\btk::", text) and not headers & set(AREA_HEADERS[3:]):
        headers.add("toolkit/tk/tk.hpp")
    return sorted(headers)


def rewrite(text: str, path: pathlib.Path) -> str:
    for old, new in MOVED.items():
        text = text.replace('#include "%s"' % old, '#include "%s"' % new)
    if UMBRELLA in text:
        body = text.replace(UMBRELLA, "")
        wanted = [h for h in area_includes(body, path.parts[0] == "toolkit") if '#include "%s"' % h not in body]
        text = text.replace(UMBRELLA, "\n".join('#include "%s"' % h for h in wanted))
    text = re.sub(r"\btk::UserError\b", "toolkit::UserError", text)
    program = re.search(r"shared\.program = toolkit::Program::(imprinta|cifron);", text)
    if program:
        text = text.replace(program.group(0), "shared.layout = toolkit_layout();")
        layout = '#include "%s/main_window/toolkit_layout.hpp"' % program.group(1)
        first = re.search(r'^#include "[^"]+"\n', text, re.M)
        if layout not in text and first:
            text = text[: first.end()] + layout + "\n" + text[first.end():]
    if TK_INCLUDE in text and not re.search(r"\btk::", text):
        text = text.replace(TK_INCLUDE, ERRORS_INCLUDE if ERRORS_INCLUDE not in text else "")
    return text


def main() -> None:
    for root in ROOTS:
        for path in sorted(pathlib.Path(root).rglob("*")):
            if path.suffix not in {".cpp", ".hpp"} or "build" in path.parts or path.parts[:2] == ("toolkit", "tk"):
                continue
            old = path.read_text(encoding="utf-8")
            new = rewrite(old, path)
            if new != old:
                path.write_text(new, encoding="utf-8")
                print(path)


if __name__ == "__main__":
    main()
