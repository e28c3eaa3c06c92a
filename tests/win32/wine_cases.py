#!/usr/bin/env python3
"""Runs the Wine cases of cases.txt against a Windows build of the program.

wine_cases.py [--build DIR] [--wine LOADER] [--prefix DIR] [--work DIR]
              [--artifacts DIR] [--counts FILE] [--list] [--tag TAG]... [NAME...]

  --build DIR      the Windows build folder: Orvindalmquessa.exe, UNZIP32.DLL
                   and 7-zip32.dll, with test-tools/driver.exe and
                   test-tools/fake-7zip/7-zip32.dll (its CMake build makes
                   them all); default $ORV_WINE_BUILD
  --wine LOADER    Wine's loader for that build; default $WINELOADER, else wine
  --prefix DIR     a ready Wine prefix with the ANSI code page 932 (as
                   wine-session.sh makes it); default $WINEPREFIX
  --work DIR       reports and logs (wine.log); default BUILD/wine-tests
  --artifacts DIR  screenshots; default BUILD/artifacts
  --counts FILE    writes "PASSED FAILED" there at the end, instead of the
                   closing line
  --list           prints the selected cases with their tags, runs nothing
  --tag TAG, NAME  select the cases with that tag or name (any of them);
                   none selects every case

Runs Wine in the ja_JP.UTF-8 locale, which must be installed, or found
through $LOCPATH or in BUILD/locale (where wine-session.sh makes it). Needs python3, a display in
$DISPLAY on which Wine runs (Wine starts the prefix's server when none
runs), ImageMagick's `import` for the cases with pictures, `ps`, and Linux
(inotify) for the cases that watch folders.
Nothing else is built: decks are made here. Each case runs in its own folder
C:\\orv\\NAME of the prefix. Prints PASS or FAIL per case, then
"N passed, M failed"; the status is 1 when anything failed.
"""
import argparse
import difflib
import fnmatch
import os
import shlex
import shutil
import signal
import subprocess
import sys
import time
import zipfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from compare_cp932 import compare  # noqa: E402
from deep_folder import folder_for  # noqa: E402
from make_deck import write_deck  # noqa: E402

ROOT = HERE.parent.parent
PROGRAM = 'Orvindalmquessa.exe'
# How long the driver lets one run take before it ends it: a guard against
# a hung program only, generous for a shared machine (unpacking and removing
# thousands of parts under Wine takes tens of seconds; many minutes in an
# emulated PC, which sets ORV_WINE_HANG_GUARD).
HANG_GUARD = int(os.environ.get('ORV_WINE_HANG_GUARD', 240))


class Harness:
    def __init__(self, options):
        self.build = Path(options.build).resolve()
        self.wine = options.wine
        self.prefix = Path(options.prefix).resolve()
        self.work = Path(options.work or self.build / 'wine-tests')
        self.artifacts = Path(options.artifacts or self.build / 'artifacts')
        self.work.mkdir(parents=True, exist_ok=True)
        self.artifacts.mkdir(parents=True, exist_ok=True)
        self.log = open(self.work / 'wine.log', 'ab')
        self.driver = self.build / 'test-tools' / 'driver.exe'
        self.fake_sevenzip = self.build / 'test-tools' / 'fake-7zip' / '7-zip32.dll'
        # Wine takes the Windows locale, and so the ANSI code page, from these.
        self.env = dict(os.environ, WINEPREFIX=str(self.prefix), WINELOADER=self.wine,
                        LANG='ja_JP.UTF-8', LC_ALL='ja_JP.UTF-8')
        self.env.setdefault('WINEDEBUG', '-all')
        self.env.setdefault('WINEDLLOVERRIDES', 'mscoree,mshtml=')
        drive_c = self.prefix / 'drive_c'
        self.orv = drive_c / 'orv'
        # What the program calls its system folder: a 32-bit program in a
        # 64-bit prefix is shown syswow64 there, as on 64-bit Windows.
        wow = drive_c / 'windows' / 'syswow64'
        self.system_folder = (wow if pe_machine(self.build / PROGRAM) == 0x14c and wow.is_dir()
                              else drive_c / 'windows' / 'system32')
        self.pause_file = self.orv / 'pause.txt'
        self.passed = 0
        self.failed = 0

    def locale_missing(self):
        """Whether the Japanese locale cannot be had, even from the private
        copy wine-session.sh makes in BUILD/locale."""
        private = self.build / 'locale'
        if 'LOCPATH' not in self.env and (private / 'ja_JP.UTF-8').is_dir():
            self.env['LOCPATH'] = str(private)
        charmap = subprocess.run(['locale', 'charmap'], env=self.env, capture_output=True)
        return charmap.stdout.strip() != b'UTF-8'

    def missing(self):
        needed = [self.build / PROGRAM, self.build / 'UNZIP32.DLL', self.build / '7-zip32.dll',
                  self.driver, self.fake_sevenzip, self.system_folder]
        return [str(p) for p in needed if not p.exists()]

    def result(self, name, ok, note=''):
        if ok:
            print(f'PASS {name}{f" ({note})" if note else ""}', flush=True)
            self.passed += 1
        else:
            print(f'FAIL {name}: {note or "see above"}', flush=True)
            self.failed += 1

    def run_driver(self, report, answers, args, cwd, pause=None, exe=PROGRAM, env=None):
        """Starts the driver on the program in the case's app folder (Windows
        paths); it answers the boxes in turn from ANSWERS (comma-separated)
        and writes its report to REPORT. With PAUSE (a Windows path), it
        stops at each box (and at the open window) until that file is gone.
        Returns the running process."""
        command = [self.wine, str(self.driver), '--answers', answers,
                   '--timeout', str(HANG_GUARD)]
        if pause:
            command += ['--pause-file', pause]
        command += ['--', exe, *args]
        with open(report, 'wb') as out:
            return subprocess.Popen(command, cwd=cwd, stdout=out, stderr=self.log,
                                    env=dict(self.env, **(env or {})))


