#!/usr/bin/env python3
"""Tests of the web page edition in headless Chromium against the site served on 127.0.0.1, each beside the
desktop build's run of the same keys.

Usage: web_test.py --site DIR --program DESKTOP_PROGRAM --screenshots scripts/screenshots.sh CASE
CASE is one of: pictures-vga, pictures-ega, pictures-herc, typed-keys, upload-config, refused-upload, bad-input,
shell, controls, mouse.
"""

import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Failure, Site, differing_pixels, monitor_picture, read_png  # noqa: E402

ADAPTERS = ['vga', 'ega', 'herc']
BACKSPACES = '<Bksp>' * 7   # clears the setup menu's file names, VNTKLOG and VNTKCFG


class Run:
    """The site, a browser, the desktop program and a scratch directory for one case."""

    def __init__(self, options):
        self.options = options
        self.scratch = tempfile.mkdtemp(prefix='vantiko-web-test-')
        self.site = Site(options.site)
        self.browser = Browser()
        self.page = self.browser.new_page()

    def close(self):
        self.browser.close()
        self.site.close()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def url(self, **params):
        query = '&'.join(f'{name}={urllib.parse.quote(str(value), safe="")}' for name, value in params.items())
        return self.site.url + 'index.html' + ('?' + query if query else '')

    def desktop(self, keys, adapter='vga', files=None, name='desktop'):
        """Runs the desktop program headless on the virtual clock in a directory of its own holding files;
        returns its exit status, standard error and the directory."""
        directory = os.path.join(self.scratch, name)
        os.makedirs(directory)
        for file_name, data in (files or {}).items():
            with open(os.path.join(directory, file_name), 'wb') as f:
                f.write(data)
        done = subprocess.run([self.options.program, '--headless', '--virtual-clock', '--adapter=' + adapter,
                               '--keys=' + keys], cwd=directory, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300)
        return done.returncode, done.stderr.decode(), directory

    def scripted_page(self, keys, adapter='vga', **params):
        """Opens the bare page with a key script on the virtual clock and waits for the end of its run."""
        self.page.navigate(self.url(bare=1, clock='virtual', adapter=adapter, keys=keys, **params))
        return self.page.wait_for_exit()

    def upload(self, name, data):
        """Puts a file into the page's store through the page's upload button."""
        path = os.path.join(self.scratch, 'upload', name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)
        self.page.navigate(self.url())
        self.page.upload('#upload', path)
        self.page.wait_for_stored(name)


def check(condition, message):
    if not condition:
        raise Failure(message)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def check_page_shows(run, picture, what):
    """The page, once its run ended, shows exactly the desktop's picture on its 4:3 screen, and keeps it as the
    picture its screenshot button saves."""
    screen = read_png(picture)
    expected = monitor_picture(screen)
    shown = read_png(run.page.screenshot(len(expected[0]), len(expected)))
    differing = differing_pixels(expected, shown)
    check(differing == 0, f'{what}: {differing} pixels of the page differ from the desktop\'s picture')
    check(run.page.final_picture() == picture, f'{what}: the page\'s last picture is not the desktop\'s file')


# --- The README's pictures ---------------------------------------------------------------------------------------

def readme_scripts(screenshots_script):
    """(name, keys) of every picture that scripts/screenshots.sh makes, '@' standing for the picture's file."""
    scripts = []
    for line in open(screenshots_script):
        match = re.match(r"^shot (\S+) (?:--adapter=\S+ )?'([^']*)'", line)
        if match:
            scripts.append((match.group(1), match.group(2)))
    check(len(scripts) >= 4, f'{screenshots_script} names only {len(scripts)} pictures')
    return scripts


