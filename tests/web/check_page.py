#!/usr/bin/python3
"""The page in headless Chromium (a phone's viewport, touch emulated), driven over the DevTools
protocol:
  scenario  the README's screenshot scenario in the page; its pictures must match the desktop
            build's (xvfb, software GL) within PIXEL_TOLERANCE per channel on all but
            OUTLIER_SHARE of the pixels, and its state dump must equal the desktop's;
  reload    the page reloaded while it saves in a loop; the store it finds must be one whole
            save (never a torn one: no file moved aside, the launch counted, the game playing).
Also reports the page's download and its time to the first frame.
Every tool it needs (chromium, xvfb-run, the desktop build) must be there: a missing one fails.
  tests/web/check_page.py --page build-web/web --desktop build/lagoon --out build-web/check
"""
import argparse
import base64
import functools
import gzip
import http.server
import json
import os
import shutil
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

import websocket

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENARIO = 'docs/screenshots.scenario'
# The desktop's and the page's rasterisers (Mesa's llvmpipe, Chromium's SwiftShader) round
# differently at edges and in the water's gradients: a channel may differ by this much...
PIXEL_TOLERANCE = 24
# ...and this share of the pixels (edges, sparkles) may differ by more.
OUTLIER_SHARE = 0.02
# Both runs draw without multisampling, on the same clock and seed.
SAME_RUN = ['--msaa', '0', '--seed', '7', '--clock', '2026-05-01 10:00:00']
# A hang guard only: a run that takes longer has stopped.
RUN_LIMIT_S = 900


def fail(message):
    print('check_page: FAIL: ' + message, file=sys.stderr)
    sys.exit(1)


def need(tool):
    path = shutil.which(tool)
    if path is None:
        fail(tool + ' is missing (scripts/install-deps.sh web installs it)')
    return path