def pe_machine(path):
    """The machine field of a PE file (0x14c for 32-bit x86), or None."""
    try:
        data = Path(path).read_bytes()[:4096]
        at = int.from_bytes(data[0x3c:0x40], 'little')
        return int.from_bytes(data[at + 4:at + 6], 'little')
    except (OSError, ValueError):
        return None


def wait(process):
    try:
        process.wait(timeout=HANG_GUARD + 60)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Case:
    """One case in its fresh folder C:\\orv\\FOLDER: the program in app\\, an
    empty decks\\. Paths are Unix ones unless named win_."""

    def __init__(self, harness, name, folder, shots):
        self.h = harness
        self.name = name
        self.folder = folder
        self.shots = shots
        self.root = harness.orv / folder
        self.app = self.root / 'app'
        self.decks = self.root / 'decks'
        self.win = 'C:\\orv\\' + folder
        self.win_app = self.win + '\\app'  # how the driver names the program's folder
        self.out = harness.work / f'{folder}.out'
        self.expected = HERE / 'expected' / name
        self.outputs = self.decks  # where the expected notes files are looked for
        self.vars = {'case': self.win}
        self.ok = True
        self.note = ''
        shutil.rmtree(self.root, ignore_errors=True)
        self.app.mkdir(parents=True)
        self.decks.mkdir()
        shutil.copy(harness.build / PROGRAM, self.app)
        for shot in shots:
            (harness.artifacts / f'{shot}.png').unlink(missing_ok=True)

    def flag(self, message):
        print(f'    {message}', flush=True)
        self.ok = False

    def short(self, path):
        path = str(path)
        prefix = str(self.root) + '/'
        return path[len(prefix):] if path.startswith(prefix) else path

    def win_deck(self, name):
        return f'{self.win}\\decks\\{name}'

    def with_libs(self, *libs):
        for lib in libs:
            shutil.copy(self.h.build / {'unzip': 'UNZIP32.DLL', 'sevenzip': '7-zip32.dll'}[lib],
                        self.app)

    def deck(self, path, *slides):
        write_deck(str(path), list(slides))

    def run(self, report, answers, args, cwd=None, pause=None, exe=PROGRAM, env=None):
        return self.h.run_driver(report, answers, args, cwd or self.decks, pause,
                                 f'{self.win_app}\\{exe}', env)

    def drive(self, answers, *decks, exe=PROGRAM, env=None, cwd=None):
        """Runs the program on these files of the decks folder, reporting to
        self.out, and pictures the screen at each stop when the case has shots."""
        pause = self.h.pause_file
        pause.unlink(missing_ok=True)
        process = self.run(self.out, answers, [self.win_deck(d) for d in decks], cwd=cwd,
                           pause=('C:\\orv\\pause.txt' if self.shots else None), exe=exe, env=env)
        for shot in self.shots:
            while not pause.exists() and process.poll() is None:
                time.sleep(0.2)
            if not pause.exists():
                break
            time.sleep(1)
            subprocess.run(['import', '-display', os.environ.get('DISPLAY', ''), '-window', 'root',
                            str(self.h.artifacts / f'{shot}.png')],
                           stdout=self.h.log, stderr=self.h.log)
            pause.unlink(missing_ok=True)
        wait(process)

    # ---- Expectations --------------------------------------------------------
    def expect_lines(self, report, expected):
        """REPORT holds these lines; a line given as "~ PATTERN" matches a
        shell pattern."""
        actual = Path(report).read_text(encoding='utf-8', errors='replace').splitlines()
        same = len(actual) == len(expected) and all(
            fnmatch.fnmatchcase(a, e[2:]) if e.startswith('~ ') else a == e
            for a, e in zip(actual, expected))
        if not same:
            for line in difflib.unified_diff(expected, actual, 'expected', Path(report).name,
                                             lineterm=''):
                print('    ' + line)
            self.ok = False

    def expect_absent(self, *paths):
        for path in paths:
            if os.path.lexists(path):
                held = ''
                if os.path.isdir(path):
                    inside = sorted(str(p.relative_to(path)) for p in Path(path).rglob('*'))
                    held = f', holding {len(inside)}: ' + ' '.join(inside[:12])
                self.flag(f'{self.short(path)} is there{held}')

    def expect_bytes(self, path, expected):
        if not Path(path).is_file():
            self.flag(f'{self.short(path)} was not written')
            return
        actual = Path(path).read_bytes()
        if actual != expected:
            self.flag(f'{self.short(path)}:')
            print(f'      expected: {expected.hex(" ")}')
            print(f'      actual:   {actual.hex(" ")}')

    def expect_no_temporary(self, *dirs):
        for folder in dirs:
            left = sorted(p.name for p in Path(folder).glob('~orv*'))
            if left:
                self.flag(f'left behind in {self.short(folder)}: {" ".join(left)}')

    def expect_files(self):
        """What expected/NAME/ says: the reports and the notes files."""
        if not self.expected.is_dir():
            return
        for path in sorted(self.expected.iterdir()):
            text = path.read_text(encoding='utf-8')
            if path.name == 'report' or path.name.startswith('report.'):
                for key, value in self.vars.items():
                    text = text.replace('{' + key + '}', value)
                suffix = path.name[len('report'):]
                self.expect_lines(self.h.work / f'{self.folder}{suffix}.out', text.splitlines())
            elif path.name.endswith('.expected.txt'):
                self.expect_bytes(self.outputs / (path.name[:-len('.expected.txt')] + '.txt'),
                                  text.replace('\n', '\r\n').encode('cp932'))

    def wait_until(self, what, condition):
        for _ in range(600):
            if condition():
                return True
            time.sleep(0.1)
        self.flag(f'{what} did not happen')
        return False

    def watch(self, *dirs):
        """Starts listing every file made in these folders; returns a
        function that stops and gives the paths."""
        listing = self.h.work / f'{self.folder}.new-files'
        ready = self.h.work / f'{self.folder}.watching'
        ready.unlink(missing_ok=True)
        with open(listing, 'wb') as out:
            watcher = subprocess.Popen([sys.executable, str(HERE / 'watch_new_files.py'),
                                        str(ready), *map(str, dirs)], stdout=out)
        while not ready.exists() and watcher.poll() is None:
            time.sleep(0.1)
        if not ready.exists():
            self.flag('the folders could not be watched')

        def stop():
            watcher.send_signal(signal.SIGTERM)
            watcher.wait()
            return listing.read_text(encoding='utf-8').splitlines()
        return stop