def case_pictures(run, adapter):
    seen = set()
    for name, keys in readme_scripts(run.options.screenshots):
        if keys in seen:
            continue
        seen.add(keys)
        file_name = name + '.png'
        desktop_keys = keys.replace('@', file_name)
        status, errors, directory = run.desktop(desktop_keys, adapter, name=f'{name}-{adapter}')
        check(status == 0, f'{name}: the desktop run failed ({status}): {errors}')
        picture = read(os.path.join(directory, file_name))
        # The page's script ends at the picture, so that the page keeps showing the screen it saved.
        page_keys = desktop_keys[:desktop_keys.index('<shot ' + file_name + '>') + len(file_name) + 7]
        check(run.scripted_page(page_keys, adapter) == 0, f'{name}: the page\'s run did not end with status 0')
        run.page.wait_for_stored(file_name)
        check(run.page.stored(file_name) == picture, f'{name} on {adapter}: the page saved another picture')
        check_page_shows(run, picture, f'{name} on {adapter}')
        print(f'{name} on {adapter}: the page shows the desktop\'s picture pixel for pixel')


# --- Keys typed into the page ------------------------------------------------------------------------------------

# (key, code, text typed, Windows key code, the desktop script's form). Every key of the desktop edition that
# does something, and the keys the browser would otherwise take for itself.
def typed(character):
    codes = {' ': 'Space', '.': 'Period'}
    code = 'Key' + character.upper() if character.isalpha() else 'Digit' + character if character.isdigit() \
        else codes[character]
    return (character, code, character, ord(character.upper()), character)


def named(key, code, windows_code, script):
    return (key, code, None, windows_code, script)


ENTER = named('Enter', 'Enter', 13, '<Enter>')
BACKSPACE = named('Backspace', 'Backspace', 8, '<Bksp>')
TYPED_KEYS = (
    [typed('H'), named('ArrowRight', 'ArrowRight', 39, '<Right>'), named('ArrowRight', 'Numpad6', 39, '<Right>'),
     named('ArrowDown', 'Numpad2', 40, '<Down>'), named('ArrowDown', 'ArrowDown', 40, '<Down>'),
     named('ArrowDown', 'Numpad2', 40, '<Down>'), named('PageUp', 'PageUp', 33, '<PgUp>'),
     named('ArrowUp', 'Numpad8', 38, '<Up>'), named('ArrowUp', 'ArrowUp', 38, '<Up>'),
     named('ArrowLeft', 'ArrowLeft', 37, '<Left>'), named('PageDown', 'Numpad3', 34, '<PgDn>'),
     named('PageUp', 'Numpad9', 33, '<PgUp>'), named('ArrowLeft', 'Numpad4', 37, '<Left>'),
     named('Home', 'Home', 36, '<Home>'), named('End', 'End', 35, '<End>'), named('Insert', 'Insert', 45, '<Ins>'),
     named('Delete', 'Delete', 46, '<Del>'), named('Tab', 'Tab', 9, '<Tab>')]
    + [named(f'F{n}', f'F{n}', 111 + n, f'<F{n}>') for n in range(1, 11)]
    + [typed(c) for c in '567T'] + [named('ArrowRight', 'ArrowRight', 39, '<Right>')]
    + [typed('M'), typed('1')] + [BACKSPACE] * 4 + [typed(c) for c in 'WEB'] + [ENTER]
    + [typed('5'), BACKSPACE, BACKSPACE, typed('2'), typed('0'), ENTER]
    + [typed('8'), BACKSPACE, typed('1'), typed('.'), typed('5'), ENTER]
    + [typed('S')] + [BACKSPACE] * 7 + [typed(c) for c in 'TYPED'] + [ENTER, typed('0')]
    # Paused, L logs the one frozen sweep.
    + [typed(' '), typed('L')])
ESCAPE = named('Escape', 'Escape', 27, '<Esc>')


def settings_of(configuration):
    """The lines of a configuration that hold settings; the time and the last sweep's measurements depend on when
    the keys came."""
    measured = re.compile(r'Time, Date|Vmedian|Vpk|Vmin|Vrms|Frequency|Period')
    return [line for line in configuration.decode().splitlines() if not measured.search(line)]


def press(page, key):
    name, code, text, windows_code, _ = key
    page.press(name, code, text, windows_code=windows_code)