def read_png(data):
    """RGBA rows of an 8-bit RGB or RGBA PNG (what the game writes)."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat, width, height, kind = 8, b'', 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if tag == b'IHDR':
            width, height, depth, kind, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or kind not in (2, 6) or interlace:
                raise ValueError('an 8-bit RGB(A) PNG without interlacing is expected')
        elif tag == b'IDAT':
            idat += body
        elif tag == b'IEND':
            break
    channels = 4 if kind == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind_of_filter = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind_of_filter == 1:
                line[x] = (line[x] + left) & 255
            elif kind_of_filter == 2:
                line[x] = (line[x] + up) & 255
            elif kind_of_filter == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind_of_filter == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    if channels == 3:
        rows = [bytes(b for i in range(width) for b in row[i * 3:i * 3 + 3] + b'\xff') for row in rows]
    return width, height, rows


def compare_pictures(desktop_png, page_png):
    """The share of pixels beyond the tolerance, or a reason they cannot be compared."""
    dw, dh, drows = read_png(desktop_png)
    pw, ph, prows = read_png(page_png)
    if (dw, dh) != (pw, ph):
        return None, 'sizes differ: desktop %dx%d, page %dx%d' % (dw, dh, pw, ph)
    beyond = 0
    for drow, prow in zip(drows, prows):
        for x in range(0, len(drow), 4):
            if max(abs(drow[x + c] - prow[x + c]) for c in range(3)) > PIXEL_TOLERANCE:
                beyond += 1
    return beyond / float(dw * dh), ''


class Page:
    """One Chromium tab over the DevTools protocol."""

    def __init__(self, chromium, profile):
        self.process = subprocess.Popen(
            [chromium, '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
             '--autoplay-policy=no-user-gesture-required', '--remote-debugging-port=0', '--remote-allow-origins=*',
             '--user-data-dir=' + profile, '--no-first-run', '--window-size=390,844', 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, 'DevToolsActivePort')
        for _ in range(300):
            if os.path.exists(port_file) and open(port_file).read().count('\n') >= 1:
                break
            if self.process.poll() is not None:
                fail('chromium stopped at start (exit %s)' % self.process.returncode)
            time.sleep(0.1)
        else:
            fail('chromium did not open its debugging port')
        port = int(open(port_file).read().split('\n')[0])
        targets = json.load(urllib.request.urlopen('http://127.0.0.1:%d/json/list' % port))
        tab = next(t for t in targets if t['type'] == 'page')
        self.socket = websocket.create_connection(tab['webSocketDebuggerUrl'], timeout=RUN_LIMIT_S)
        self.next_id = 0
        self.console = []
        self.send('Runtime.enable')
        self.send('Page.enable')
        # A phone held upright: 390 x 844 CSS pixels at 3 device pixels each, with touch.
        self.send('Emulation.setDeviceMetricsOverride',
                  {'width': 390, 'height': 844, 'deviceScaleFactor': 3, 'mobile': True})
        self.send('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    def send(self, method, params=None):
        self.next_id += 1
        ask = self.next_id
        self.socket.send(json.dumps({'id': ask, 'method': method, 'params': params or {}}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('method') == 'Runtime.consoleAPICalled':
                self.console.append(' '.join(str(a.get('value', '')) for a in message['params']['args']))
            if message.get('id') == ask:
                if 'error' in message:
                    fail('%s: %s' % (method, message['error']))
                return message.get('result', {})

    def eval(self, expression):
        result = self.send('Runtime.evaluate', {'expression': expression, 'returnByValue': True, 'awaitPromise': True})
        if 'exceptionDetails' in result:
            fail('in the page, %s: %s' % (expression[:80], result['exceptionDetails'].get('text')))
        return result['result'].get('value')

    def wait_for(self, expression, what):
        started = time.monotonic()
        while time.monotonic() - started < RUN_LIMIT_S:
            if self.eval(expression):
                return
            time.sleep(0.2)
        fail('the page never came to %s; its console:\n  %s' % (what, '\n  '.join(self.console[-30:])))

    def open(self, url):
        self.send('Page.navigate', {'url': url})

    def read_file(self, path):
        text = self.eval('(() => { const b = FS.readFile(%s); let s = ""; for (let i = 0; i < b.length; i += 32768)'
                         ' s += String.fromCharCode.apply(null, b.subarray(i, i + 32768)); return btoa(s); })()'
                         % json.dumps(path))
        return base64.b64decode(text)

    def close(self):
        self.socket.close()
        self.process.terminate()
        self.process.wait()


def serve(folders):
    """The page's folder at /, and tests/web at /tests/web/, on 127.0.0.1."""

    class Handler(http.server.SimpleHTTPRequestHandler):
        def translate_path(self, path):
            path = path.split('?')[0]
            for prefix, folder in folders:
                if path.startswith(prefix):
                    return os.path.join(folder, path[len(prefix):].lstrip('/'))
            return os.path.join(folders[-1][1], path.lstrip('/'))

        def log_message(self, *args):
            pass

    Handler.extensions_map['.wasm'] = 'application/wasm'
    server = socketserver.ThreadingTCPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, 'http://127.0.0.1:%d/' % server.server_address[1]


def screenshot_names(scenario_file):
    names = []
    for line in open(scenario_file):
        words = line.split()
        if len(words) == 2 and words[0] == 'screenshot':
            names.append(words[1])
    return names