# ---- The procedures cases.txt names ----------------------------------------
# Each sets up its case, runs the program and checks what expected/NAME/
# cannot say; the runner then checks expected/NAME/.

def code_page(case):
    """The prefix's ANSI code page is the Japanese one."""
    try:
        # Wine's own background programs inherit stderr: it goes to the log,
        # so that only stdout is read to its end.
        got = subprocess.run([case.h.wine, str(case.h.driver), '--acp'], stdout=subprocess.PIPE,
                             stderr=case.h.log, env=case.h.env,
                             timeout=60).stdout.decode(errors='replace').strip()
    except subprocess.TimeoutExpired:
        got = 'no answer in 60 s'
    if got != 'acp 932':
        case.flag(f"got '{got}'")


def usage_message(case):
    """No argument: only the usage message, then the program ends by itself."""
    case.drive('')


def program_folder_outside_code_page(case):
    """A program folder the code page cannot name (Café under code page
    932): one error box that names it, nothing unpacked, the window left open."""
    case.with_libs('unzip')
    case.deck(case.decks / 'a.pptx', 'Never')
    case.drive('', 'a.pptx')
    case.expect_absent(case.decks / 'a.pptx.txt', case.app / 'temp_orvindalmquessa')


def title_from_executable_name(case):
    """The boxes' caption comes from the executable's name: cut at its first
    ".", lower-cased from its second byte on by the system's rules, the first
    byte kept even when it leads a double-byte character. In アプリ (83 41 83
    76 83 8A) the lone second byte 41 is an "A" to those rules and becomes
    61, giving ヂプリ."""
    (case.app / PROGRAM).rename(case.app / 'アプリ.V2.exe')
    case.drive('', exe='アプリ.V2.exe')