def case_typed_keys(run):
    page = run.page
    page.navigate(run.url(bare=1, clock='virtual'))
    page.evaluate("window.kept = []; addEventListener('keydown', e => setTimeout(() => "
                  "kept.push([e.code, e.defaultPrevented])), true); document.getElementById('screen').focus()")
    press(page, typed('1'))
    page.wait_for("document.title === 'VANTIKO Ip'", 'the model chosen by the typed 1')
    for key in TYPED_KEYS:
        press(page, key)
    page.wait_for_stored('TYPED.CFG')
    page.wait_for_stored('VNTKLOG.000')
    press(page, ESCAPE)
    check(page.wait_for_exit() == 0, 'Esc typed into the page did not end the run with status 0')
    let_through = [code for code, prevented in page.evaluate('kept') if not prevented]
    check(not let_through, f'keys left to the browser: {let_through}')

    script = '1' + ''.join(key[4] for key in TYPED_KEYS) + '<wait 2000><Esc>'
    status, errors, directory = run.desktop(script)
    check(status == 0, f'the desktop run of the same keys failed ({status}): {errors}')
    configuration = page.stored('TYPED.CFG')
    check(settings_of(configuration) == settings_of(read(os.path.join(directory, 'TYPED.CFG'))),
          'the settings saved by the typed keys differ from the desktop\'s:\n' + configuration.decode())
    check(b'WEB' in configuration, 'the title typed into the setup menu is not in the configuration')
    log = page.stored('VNTKLOG.000')

    # A reload starts the program again over the same store.
    page.navigate(run.url(bare=1, clock='virtual'))
    page.wait_for("vantiko.files().includes('TYPED.CFG')", 'the store after the reload')
    check(page.stored('TYPED.CFG') == configuration, 'the configuration changed over the reload')
    check(page.stored('VNTKLOG.000') == log, 'the log changed over the reload')
    print('typed keys reached the instrument; its configuration and log survived a reload')


# --- Files uploaded into the store -------------------------------------------------------------------------------

def case_upload_config(run):
    status, errors, directory = run.desktop('1<wait 500>H<Right><Right>T<Right><Right>M1<Bksp><Bksp><Bksp>UPL<Enter>S'
                                            + BACKSPACES + 'UPLOAD<Enter>0<Esc>', name='maker')
    check(status == 0, f'the desktop could not make the configuration ({status}): {errors}')
    configuration = read(os.path.join(directory, 'UPLOAD.CFG'))
    run.upload('UPLOAD.CFG', configuration)

    keys = '1<wait 500>ML' + BACKSPACES + 'UPLOAD<Enter>0<wait 2000><shot loaded.png>'
    status, errors, loaded = run.desktop(keys, files={'UPLOAD.CFG': configuration}, name='loaded')
    check(status == 0, f'the desktop run failed ({status}): {errors}')
    status, errors, unloaded = run.desktop(keys, name='unloaded')
    picture = read(os.path.join(loaded, 'loaded.png'))
    check(picture != read(os.path.join(unloaded, 'loaded.png')), 'the configuration changes nothing on the screen')
    check(run.scripted_page(keys) == 0, 'the page\'s run did not end with status 0')
    check_page_shows(run, picture, 'the uploaded configuration')
    print('an uploaded configuration loads as on the desktop')


def case_refused_upload(run):
    noise = random.Random(7)
    junk = ''.join(noise.choice('abcdefghij 0123456789,.\r\n') for _ in range(4000)).encode()
    run.upload('JUNK.LOG', junk)
    run.upload('JUNK.CFG', junk)
    keys = ('1<wait 500>ML' + BACKSPACES + 'JUNK<Enter>4' + BACKSPACES + 'JUNK.LOG<Enter>0V<wait 500>'
            '<shot refused.png>')
    status, errors, directory = run.desktop(keys, files={'JUNK.LOG': junk, 'JUNK.CFG': junk})
    check(status == 0, f'the desktop run failed ({status}): {errors}')
    check(run.scripted_page(keys) == 0, 'the page\'s run did not end with status 0')
    check_page_shows(run, read(os.path.join(directory, 'refused.png')), 'a file that is not a record')
    print('files that are not records are refused as on the desktop')


# --- The controls beside the canvas ------------------------------------------------------------------------------

def wait_for_download(run, name):
    path = os.path.join(run.downloads, name)
    run.page.wait_until(lambda: os.path.isfile(path) and os.path.getsize(path) > 0, f'the download of {name}')
    return read(path)


