#!/usr/bin/env python3
"""The web page edition's figures in headless Chromium: the update rate at hold 0, the program's processor time
(its --stats line: the time it ran between the browser's turns) and the whole browser's over real-clock runs,
the size of the site, and the time from navigation to the first drawn frame.

Usage: bench/web_rates.py [SITE [SECONDS]]   (build-web/site and 30 s by default; build the site first with
scripts/web build)
"""

import gzip
import os
import statistics
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
from browser import Browser, Site  # noqa: E402

# Model Ip; H selects the time per division and two steps of Right give 20 ms/div, the first fast time base;
# three Downs select the hold time and Page Up takes it to 0 (as bench/rates.sh).
FAST = '1H<Right><Right><Down><Down><Down><PgUp>'
MODES = [
    ('start-up settings (100 ms/div, hold 30 ms)', '1<wait 1000>'),
    ('20 ms/div, hold 0', FAST),
    ('DSP X16', FAST + 'PPPP'),
    ('spectrum', FAST + 'F'),
]
LOADS = 10


def tree_cpu_seconds(root_pid):
    """Processor seconds (user and system) of a process and all its descendants."""
    ticks = os.sysconf('SC_CLK_TCK')
    children = {}
    stats = {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        pid, parent = int(entry), int(fields[1])
        children.setdefault(parent, []).append(pid)
        stats[pid] = (int(fields[11]) + int(fields[12])) / ticks
    total, stack = 0.0, [root_pid]
    while stack:
        pid = stack.pop()
        total += stats.get(pid, 0.0)
        stack.extend(children.get(pid, []))
    return total


def main():
    site_dir = sys.argv[1] if len(sys.argv) > 1 else 'build-web/site'
    seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    files = sorted(os.listdir(site_dir))
    raw = {name: os.path.getsize(os.path.join(site_dir, name)) for name in files}
    packed = {name: len(gzip.compress(open(os.path.join(site_dir, name), 'rb').read(), 9)) for name in files}
    print('| file | bytes | gzip -9 |\n|---|---:|---:|')
    for name in files:
        print(f'| `{name}` | {raw[name]} | {packed[name]} |')
    print(f'| all | {sum(raw.values())} | {sum(packed.values())} |\n')

    site = Site(site_dir)
    browser = Browser()
    page = browser.new_page()

    first = []
    for _ in range(LOADS):
        page.navigate(site.url + 'index.html')
        first.append(page.wait_for('vantiko.timing.firstFrameMs', 'the first frame'))
    print(f'navigation to the first drawn frame over {LOADS} loads: median {statistics.median(first):.0f} ms, '
          f'min {min(first):.0f} ms, max {max(first):.0f} ms\n')

    print('| mode | page | sweeps | seconds | rate | program cpu s | browser cpu s | browser cpu % |\n'
          '|---|---|---:|---:|---:|---:|---:|---:|')
    for name, keys in MODES:
        for where, params in [('bare, 640 x 480', 'bare=1&'), ('whole page, 1024 x 768', '')]:
            script = keys + f'<wait {seconds * 1000}>'
            before = tree_cpu_seconds(browser.process.pid)
            start = time.monotonic()
            page.navigate(site.url + 'index.html?' + params + 'stats=1&keys=' + urllib.parse.quote(script))
            page.wait_for_exit()
            wall = time.monotonic() - start
            cpu = tree_cpu_seconds(browser.process.pid) - before
            line = next(text for text in page.console_errors() if text.startswith('sweeps='))
            values = dict(part.split('=') for part in line.split())
            print(f'| {name} | {where} | {values["sweeps"]} | {values["seconds"]} | {values["rate"]} | '
                  f'{values["cpu"]} | {cpu:.2f} | {100 * cpu / wall:.1f} |')
    browser.close()
    site.close()


if __name__ == '__main__':
    main()