def three_arguments(case):
    """a.pptx, b.ppt, c.pptx with the package as shipped (both libraries
    beside the program): deck a, the rejection for b, deck c."""
    case.with_libs('sevenzip', 'unzip')
    case.deck(case.decks / 'a.pptx', 'あ Hello|World', '-', '@9')
    case.deck(case.decks / 'c.pptx', 'Third|')
    shutil.copy(case.decks / 'a.pptx', case.decks / 'b.ppt')
    case.drive('', 'a.pptx', 'b.ppt', 'c.pptx')
    case.expect_absent(case.decks / 'b.ppt.txt', case.app / 'temp_orvindalmquessa')


def header_date_footer_shapes(case):
    """Notes pages with "Header and Footer" on: the header, date and footer
    shapes come before the notes body, and the notes are still the body's,
    never the header's text; a notes page without them is as before."""
    case.with_libs('sevenzip', 'unzip')
    case.deck(case.decks / 'a.pptx', '^ノート|second line', 'plain', '^')
    case.drive('', 'a.pptx')


def overwrite(case, answer):
    """The overwrite question, answered ANSWER."""
    case.with_libs('unzip')
    case.deck(case.decks / 'a.pptx', 'New')
    (case.decks / 'a.pptx.txt').write_bytes(b'old\r\n')
    case.drive(answer, 'a.pptx')
    case.expect_absent(case.app / 'temp_orvindalmquessa')


def error_stops_batch(case):
    """An error stops the batch: the error box with the "." added, later
    decks untouched, and the window left open until it is closed. The stopped
    run leaves its scratch folder for the next start to find."""
    case.with_libs('unzip')
    case.deck(case.decks / 'd1.pptx', 'One')
    case.deck(case.decks / 'd2.pptx', 'Two', '!')
    case.deck(case.decks / 'd3.pptx', 'Three')
    case.drive('', 'd1.pptx', 'd2.pptx', 'd3.pptx')
    case.expect_absent(case.decks / 'd2.pptx.txt', case.decks / 'd3.pptx.txt')
    if not (case.app / 'temp_orvindalmquessa').is_dir():
        case.flag('scratch folder removed')


def sevenzip_route_from_system_folder(case):
    """7-zip32.dll only in the system folder (here the double that reports
    its command): the 7-zip32 route, with its command."""
    case.deck(case.decks / 'a b.pptx', 'Spaced')
    placed = case.h.system_folder / '7-zip32.dll'
    shutil.copy(case.h.fake_sevenzip, placed)
    try:
        case.drive('', 'a b.pptx')
    finally:
        placed.unlink()


def sevenzip_route_unpacks(case):
    """The same with our own 7-zip32.dll, and no UNZIP32.DLL anywhere: the
    deck comes out whole, so the 7-zip32 route unpacked it."""
    case.deck(case.decks / 'a.pptx', 'Seven|Zip')
    placed = case.h.system_folder / '7-zip32.dll'
    shutil.copy(case.h.build / '7-zip32.dll', placed)
    try:
        case.drive('', 'a.pptx')
    finally:
        placed.unlink()


def unzip_route_without_sevenzip(case):
    """7-zip32.dll in none of the three folders, though on the library
    search path: the UnZip route, and the copy on the path is never loaded."""
    case.with_libs('unzip')
    (case.root / 'on-path').mkdir()
    shutil.copy(case.h.fake_sevenzip, case.root / 'on-path')
    case.deck(case.decks / 'a.pptx', 'Un|Zip')
    case.drive('', 'a.pptx', env={'WINEPATH': f'{case.win}\\on-path'})


def stops_batch(case, setup):
    """The first deck stops the batch (the error in the report) and no deck
    gives its notes. SETUP: unloadable-sevenzip (a 7-zip32.dll that cannot
    be loaded; UnZip is not tried), sevenzip-without-entry-point (a copy of
    UNZIP32.DLL as 7-zip32.dll: the route's own error and the report so far,
    empty), no-archiver."""
    if setup == 'unloadable-sevenzip':
        case.with_libs('unzip')
        (case.app / '7-zip32.dll').write_bytes(b'not a library\r\n')
    elif setup == 'sevenzip-without-entry-point':
        case.with_libs('unzip')
        shutil.copy(case.h.build / 'UNZIP32.DLL', case.app / '7-zip32.dll')
    elif setup != 'no-archiver':
        raise ValueError(f'no set-up called {setup}')
    case.deck(case.decks / 'a.pptx', 'A')
    case.deck(case.decks / 'b.pptx', 'B')
    case.drive('', 'a.pptx', 'b.pptx')
    case.expect_absent(case.decks / 'a.pptx.txt', case.decks / 'b.pptx.txt')


