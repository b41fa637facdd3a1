#!/usr/bin/env python3
"""Fails when a QML margin, padding or spacing is written as a number that the theme's spacing
scale names (Theme.spacing), and names the lines; `--fix` writes the token instead.

Other numbers stay literal: a one-pixel border, a control's own size or an offset against
another value say something the scale does not. Only a whole value, or a branch of a
conditional (`wide ? 16 : 8`), is checked: arithmetic (`padding - 4`) is left as it is."""
import pathlib
import re
import sys

SCALE = {2: "hairline", 4: "tight", 6: "compact", 8: "small", 12: "medium", 16: "large",
         24: "wide", 32: "section"}
# `anchors.leftMargin: 8`, `Layout.topMargin: 8`, `padding: 8`, `property real padding: 8`.
LINE = re.compile(r"^(?P<lead>\s*(?:readonly\s+)?(?:property\s+\w+\s+)?)"
                  r"(?P<key>[\w.]*?(?:[mM]argins?|[pP]adding|[sS]pacing))\s*:\s*"
                  r"(?P<value>[^/{}]+?)\s*(?P<tail>(?://.*)?)$")
NUMBER = re.compile(r"^-?\d+(?:\.0+)?$")
# A number that is a whole branch of a conditional: `? 8 :` or `: 8` at the end or before `)`.
BRANCH = re.compile(r"(?<=\?\s)(-?\d+)(?=\s*:)|(?<=:\s)(-?\d+)(?=\s*(?:\)|$))")


def token(text):
    if NUMBER.match(text) and float(text) in SCALE:
        return "Theme.spacing." + SCALE[int(float(text))]
    return None


def rewrite(value):
    """The value with its scale numbers named, or None when it has none."""
    named = token(value)
    if named:
        return named
    new = BRANCH.sub(lambda m: token(m.group(0)) or m.group(0), value)
    return new if new != value else None


def main(argv):
    fix = "--fix" in argv
    root = pathlib.Path(__file__).resolve().parent.parent / "app"
    found = []
    for path in sorted(root.rglob("*.qml")):
        lines = path.read_text().split("\n")
        changed = False
        for i, line in enumerate(lines):
            m = LINE.match(line)
            if not m:
                continue
            new = rewrite(m["value"])
            if new is None:
                continue
            found.append(f"{path.relative_to(root.parent)}:{i + 1}: {line.strip()}")
            tail = (" " + m["tail"]) if m["tail"] else ""
            lines[i] = f'{m["lead"]}{m["key"]}: {new}{tail}'
            changed = True
        if fix and changed:
            # The token is the module's Theme: a file that did not use it yet imports it.
            if "import Tandrel" not in lines:
                last = max(i for i, line in enumerate(lines) if line.startswith("import "))
                lines.insert(last + 1, "import Tandrel")
            path.write_text("\n".join(lines))
    if found and not fix:
        print(f"check-qml-spacing: {len(found)} margin(s), padding(s) or spacing(s) written as "
              "a number the spacing scale names; use Theme.spacing (or run with --fix):",
              file=sys.stderr)
        print("\n".join("  " + f for f in found), file=sys.stderr)
        return 1
    print(f"check-qml-spacing: {len(found)} value(s) named" if fix
          else "check-qml-spacing: margins, paddings and spacings use the theme's scale")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
