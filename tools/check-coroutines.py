#!/usr/bin/env python3
"""Fails on the awaits gcc 12 miscompiles (see docs/contributing.md, "The compiler caveat"):
an awaited expression that builds an object in braces (a lambda, which gcc 12 destroys twice,
or a braced list, which it does not compile), and an await inside an `if`, `while` or `switch`
condition, at any depth of parentheses, which crashes when the task resumes.

`--self-test` runs the cases of tools/check-coroutines-cases.txt instead: each line `flag: `
or `pass: ` and a line of code the check must or must not report."""
import re
import subprocess
import sys
from pathlib import Path

root = Path(__file__).resolve().parent.parent
# The reproducer of the faults holds them on purpose.
exempt = {'tools/gcc12-coroutine-caveat.cpp'}


def code_only(text):
    """The text with comments and string literals blanked, keeping line numbers."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                         re.S)
    return pattern.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)


def in_condition(text, at):
    """True when position `at` lies inside the parentheses of an if, while or switch,
    however deeply nested: walks back over balanced parentheses to each open one and reads
    the word before it, up to the start of the statement."""
    depth = 0
    i = at - 1
    while i >= 0:
        c = text[i]
        if c in ';{}' and depth == 0:
            return False
        if c == ')':
            depth += 1
        elif c == '(':
            if depth == 0:
                if re.search(r'\b(if|while|switch)\s*$', text[max(0, i - 20):i]):
                    return True
            else:
                depth -= 1
        i -= 1
    return False


def findings_in(text):
    """(line, message) for each await in the code text that gcc 12 miscompiles."""
    found = []
    for match in re.finditer(r'\bco_await\b', text):
        line = text.count('\n', 0, match.start()) + 1
        end = text.find(';', match.end())
        awaited = text[match.end():end if end >= 0 else len(text)]
        if '{' in awaited:
            found.append((line, 'the awaited expression builds an object in braces; '
                                'build it first and await a named task'))
        if in_condition(text, match.start()):
            found.append((line, 'an await inside a condition; await into a local first'))
    return found


def self_test():
    cases = (root / 'tools' / 'check-coroutines-cases.txt').read_text(encoding='utf-8')
    wrong = []
    count = 0
    for number, case in enumerate(cases.splitlines(), 1):
        kind, _, code = case.partition(': ')
        if kind not in ('flag', 'pass'):
            continue
        count += 1
        if bool(findings_in(code_only(code))) != (kind == 'flag'):
            wrong.append(f'check-coroutines-cases.txt:{number}: expected {kind}: {code}')
    for line in wrong:
        print(line, file=sys.stderr)
    if wrong or count == 0:
        sys.exit(1)
    print(f'check-coroutines: {count} self-test cases as expected')


def check_tree():
    files = subprocess.run(['git', 'ls-files', '--', '*.cpp', '*.h'], cwd=root, capture_output=True,
                           text=True, check=True).stdout.split()
    findings = []
    for name in files:
        if name in exempt:
            continue
        text = code_only((root / name).read_text(encoding='utf-8'))
        findings += [f'{name}:{line}: {message}' for line, message in findings_in(text)]
    for finding in findings:
        print(finding, file=sys.stderr)
    if findings:
        sys.exit(1)
    print(f'check-coroutines: {len(files)} files, no await gcc 12 miscompiles')


if __name__ == '__main__':
    self_test() if sys.argv[1:] == ['--self-test'] else check_tree()