def unzip_print_callback_report(case):
    """UNZIP32.DLL reports through the program's print callback: a "deck"
    that is no archive gives a report with "error" in it, shown without
    stopping the batch; the target folder was made first, so an empty output
    is written."""
    case.with_libs('unzip')
    (case.decks / 'bad.pptx').write_bytes(b'not an archive\r\n')
    case.deck(case.decks / 'good.pptx', 'Good')
    case.drive('', 'bad.pptx', 'good.pptx')


def double_byte_paths(case):
    """Japanese folder and file names whose second bytes are 0x5C ("\\") in
    CP932 (in the case folder 表ソ): the program folder, the scratch folder,
    the deck and its question."""
    case.with_libs('unzip')
    case.deck(case.decks / '資料ソ.pptx', 'ソース')
    (case.decks / '資料ソ.pptx.txt').write_bytes(b'old\r\n')
    case.drive('ok', '資料ソ.pptx')
    case.expect_absent(case.app / 'temp_orvindalmquessa')


def fixture_decks(case, route, pattern='*.pptx'):
    """The fixture decks against their expectations, converted to code page
    932, on one ROUTE: as shipped (sevenzip: 7-zip32.dll beside the program)
    or with UNZIP32.DLL alone (unzip). PATTERN picks some of the decks."""
    case.with_libs('unzip')
    if route != 'unzip':
        case.with_libs('sevenzip')
    fixtures = sorted(p for p in (ROOT / 'tests' / 'fixtures').glob(pattern)
                      if Path(f'{p}.expected.txt').is_file())
    if not fixtures:
        case.flag('no fixture decks found')
        return
    for f in fixtures:
        shutil.copy(f, case.decks)
    case.note = str(len(fixtures))
    case.drive('', *(f.name for f in fixtures))
    case.expect_lines(case.out, ['exit 0'])
    for f in fixtures:
        out = case.decks / f'{f.name}.txt'
        if not out.is_file():
            case.flag(f'{out.name} was not written')
            continue
        same, notes = compare(Path(f'{f}.expected.txt').read_bytes().decode('utf-8'),
                              out.read_bytes())
        if not same:
            case.flag(f'{out.name}:')
        if notes and (not same or route == 'sevenzip'):
            # What CP932 cannot hold is listed once (the same on both routes).
            if same:
                print(f'    {out.name}:')
            for note in notes:
                print('    ' + note)


def numbered_deck(path, slides, label):
    """A deck whose slide k has the notes "LABEL slide k"; returns the exact
    output it gives."""
    write_deck(str(path), [f'{label} slide {k}' for k in range(1, slides + 1)])
    return b''.join(f'############### Slide {k} ###############\r\n{label} slide {k}\r\n\r\n'
                    .encode() for k in range(1, slides + 1))


def simultaneous_runs(case):
    """Runs started together share the program folder, and so its scratch
    folder: they take turns, and every deck gives its own notes, whole,
    without a box. Three pairs of 300-slide decks, large enough that the two
    runs overlap."""
    case.with_libs('sevenzip', 'unzip')
    expected = {side: numbered_deck(case.root / f'{side}.pptx', 300, f'Deck {side}')
                for side in 'AB'}
    for pair in '123':
        runs = []
        for side in 'AB':
            shutil.copy(case.root / f'{side}.pptx', case.decks / f'{side}{pair}.pptx')
            report = case.h.work / f'{case.folder}.{side}{pair}.out'
            runs.append(case.run(report, '', [case.win_deck(f'{side}{pair}.pptx')]))
        for process in runs:
            wait(process)
        for side in 'AB':
            case.expect_lines(case.h.work / f'{case.folder}.{side}{pair}.out', ['exit 0'])
            case.expect_bytes(case.decks / f'{side}{pair}.pptx.txt', expected[side])
    case.expect_absent(case.app / 'temp_orvindalmquessa', case.app / 'temp_orvindalmquessa.lock')


def program_running(deck):
    """A run of the program (not its driver) with the Windows path DECK on its
    command line has started and not yet ended."""
    listing = subprocess.run(['ps', '-eo', 'args'], capture_output=True).stdout.decode(
        errors='replace')
    return any(deck in line and 'driver.exe' not in line for line in listing.splitlines())


