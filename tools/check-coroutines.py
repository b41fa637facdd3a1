#!/usr/bin/env python3
"""Fails on the awaits gcc 12 miscompiles (see docs/contributing.md, "The compiler caveat"):
an awaited expression that builds an object in braces (a braced temporary or a lambda), which
gcc 12 destroys twice, and an await inside an `if` or `while` condition."""
import re
import subprocess
import sys
from pathlib import Path

root = Path(__file__).resolve().parent.parent
files = subprocess.run(['git', 'ls-files', '--', '*.cpp', '*.h'], cwd=root, capture_output=True,
                       text=True, check=True).stdout.split()


def code_only(text):
    """The text with comments and string literals blanked, keeping line numbers."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                         re.S)
    return pattern.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)


findings = []
for name in files:
    text = code_only((root / name).read_text(encoding='utf-8'))
    for match in re.finditer(r'\bco_await\b', text):
        line = text.count('\n', 0, match.start()) + 1
        end = text.find(';', match.end())
        awaited = text[match.end():end if end >= 0 else len(text)]
        if '{' in awaited:
            findings.append(f'{name}:{line}: the awaited expression builds an object in braces; '
                            'build it first and await a named task')
        start = text.rfind('\n', 0, match.start())
        head = text[max(0, start - 200):match.start()]
        if re.search(r'\b(if|while)\s*\((?:[^;{}()]|\([^;{}()]*\))*$', head):
            findings.append(f'{name}:{line}: an await inside a condition; await into a local first')
for finding in findings:
    print(finding, file=sys.stderr)
if findings:
    sys.exit(1)
print(f'check-coroutines: {len(files)} files, no await gcc 12 miscompiles')
