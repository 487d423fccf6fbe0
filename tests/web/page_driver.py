#!/usr/bin/python3
"""The page checks' driver: headless Chromium over the DevTools protocol (`Page`), the page's
files served on 127.0.0.1 (`serve`), PNGs read and compared, and the one way a check fails."""
import base64
import http.server
import json
import os
import shutil
import socketserver
import struct
import subprocess
import sys
import threading
import time
import urllib.request
import zlib

import websocket


# The desktop's and the page's rasterisers (Mesa's llvmpipe, Chromium's SwiftShader) round
# differently at edges and in the water's gradients: a channel may differ by this much...
PIXEL_TOLERANCE = 24
# ...and this share of the pixels (edges, sparkles) may differ by more.
OUTLIER_SHARE = 0.02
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
        # A profile opened before keeps the last browser's port: wait for this one's.
        port_file = os.path.join(profile, 'DevToolsActivePort')
        if os.path.exists(port_file):
            os.remove(port_file)
        self.process = subprocess.Popen(
            [chromium, '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
             '--autoplay-policy=no-user-gesture-required', '--remote-debugging-port=0', '--remote-allow-origins=*',
             '--user-data-dir=' + profile, '--no-first-run', '--window-size=390,844', 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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

    def wait_for(self, expression, what, limit_s=RUN_LIMIT_S):
        started = time.monotonic()
        while time.monotonic() - started < limit_s:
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

        # Never from the browser's HTTP cache: a page loaded offline came from the service
        # worker's copy.
        def end_headers(self):
            self.send_header('Cache-Control', 'no-store')
            super().end_headers()

    Handler.extensions_map['.wasm'] = 'application/wasm'
    server = socketserver.ThreadingTCPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, 'http://127.0.0.1:%d/' % server.server_address[1]