def waits_for_question(case):
    """A run held at its overwrite question still holds the scratch folder:
    a second run started meanwhile waits, and ends once the question is
    answered (reports .first and .second)."""
    case.with_libs('sevenzip', 'unzip')
    case.deck(case.decks / 'first.pptx', 'First')
    (case.decks / 'first.pptx.txt').write_bytes(b'old\r\n')
    case.deck(case.decks / 'second.pptx', 'Second')
    held = case.root / 'held'
    first = case.run(case.h.work / f'{case.folder}.first.out', 'ok',
                     [case.win_deck('first.pptx')], pause=f'{case.win}\\held')
    second = None
    try:
        if case.wait_until("the first run's question", held.exists):
            second_deck = case.win_deck('second.pptx')
            second = case.run(case.h.work / f'{case.folder}.second.out', '', [second_deck])
            case.wait_until("the second run's start", lambda: program_running(second_deck))
            time.sleep(3)
            if not program_running(second_deck):
                case.flag('the second run did not wait')
            case.expect_absent(case.decks / 'second.pptx.txt')
    finally:
        held.unlink(missing_ok=True)
        wait(first)
        if second:
            wait(second)
    case.expect_absent(case.app / 'temp_orvindalmquessa', case.app / 'temp_orvindalmquessa.lock')


def failed_unpack_keeps_notes(case, library):
    """A "deck" that is no ZIP archive, beside notes written earlier, on one
    route (LIBRARY unzip or sevenzip): the archiver's report, no overwrite
    question, and the old notes as they were."""
    case.with_libs('unzip')
    if library != 'unzip':
        case.with_libs(library)
    (case.decks / 'talk.pptx').write_bytes(b'not an archive\r\n')
    (case.decks / 'talk.pptx.txt').write_bytes(b'old notes\r\n')
    case.drive('', 'talk.pptx')
    case.expect_no_temporary(case.decks)
    case.expect_absent(case.app / 'temp_orvindalmquessa', case.app / 'temp_orvindalmquessa.lock')


def slashed_deck_path(case, slashes, notes):
    """The deck's path written with "/" throughout (SLASHES all) or before
    the name only (last); with notes written earlier (NOTES old) or not
    (new). The temporary file is made in the deck's folder (not in the
    current folder, nor in the one the last "\\" names), the notes go there,
    and nothing is left behind. {deck} in the report is the path given."""
    path = {'all': case.win.replace('\\', '/') + '/decks/talk.pptx',
            'last': case.win + '\\decks/talk.pptx'}[slashes]
    case.vars['deck'] = path
    case.with_libs('unzip')
    case.deck(case.decks / 'talk.pptx', 'Slash')
    answer = ''
    if notes == 'old':
        (case.decks / 'talk.pptx.txt').write_bytes(b'old\r\n')
        answer = 'ok'
    current = case.root / 'current'
    current.mkdir()
    stop = case.watch(case.decks, case.root, current)
    wait(case.run(case.out, answer, [path], cwd=current))
    made = stop()
    if not any(line.startswith(f'{case.decks}/~orv') for line in made):
        case.flag('no temporary file was made in the decks folder')
    astray = [line for line in made
              if not line.startswith(f'{case.decks}/') and '/~orv' in line]
    if astray:
        case.flag(f'temporary file made elsewhere: {" ".join(astray)}')
    case.expect_no_temporary(case.decks, case.root, current)


def make_deep_folder(case, base, name, size, filler):
    """Makes and returns the folder (Windows form, relative to BASE, a folder
    of the case) that makes BASE + FOLDER + NAME SIZE bytes in code page 932,
    named with FILLER characters; None when there is none."""
    folder = folder_for(case.win + '\\' + (base + '\\' if base else ''), name, int(size), filler)
    if folder is None:
        case.flag(f'no folder for {size} bytes')
        return None
    (case.root / base / folder.replace('\\', '/')).mkdir(parents=True)
    return folder


def long_output_path(case, size, filler, route='unzip'):
    """A deck in folders deep enough that its output path is SIZE bytes in
    code page 932, the folders named with FILLER characters, beside notes
    written earlier, on one ROUTE (unzip: UNZIP32.DLL alone; sevenzip: as
    shipped). 259 is the most the plain file functions take; past 260
    characters the deck's path, or only its output's, needs the long form
    (and a third-party archiver is handed the deck's short name). The
    question shows the whole path as given ({deck} in the report), and the
    notes replace the old ones through a temporary file, as anywhere else."""
    folder = make_deep_folder(case, 'decks', 'talk.pptx.txt', size, filler)
    if folder is None:
        return
    case.vars['deck'] = f'{case.win}\\decks\\{folder}talk.pptx'
    case.outputs = case.decks / folder.replace('\\', '/')
    case.with_libs('unzip')
    if route != 'unzip':
        case.with_libs(route)
    case.deck(case.outputs / 'talk.pptx', 'Long')
    (case.outputs / 'talk.pptx.txt').write_bytes(b'old\r\n')
    stop = case.watch(case.outputs)
    wait(case.run(case.out, 'ok', [case.vars['deck']]))
    if not any('/~orv' in line for line in stop()):
        case.flag('the notes were not written through a temporary file')
    case.expect_no_temporary(case.outputs)
    case.expect_absent(case.app / 'temp_orvindalmquessa', case.app / 'temp_orvindalmquessa.lock',
                       case.app / 'temp_orvindalmquessa.pptx')


