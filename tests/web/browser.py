"""The browser tests' harness: the site served on 127.0.0.1, headless Chromium driven through the DevTools
protocol over a pipe, and a PNG reader, all with Python's standard library.

Every wait is for a condition (a page title, a file in the page's store); the time limits only turn a hang
into a failure.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import zlib

CONDITION_LIMIT_S = 180


class Failure(Exception):
    pass


# --- The site ----------------------------------------------------------------------------------------------------

class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, '.wasm': 'application/wasm',
                      '.js': 'text/javascript'}

    def log_message(self, *args):
        pass

    def end_headers(self):
        # Each page load fetches the site as it is on disk.
        self.send_header('Cache-Control', 'no-store')
        super().end_headers()


class Site:
    """The site's directory served over HTTP on 127.0.0.1, on a port of its own."""

    def __init__(self, directory):
        if not os.path.isfile(os.path.join(directory, 'index.html')):
            raise Failure(f'no site in {directory}: build it with scripts/web build')
        handler = functools.partial(_QuietHandler, directory=directory)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = f'http://127.0.0.1:{self.server.server_address[1]}/'

    def close(self):
        self.server.shutdown()
        self.server.server_close()


# --- The browser -------------------------------------------------------------------------------------------------

def find_chromium():
    for candidate in [os.environ.get('VANTIKO_CHROMIUM'), 'chromium-headless-shell', 'chromium']:
        if candidate and shutil.which(candidate):
            return shutil.which(candidate)
    raise Failure('no headless Chromium: install chromium-headless-shell (scripts/install-deps.sh --web)')


class Browser:
    """Headless Chromium with an empty profile of its own, spoken to over --remote-debugging-pipe."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix='vantiko-browser-')
        commands_read, self.commands = os.pipe()
        self.replies, replies_write = os.pipe()
        args = [find_chromium(), '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--user-data-dir=' + self.profile, '--remote-debugging-pipe', '--window-size=1024,768',
                '--force-device-scale-factor=1', 'about:blank']
        # Chromium's sandbox cannot start as root; an ordinary user keeps it.
        if hasattr(os, 'geteuid') and os.geteuid() == 0:
            args.insert(1, '--no-sandbox')

        def pipes_as_3_and_4():
            # Moved out of the way first: either end may already be 3 or 4. Python's own descriptors are closed
            # at exec; the two made here are the only ones the browser inherits.
            high_read, high_write = os.dup(commands_read), os.dup(replies_write)
            os.dup2(high_read, 3)
            os.dup2(high_write, 4)

        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL if not os.environ.get('VANTIKO_BROWSER_LOG') else None, close_fds=False, preexec_fn=pipes_as_3_and_4)
        os.close(commands_read)
        os.close(replies_write)
        self.buffer = b''
        self.next_id = 0
        self.events = []

    def close(self):
        try:
            self.call('Browser.close')
        except Exception:
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for fd in (self.commands, self.replies):
            os.close(fd)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self):
        while b'\0' not in self.buffer:
            chunk = os.read(self.replies, 1 << 16)
            if not chunk:
                raise Failure('the browser went away')
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b'\0', 1)
        return json.loads(message)

    def call(self, method, params=None, session=None):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params or {}}
        if session:
            message['sessionId'] = session
        os.write(self.commands, json.dumps(message).encode() + b'\0')
        while True:
            reply = self._read_message()
            if reply.get('id') == self.next_id:
                if 'error' in reply:
                    raise Failure(f'{method}: {reply["error"]}')
                return reply.get('result', {})
            if 'method' in reply:
                self.events.append(reply)

    def new_page(self):
        target = self.call('Target.createTarget', {'url': 'about:blank'})['targetId']
        session = self.call('Target.attachToTarget', {'targetId': target, 'flatten': True})['sessionId']
        return Page(self, session)


class Page:
    """One tab: navigation, script, keys, files and screenshots."""

    def __init__(self, browser, session):
        self.browser = browser
        self.session = session
        for domain in ('Page', 'Runtime', 'DOM'):
            self.call(domain + '.enable')

    def call(self, method, params=None):
        return self.browser.call(method, params, self.session)

    def navigate(self, url):
        self.browser.events.clear()
        self.call('Page.navigate', {'url': url})
        self.wait_for("document.readyState === 'complete' && typeof window.vantiko === 'object' && "
                      "vantiko.started()", 'the program to start')

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                                'awaitPromise': True})
        if 'exceptionDetails' in result:
            raise Failure(f'{expression}: {result["exceptionDetails"]}')
        return result['result'].get('value')

    def wait_for(self, expression, what=None):
        end = time.monotonic() + CONDITION_LIMIT_S
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > end:
                raise Failure(f'waited {CONDITION_LIMIT_S} s in vain for {what or expression}')
            # Asking again at once would keep the page from running; a turn of its event loop is enough.
            self.evaluate('new Promise(resolve => setTimeout(resolve, 20))')

    def wait_until(self, predicate, what):
        """Waits for a condition outside the page, such as a file the browser writes, letting the page run."""
        end = time.monotonic() + CONDITION_LIMIT_S
        while not predicate():
            if time.monotonic() > end:
                raise Failure(f'waited {CONDITION_LIMIT_S} s in vain for {what}')
            self.evaluate('new Promise(resolve => setTimeout(resolve, 20))')

    def wait_for_exit(self):
        title = self.wait_for("document.title.startsWith('vantiko: exit') && document.title", 'the end of the run')
        return int(title.rsplit(' ', 1)[1])

    def wait_for_stored(self, name):
        self.wait_for(f'vantiko.files().includes({json.dumps(name)}) && vantiko.settled()',
                      f'{name} in the page\'s store')

    def stored(self, name):
        data = self.evaluate(f'(() => {{ const b = vantiko.read({json.dumps(name)}); let s = ""; '
                             f'for (let i = 0; i < b.length; i += 8192) '
                             f's += String.fromCharCode.apply(null, b.subarray(i, i + 8192)); return btoa(s); }})()')
        return base64.b64decode(data)

    def final_picture(self):
        data = self.evaluate('(() => { const b = vantiko.finalPicture(); if (!b) return null; let s = ""; '
                             'for (let i = 0; i < b.length; i += 8192) '
                             's += String.fromCharCode.apply(null, b.subarray(i, i + 8192)); return btoa(s); })()')
        return base64.b64decode(data) if data else None

    def screenshot(self, width, height):
        shot = self.call('Page.captureScreenshot', {'format': 'png', 'clip': {
            'x': 0, 'y': 0, 'width': width, 'height': height, 'scale': 1}})
        return base64.b64decode(shot['data'])

    def console_errors(self):
        lines = []
        for event in self.browser.events:
            if event.get('method') == 'Runtime.consoleAPICalled' and event['params']['type'] in ('error', 'warning'):
                lines.append(' '.join(str(a.get('value', '')) for a in event['params']['args']))
        return lines

    def upload(self, selector, path):
        root = self.call('DOM.getDocument')['root']['nodeId']
        node = self.call('DOM.querySelector', {'nodeId': root, 'selector': selector})['nodeId']
        self.call('DOM.setFileInputFiles', {'nodeId': node, 'files': [path]})

    def press(self, key, code, text=None, modifiers=0, windows_code=0):
        """One key typed through the browser's input, as a keyboard types it, once the program has taken the
        keys typed before (its keyboard buffer holds 15, as the PC's did)."""
        self.wait_for('!vantiko.keysWaiting()', 'the program to take the keys typed before')
        down = {'type': 'keyDown' if text else 'rawKeyDown', 'key': key, 'code': code, 'modifiers': modifiers,
                'windowsVirtualKeyCode': windows_code, 'nativeVirtualKeyCode': windows_code}
        if text:
            down['text'] = text
            down['unmodifiedText'] = text
        self.call('Input.dispatchKeyEvent', down)
        self.call('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': key, 'code': code, 'modifiers': modifiers,
                                             'windowsVirtualKeyCode': windows_code})

    def mouse(self, kind, x, y, button='none', buttons=0, delta_y=0, modifiers=0):
        """One mouse event through the browser's input at (x, y) of the page: kind is mousePressed,
        mouseReleased, mouseMoved or mouseWheel (delta_y as the page scrolls, negative upward)."""
        event = {'type': kind, 'x': x, 'y': y, 'button': button, 'buttons': buttons, 'modifiers': modifiers,
                 'clickCount': 1 if kind in ('mousePressed', 'mouseReleased') else 0}
        if kind == 'mouseWheel':
            event.update({'deltaX': 0, 'deltaY': delta_y})
        self.call('Input.dispatchMouseEvent', event)