def case_controls(run):
    run.downloads = os.path.join(run.scratch, 'downloads')
    os.makedirs(run.downloads)
    run.browser.call('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': run.downloads})
    page = run.page
    page.navigate(run.url(clock='virtual'))
    page.evaluate("document.getElementById('screen').focus()")
    for key in [typed('1'), typed(' '), typed('L')]:
        press(page, key)
    page.wait_for_stored('VNTKLOG.000')
    log = page.stored('VNTKLOG.000')
    page.evaluate("document.getElementById('download-log').click()")
    check(wait_for_download(run, 'VNTKLOG.000') == log, 'Download log gave another file')
    os.remove(os.path.join(run.downloads, 'VNTKLOG.000'))

    page.evaluate("document.getElementById('screenshot').click()")
    picture = wait_for_download(run, 'vantiko000.png')
    page.wait_for_stored('vantiko000.png')
    check(page.stored('vantiko000.png') == picture, 'the screenshot downloaded is not the one in the store')
    check(len(read_png(picture)[0]) == 640, 'the screenshot is not of the screen')

    page.evaluate("document.getElementById('files').value = 'VNTKLOG.000'; "
                  "document.getElementById('download-file').click()")
    check(wait_for_download(run, 'VNTKLOG.000') == log, 'Download gave another file than the one chosen')

    # The canvas follows the page's size, pixel for pixel.
    page.call('Emulation.setDeviceMetricsOverride', {'width': 1400, 'height': 1100, 'deviceScaleFactor': 1,
                                                     'mobile': False})
    page.wait_for("(() => { const s = document.getElementById('stage'), c = document.getElementById('screen'); "
                  "return s.clientWidth === 1400 && c.width === s.clientWidth && c.height === s.clientHeight; })()",
                  'the canvas to take the new size of the page')

    page.evaluate("document.getElementById('screen').focus()")
    page.press('Enter', 'Enter', modifiers=1, windows_code=13)     # 1: Alt
    page.wait_for("document.fullscreenElement === document.getElementById('stage')", 'the full screen of Alt+Enter')
    print('the controls download the log, a screenshot and a chosen file; the canvas follows the page; Alt+Enter '
          'fills the screen')


# --- The mouse ---------------------------------------------------------------------------------------------------

# The time per division readout of model I on the VGA screen, in screen pixels.
TIME_READOUT = (120, 56)


def case_mouse(run):
    """A click on the time readout and three notches of the wheel with Shift, through the browser's mouse, make
    the same time base as the desktop's <click> and <wheel> at the same screen pixel: the sweeps F2 saves agree."""
    x, y = TIME_READOUT
    keys = f'00<wait 1000><click {x} {y}><wheel {x} {y} 3 shift><wait 1000><F2><Esc>'
    status, errors, directory = run.desktop(keys)
    check(status == 0, f'the desktop run failed ({status}): {errors}')
    expected = read(os.path.join(directory, 'vantiko000.csv'))
    status, errors, untouched = run.desktop('00<wait 1000><F2><Esc>', name='untouched')
    check(expected != read(os.path.join(untouched, 'vantiko000.csv')), 'the desktop\'s mouse changed nothing')

    page = run.page
    page.navigate(run.url(bare=1, clock='virtual'))
    page.evaluate("document.getElementById('screen').focus()")
    press(page, typed('0'))
    press(page, typed('0'))
    # The bare page shows the screen at scale 1, so a canvas pixel is a screen pixel.
    left, top = page.evaluate("(() => { const b = document.getElementById('screen').getBoundingClientRect(); "
                              "return [b.left, b.top]; })()")
    at = (left + x + 0.5, top + y + 0.5)
    page.wait_for('!vantiko.keysWaiting()', 'the program to take the keys typed before')
    page.mouse('mousePressed', *at, button='left', buttons=1)
    page.mouse('mouseReleased', *at, button='left')
    page.mouse('mouseWheel', *at, delta_y=-300, modifiers=8)     # 8: Shift
    press(page, named('F2', 'F2', 113, '<F2>'))
    page.wait_for_stored('vantiko000.csv')
    check(page.stored('vantiko000.csv') == expected, 'the page\'s mouse made another sweep than the desktop\'s')
    press(page, ESCAPE)
    check(page.wait_for_exit() == 0, 'Esc after the mouse did not end the run with status 0')
    print('a click and the wheel in the page select and adjust as the desktop\'s mouse does')