def deep_deck_third_party(case, filler):
    """A deck past MAX_PATH in folders named with FILLER characters, beside
    notes written earlier, with a 7-zip32.dll bound to MAX_PATH (the double,
    which reports its command): it is handed the deck's short name, in the
    code page and under 260 bytes, and the old notes stay, as after any
    unpacking that gave nothing."""
    folder = make_deep_folder(case, 'decks', 'talk.pptx', 320, filler)
    if folder is None:
        return
    case.outputs = case.decks / folder.replace('\\', '/')
    shutil.copy(case.h.fake_sevenzip, case.app)
    case.deck(case.outputs / 'talk.pptx', 'Never')
    (case.outputs / 'talk.pptx.txt').write_bytes(b'old\r\n')
    wait(case.run(case.out, '', [f'{case.win}\\decks\\{folder}talk.pptx']))
    report = case.out.read_text(encoding='utf-8', errors='replace')
    handed = report.split(' x "', 1)[-1].split('"', 1)[0] if ' x "' in report else ''
    case.note = f'handed {handed}'
    if '~' not in handed:
        case.flag(f'not a short name: {handed}')
    if len(handed.encode('cp932', errors='replace')) >= 260:
        case.flag('the short name is 260 bytes or more')
    case.expect_absent(case.app / 'temp_orvindalmquessa', case.app / 'temp_orvindalmquessa.pptx')


def program_in_deep_folder(case, route):
    """The program with its libraries in a folder whose path is 255
    characters long, so that its scratch folder, the lock and every unpacked
    part lie past MAX_PATH, on one ROUTE (unzip, sevenzip): notes exact, no
    box, nothing left behind. With ROUTE third-party, a 7-zip32.dll bound to
    MAX_PATH (the double, which cannot make the scratch folder) beside notes
    written earlier: its report shows the paths as the user knows them
    ({app} in the report), the folder it never made cannot be removed, and
    the old notes stay."""
    folder = make_deep_folder(case, '', 'app', 255, 'x')
    if folder is None:
        return
    deep_app = case.root / (folder.replace('\\', '/') + 'app')
    case.app.rename(deep_app)
    case.app = deep_app
    case.vars['app'] = f'{case.win}\\{folder}app'
    case.with_libs('unzip')
    if route == 'sevenzip':
        case.with_libs('sevenzip')
    elif route == 'third-party':
        shutil.copy(case.h.fake_sevenzip, case.app)
        (case.decks / 'a.pptx.txt').write_bytes(b'old\r\n')
    case.deck(case.decks / 'a.pptx', 'Deep|Program', 'Two')
    # No program starts by a full path past MAX_PATH; one started from its
    # own folder as the current folder still sees its full path.
    case.win_app = '.'
    case.drive('', 'a.pptx', cwd=case.app)
    case.expect_absent(case.app / 'temp_orvindalmquessa', case.app / 'temp_orvindalmquessa.lock',
                       case.app / 'temp_orvindalmquessa.pptx')


def deep_parts(case, route):
    """A deck holding a part whose unpacked path lies past MAX_PATH inside a
    scratch folder that does not, on one ROUTE: the program removes the
    whole folder (the shell cannot, and Wine's shell removes the files of
    the current folder, here the decks folder, instead), and the notes come
    out exact without a box."""
    case.with_libs('unzip')
    if route != 'unzip':
        case.with_libs(route)
    case.deck(case.decks / 'a.pptx', 'Deep|Parts')
    with zipfile.ZipFile(case.decks / 'a.pptx', 'a') as deck:
        deck.writestr('ppt/media/' + '/'.join(['y' * 50] * 5) + '/deep.bin', b'deep')
    case.drive('', 'a.pptx')
    if not (case.decks / 'a.pptx').is_file():
        case.flag('the deck is gone from the current folder')
    case.expect_absent(case.app / 'temp_orvindalmquessa', case.app / 'temp_orvindalmquessa.lock')


def deck_name(case, name):
    """A deck called NAME beside notes written earlier, as shipped. A name
    the ANSI code page cannot hold, or would turn into another (best fit
    makes "¥" a "\\"), comes from the UTF-16 command line: the question shows
    the name as it is, the notes replace the old ones under that name, and
    nothing else is made. For a¥b.pptx, a\\b.pptx lies where best fit would
    lead, and is never read."""
    case.with_libs('sevenzip', 'unzip')
    case.deck(case.decks / name, 'Right deck')
    (case.decks / f'{name}.txt').write_bytes(b'old\r\n')
    if name == 'a¥b.pptx':
        (case.decks / 'a').mkdir()
        case.deck(case.decks / 'a' / 'b.pptx', 'Wrong deck')
    case.drive('ok', name)
    case.expect_absent(case.decks / 'a' / 'b.pptx.txt', case.app / 'temp_orvindalmquessa',
                       case.app / 'temp_orvindalmquessa.pptx')
    made = sorted(p.name for p in case.decks.iterdir() if p.name not in (name, f'{name}.txt', 'a'))
    if made:
        case.flag(f'also in the decks folder: {" ".join(made)}')