# --- Pictures ----------------------------------------------------------------------------------------------------

def read_png(data):
    """The pixels of a PNG file (8-bit grey, RGB, RGBA or colour-mapped at any depth), as rows of 0xRRGGBB."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise Failure('not a PNG file')
    at, idat, palette = 8, b'', []
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = [body[i] << 16 | body[i + 1] << 8 | body[i + 2] for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            idat += body
    if interlace != 0:
        raise Failure('interlaced PNG')
    channels = {0: 1, 2: 3, 3: 1, 6: 4}[colour]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        filter_type = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if filter_type == 1:
                line[i] = (line[i] + a) & 255
            elif filter_type == 2:
                line[i] = (line[i] + b) & 255
            elif filter_type == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif filter_type == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if colour == 3 or colour == 0:
            per_byte = 8 // depth if depth < 8 else 1
            values = []
            for x in range(width):
                if depth < 8:
                    byte = line[x // per_byte]
                    shift = 8 - depth * (x % per_byte + 1)
                    values.append((byte >> shift) & ((1 << depth) - 1))
                else:
                    values.append(line[x])
            if colour == 3:
                rows.append([palette[v] for v in values])
            else:
                rows.append([v * 0x010101 * (255 // ((1 << depth) - 1)) for v in values])
        else:
            rows.append([line[x * channels] << 16 | line[x * channels + 1] << 8 | line[x * channels + 2]
                         for x in range(width)])
    return rows


def monitor_picture(screen):
    """The screen as a presenter shows it at scale 1: 4:3, each picture row the screen row at its centre."""
    width, height = len(screen[0]), len(screen)
    picture_height = width * 3 // 4
    return [screen[(2 * p + 1) * height // (2 * picture_height)] for p in range(picture_height)]


def differing_pixels(a, b):
    if len(a) != len(b) or len(a[0]) != len(b[0]):
        raise Failure(f'pictures of different sizes: {len(a[0])}x{len(a)} and {len(b[0])}x{len(b)}')
    return sum(1 for row_a, row_b in zip(a, b) for pa, pb in zip(row_a, row_b) if pa != pb)