# --- Bad input ---------------------------------------------------------------------------------------------------

def case_bad_input(run):
    cases = [
        ({'keys': '1<wait 2000'}, ['--keys=1<wait 2000']),
        ({'keys': '<Nope>'}, ['--keys=<Nope>']),
        ({'adapter': 'cga'}, ['--adapter=cga']),
        ({'clock': 'virtual=2000-02-30T00:00:00'}, ['--virtual-clock=2000-02-30T00:00:00']),
    ]
    for params, desktop_options in cases:
        done = subprocess.run([run.options.program, '--headless'] + desktop_options, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=run.scratch, timeout=60)
        expected = done.stderr.decode().rstrip('\n')
        check(done.returncode == 2 and expected, f'{desktop_options}: the desktop did not refuse it')
        run.page.navigate(run.url(bare=1, **params))
        check(run.page.wait_for_exit() == 2, f'{params}: the page did not end with status 2')
        shown = run.page.console_errors()
        check(shown == [expected], f'{params}: the page said {shown}, the desktop {expected!r}')
    print('bad run options and key scripts are refused as on the desktop, with status 2')


# --- The shell ---------------------------------------------------------------------------------------------------

def case_shell(run):
    keys = ('1<wait 500>MS' + BACKSPACES + 'GONE<Enter>9DIR<Enter>TYPE GONE.CFG<Enter>DEL GONE.CFG<Enter>'
            'EXIT<Enter>0<wait 500><shot after.png>')
    check(run.scripted_page(keys, stats=1) == 0, 'the page\'s run did not end with status 0')
    statistics = [line for line in run.page.console_errors() if line.startswith('sweeps=')]
    check(len(statistics) == 1 and ' rate=' in statistics[0], f'stats=1 printed {statistics}')
    run.page.wait_for_stored('after.png')
    check('GONE.CFG' not in run.page.evaluate('vantiko.files()'), 'DEL left the file in the store')
    status, errors, directory = run.desktop(keys)
    check(status == 0, f'the desktop run failed ({status}): {errors}')
    check_page_shows(run, read(os.path.join(directory, 'after.png')), 'the screen after the shell')
    print('the shell deletes from the store and gives the screen back as the desktop\'s does; stats=1 reports')


CASES = {
    'pictures-vga': lambda run: case_pictures(run, 'vga'),
    'pictures-ega': lambda run: case_pictures(run, 'ega'),
    'pictures-herc': lambda run: case_pictures(run, 'herc'),
    'typed-keys': case_typed_keys,
    'upload-config': case_upload_config,
    'refused-upload': case_refused_upload,
    'bad-input': case_bad_input,
    'shell': case_shell,
    'controls': case_controls,
    'mouse': case_mouse,
}


def check_site_is_current(site):
    """The site must be built from the sources the desktop program is: an older page shows older pictures.
    scripts/web build marks the time it last brought the site up to date beside the site."""
    built = os.path.join(os.path.dirname(os.path.abspath(site)), 'built-from-sources')
    check(os.path.exists(built), f'{built} is missing: build the site with scripts/web build')
    sources = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'src')
    for folder, _, files in os.walk(sources):
        for name in files:
            path = os.path.join(folder, name)
            check(os.path.getmtime(path) <= os.path.getmtime(built),
                  f'the site is older than {os.path.relpath(path, os.path.join(sources, ".."))}: build it again '
                  'with scripts/web build')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--site', required=True)
    parser.add_argument('--program', required=True)
    parser.add_argument('--screenshots', required=True)
    parser.add_argument('case', choices=sorted(CASES))
    options = parser.parse_args()
    options.program = os.path.abspath(options.program)
    try:
        check_site_is_current(options.site)
        run = Run(options)
    except Failure as failure:
        print(f'FAILED: {failure}')
        return 1
    try:
        CASES[options.case](run)
    except Failure as failure:
        print(f'FAILED: {failure}')
        return 1
    finally:
        run.close()
    return 0


if __name__ == '__main__':
    sys.exit(main())