# ---- The table -------------------------------------------------------------

def read_table(path):
    """[(name, tags, procedure, arguments, folder, shots)] from cases.txt."""
    rows = []
    for number, line in enumerate(path.read_text(encoding='utf-8').splitlines(), 1):
        if not line.strip() or line.lstrip().startswith('#'):
            continue
        words = shlex.split(line)
        if len(words) < 3 or words[2] not in PROCEDURES:
            sys.exit(f'{path.name}:{number}: no such procedure in: {line}')
        name, tags, procedure = words[:3]
        arguments, folder, shots = [], name, []
        for word in words[3:]:
            if word.startswith('folder='):
                folder = word[len('folder='):]
            elif word.startswith('shots='):
                shots = word[len('shots='):].split(',')
            else:
                arguments.append(word)
        rows.append((name, [] if tags == '-' else tags.split(','), procedure, arguments,
                     folder, shots))
    return rows


PROCEDURES = {f.__name__: f for f in (
    code_page, usage_message, program_folder_outside_code_page, title_from_executable_name,
    three_arguments, header_date_footer_shapes, overwrite, error_stops_batch,
    sevenzip_route_from_system_folder, sevenzip_route_unpacks, unzip_route_without_sevenzip,
    stops_batch,
    unzip_print_callback_report, double_byte_paths, fixture_decks, simultaneous_runs,
    waits_for_question, failed_unpack_keeps_notes, slashed_deck_path, long_output_path,
    deep_deck_third_party, program_in_deep_folder, deep_parts, deck_name)}


def select(rows, names, tags):
    """The rows named, or tagged with any of TAGS; every row when none is given."""
    unknown = set(names) - {row[0] for row in rows}
    if unknown:
        sys.exit(f'no such case: {" ".join(sorted(unknown))}')
    if not names and not tags:
        return rows
    return [row for row in rows if row[0] in names or set(row[1]) & set(tags)]


def run_cases(harness, rows):
    print('== Cases', flush=True)
    pictures = []
    for name, _, procedure, arguments, folder, shots in rows:
        case = Case(harness, name, folder, shots)
        PROCEDURES[procedure](case, *arguments)
        case.expect_files()
        harness.result(name, case.ok, case.note if case.ok else '')
        pictures += shots
    # The pictures were taken and are real images.
    for shot in pictures:
        picture = harness.artifacts / f'{shot}.png'
        taken = picture.is_file() and picture.stat().st_size > 0
        harness.result(f'screenshot-{shot}', taken, '' if taken else 'not taken')


def main():
    parser = argparse.ArgumentParser(description='Runs the Wine cases of cases.txt.')
    parser.add_argument('--build', default=os.environ.get('ORV_WINE_BUILD'))
    parser.add_argument('--wine', default=os.environ.get('WINELOADER', 'wine'))
    parser.add_argument('--prefix', default=os.environ.get('WINEPREFIX'))
    parser.add_argument('--work')
    parser.add_argument('--artifacts')
    parser.add_argument('--counts')
    parser.add_argument('--list', action='store_true')
    parser.add_argument('--tag', action='append', default=[])
    parser.add_argument('names', nargs='*')
    options = parser.parse_args()

    rows = select(read_table(HERE / 'cases.txt'), options.names, options.tag)
    if options.list:
        for name, tags, *_ in rows:
            print(f'{name}\t{",".join(tags) or "-"}')
        return 0
    if not options.build or not options.prefix:
        sys.exit('wine_cases.py: give --build and --prefix (or ORV_WINE_BUILD and WINEPREFIX)')

    harness = Harness(options)
    missing = harness.missing()
    if harness.locale_missing():
        harness.result('wine-locale', False, 'no ja_JP.UTF-8 locale (install it, or set LOCPATH)')
    elif missing:
        harness.result('wine-cases', False, 'missing: ' + ' '.join(missing))
    else:
        run_cases(harness, rows)
    if options.counts:
        Path(options.counts).write_text(f'{harness.passed} {harness.failed}\n')
    else:
        print(f'{harness.passed} passed, {harness.failed} failed')
    return 1 if harness.failed else 0


if __name__ == '__main__':
    sys.exit(main())