def run_desktop(desktop, out):
    """The scenario on the desktop build, in a fresh data folder: its pictures and dump."""
    need('xvfb-run')
    work = os.path.join(os.path.abspath(out), 'desktop')
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, 'docs'))
    # Its own cache folder (photo thumbnails), as fresh as the page's.
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE='1', XDG_CACHE_HOME=os.path.join(work, 'cache'))
    started = time.monotonic()
    run = subprocess.run(['xvfb-run', '-a', '-s', '-screen 0 1280x1400x24', os.path.abspath(desktop),
                          '--window', '540x1170', '--fixed-step', '--data-dir', os.path.join(work, 'data'),
                          '--assets', os.path.join(REPO, 'assets'), '--script', os.path.join(REPO, SCENARIO),
                          '--dump', os.path.join(work, 'dump.txt')] + SAME_RUN,
                         cwd=work, env=env, capture_output=True, text=True, timeout=RUN_LIMIT_S)
    if run.returncode != 0:
        fail('the desktop run failed (%d): %s' % (run.returncode, run.stderr[-2000:]))
    print('check_page: the desktop ran the scenario in %.1f s' % (time.monotonic() - started))
    return work


def check_scenario(page, base, desktop_dir, out):
    started = time.monotonic()
    query = '&'.join('arg=' + urllib.request.quote(a) for a in SAME_RUN)
    page.open(base + 'index.html?scenario=' + SCENARIO + '&' + query)
    page.wait_for('window.lagoonPage && window.lagoonPage.ended', 'the end of the scenario')
    errors = page.eval('window.lagoonPage.errors')
    code = page.eval('window.lagoonPage.code')
    if errors or code != 0:
        fail('the page ended with code %s, %s; its console:\n  %s' % (code, errors, '\n  '.join(page.console[-30:])))
    print('check_page: the page ran the scenario in %.1f s' % (time.monotonic() - started))
    page_dir = os.path.join(out, 'page')
    shutil.rmtree(page_dir, ignore_errors=True)
    os.makedirs(os.path.join(page_dir, 'docs'))
    problems = []
    dump = page.read_file('/out/dump.txt')
    open(os.path.join(page_dir, 'dump.txt'), 'wb').write(dump)
    desktop_dump = open(os.path.join(desktop_dir, 'dump.txt'), 'rb').read()
    # The dump names the data and cache folders, which are the page's own: alike once both
    # are named alike.
    page_same = dump.replace(b'/save/lagoon/', b'DATA/').replace(b'/home/web_user/.cache/lagoon/', b'CACHE/')
    desktop_same = desktop_dump.replace(os.path.join(desktop_dir, 'data').encode() + b'/', b'DATA/').replace(
        os.path.join(desktop_dir, 'cache', 'lagoon').encode() + b'/', b'CACHE/')
    if page_same != desktop_same:
        problems.append('the state dumps differ: diff %s %s' % (os.path.join(desktop_dir, 'dump.txt'),
                                                                 os.path.join(page_dir, 'dump.txt')))
    for name in screenshot_names(os.path.join(REPO, SCENARIO)):
        picture = page.read_file('/' + name)
        open(os.path.join(page_dir, name), 'wb').write(picture)
        share, why = compare_pictures(open(os.path.join(desktop_dir, name), 'rb').read(), picture)
        if share is None:
            problems.append(name + ': ' + why)
            continue
        print('check_page: %-28s %5.2f %% of the pixels beyond %d' % (name, share * 100, PIXEL_TOLERANCE))
        if share > OUTLIER_SHARE:
            problems.append('%s: %.2f %% of the pixels differ by more than %d (at most %.2f %% may)'
                            % (name, share * 100, PIXEL_TOLERANCE, OUTLIER_SHARE * 100))
    if problems:
        fail('the page and the desktop differ:\n  ' + '\n  '.join(problems))
    print('check_page: scenario: %d pictures and the dump match the desktop\'s (pictures in %s)'
          % (len(screenshot_names(os.path.join(REPO, SCENARIO))), page_dir))


