#!/usr/bin/env python3
"""Fails when a file of app/core includes one of the folders built on top of it: app/navigation,
app/components, app/format or the application root (app.h, startup_probe.h, ...). Core is what
those folders use; an include the other way makes a circle. Quoted includes are read as the
build resolves them: by their folder below app/ ("format/labels.h"), or by a bare name, which
the application's include path finds in any of its folders ("labels.h"). Q_MOC_INCLUDE counts
too: it includes the header into the code moc generates for the file.

`--self-test` checks the rule against a made-up tree of each kind of include instead."""
import re
import sys
import tempfile
from pathlib import Path

root = Path(__file__).resolve().parent.parent
above_core = ('navigation', 'components', 'format')
include = re.compile(r'^[ \t]*(#[ \t]*include|Q_MOC_INCLUDE\()[ \t]*"([^"]+)"', re.M)
# AppScope hands QML the router: its metaobject needs the router's type, so moc includes the
# router's header, which the scope's own header only names.
allowed = {('core/app_scope.h', 'navigation/app_router.h')}


def upward(app, name):
    """The folder above core that the include reaches ("app root" for the root), or None."""
    parts = Path(name).parts
    if len(parts) > 1:
        return parts[0] if parts[0] in above_core else None
    if (app / name).is_file():
        return 'app root'
    for folder in above_core:
        if (app / folder / name).is_file():
            return folder
    return None


def findings(app):
    found = []
    for path in sorted((app / 'core').iterdir()):
        if path.suffix not in ('.h', '.cpp'):
            continue
        text = path.read_text(encoding='utf-8')
        for match in include.finditer(text):
            kind, name = match.groups()
            folder = upward(app, name)
            if folder and not (kind.startswith('Q_') and (path.relative_to(app).as_posix(), name) in allowed):
                line = text.count('\n', 0, match.start()) + 1
                found.append(f'{path.relative_to(app.parent)}:{line}: includes "{name}" from {folder}')
    return found


def self_test():
    cases = [  # (the include in core, whether it is reported)
        ('navigation/app_router.h', True), ('components/dialog_host.h', True),
        ('format/labels.h', True), ('app.h', True), ('labels.h', True),
        ('core/viewer.h', False), ('clock.h', False), ('cache/cache_store_io.h', False),
        ('theme/theme.h', False), ('Q_MOC_INCLUDE("format/labels.h")', True)]
    failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        app = Path(scratch) / 'app'
        for folder in ('core', 'format'):
            (app / folder).mkdir(parents=True)
        (app / 'app.h').write_text('')
        (app / 'format' / 'labels.h').write_text('')
        for name, reported in cases:
            line = name if name.startswith('Q_') else f'#include "{name}"'
            (app / 'core' / 'viewer.cpp').write_text(f'#include "core/viewer.h"\n{line}\n')
            if bool(findings(app)) != reported:
                print(f'self-test: {name} {"not " if reported else ""}reported', file=sys.stderr)
                failed += 1
    if failed:
        return 1
    print(f'check-core-includes: {len(cases)} cases as expected')
    return 0


def main():
    if sys.argv[1:] == ['--self-test']:
        return self_test()
    found = findings(root / 'app')
    for line in found:
        print(line, file=sys.stderr)
    if found:
        print('check-core-includes: app/core must not include navigation, components, format '
              'or the app root', file=sys.stderr)
        return 1
    print('check-core-includes: app/core includes nothing above it')
    return 0


if __name__ == '__main__':
    sys.exit(main())