def check_reload(page, base):
    # The first visit: it plays, and saves whenever the page hides (a save loop, fast).
    page.open(base + 'index.html')
    page.wait_for('!!(window.lagoonPage && window.lagoonPage.firstFrameMs !== null && Module._lagoon_page_hidden)',
                  'its first frame')
    page.eval('window.saveLoop = setInterval(() => { Module._lagoon_page_hidden(1); Module._lagoon_page_hidden(0); }, 1)')
    page.wait_for('window.lagoonPage.flushes >= 5', 'five saves written to IndexedDB')
    # Reloaded in the middle of the loop: whatever save was being written then.
    page.open(base + 'index.html?scenario=tests/web/reload.scenario')
    page.wait_for('window.lagoonPage && window.lagoonPage.ended', 'the end of the scenario after the reload')
    errors = page.eval('window.lagoonPage.errors')
    if errors or page.eval('window.lagoonPage.code') != 0:
        fail('after the reload the page ended with %s, %s' % (page.eval('window.lagoonPage.code'), errors))
    files = page.eval('FS.readdir("/save/lagoon").filter((name) => name !== "." && name !== "..")')
    aside = [name for name in files if name.startswith('prefs.db') and name not in ('prefs.db', 'prefs.db-wal', 'prefs.db-shm')]
    if aside:
        fail('after the reload the store was not whole: %s beside it' % aside)
    dump = page.read_file('/out/dump.txt').decode()
    # The first visit counted one launch and saved it; the reloaded page counts its own on top.
    launches = [line for line in dump.splitlines() if '"TotalAppLaunch"' in line]
    count = int(''.join(ch for ch in launches[0].split(':')[-1] if ch.isdigit()) or 0) if launches else 0
    if count < 2:
        fail('after the reload the save did not hold the first visit\'s launch: %s' % launches[:3])
    console = '\n'.join(page.console)
    if 'moved aside' in console or 'cannot read' in console:
        fail('after the reload the store was unreadable:\n' + console[-2000:])
    print('check_page: reload: the store read back whole after a reload during a save loop (%s)' % launches[0].strip())


def measure(page_dir):
    total = gz = 0
    for name in ('lagoon.wasm', 'lagoon.data', 'lagoon.js', 'lagoon-page.js', 'index.html'):
        data = open(os.path.join(page_dir, name), 'rb').read()
        total += len(data)
        gz += len(gzip.compress(data, 9))
        print('check_page: size %-15s %9d bytes, %9d gzipped' % (name, len(data), len(gzip.compress(data, 9))))
    print('check_page: size of the download %.1f MB, %.1f MB gzipped' % (total / 1e6, gz / 1e6))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--page', required=True)
    parser.add_argument('--desktop', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--only', choices=['scenario', 'reload'])
    options = parser.parse_args()
    chromium = need('chromium')
    for name in ('lagoon.js', 'lagoon.wasm', 'lagoon.data', 'index.html'):
        if not os.path.exists(os.path.join(options.page, name)):
            fail('%s is missing from %s (make web)' % (name, options.page))
    if not os.path.exists(options.desktop):
        fail('the desktop build %s is missing (make build)' % options.desktop)
    os.makedirs(options.out, exist_ok=True)
    measure(options.page)
    server, base = serve([('/tests/web/', os.path.join(REPO, 'tests', 'web')), ('/', os.path.abspath(options.page))])
    passed = 0
    try:
        if options.only in (None, 'scenario'):
            desktop_dir = run_desktop(options.desktop, options.out)
            with tempfile.TemporaryDirectory() as profile:
                page = Page(chromium, profile)
                check_scenario(page, base, desktop_dir, options.out)
                page.close()
            passed += 1
        if options.only in (None, 'reload'):
            with tempfile.TemporaryDirectory() as profile:
                page = Page(chromium, profile)
                page.open(base + 'index.html')
                page.wait_for('window.lagoonPage && window.lagoonPage.firstFrameMs !== null', 'its first frame')
                print('check_page: first frame %.0f ms after the page began loading'
                      % page.eval('window.lagoonPage.firstFrameMs'))
                check_reload(page, base)
                page.close()
            passed += 1
    finally:
        server.shutdown()
    print('%d passed, 0 failed' % passed)


if __name__ == '__main__':
    main()
