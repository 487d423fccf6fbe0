#!/usr/bin/python3
"""The page in headless Chromium (a phone's viewport, touch emulated), driven over the DevTools
protocol:
  scenario  the README's screenshot scenario in the page; its pictures must match the desktop
            build's (xvfb, software GL) within PIXEL_TOLERANCE per channel on all but
            OUTLIER_SHARE of the pixels, and its state dump must equal the desktop's;
  reload    the page reloaded while it saves in a loop; the store it finds must be one whole
            save (never a torn one: no file moved aside, the launch counted, the game playing).
  offline   once the service worker controls the page, the server is stopped and the page
            reloaded: it must load from the kept copy and the game start.
  hidden    the page hidden while the game plays: the save must reach IndexedDB, and the game's
            clock (the save's time) stand still while hidden and run again once shown.
  refill    the food meter emptied, the tab hidden and the browser closed, the page opened again
            in the same profile on a clock five minutes on: the meter must have refilled by the
            time away.
Also reports the page's download and its time to the first frame.
Every tool it needs (chromium, xvfb-run, the desktop build) must be there: a missing one fails.
  tests/web/check_page.py --page build-web/web --desktop build/lagoon --out build-web/check
"""
import argparse
import base64
import calendar
import gzip
import json
import os
import shutil
import sqlite3
import subprocess
import tempfile
import time
import urllib.request

from page_driver import OUTLIER_SHARE, PIXEL_TOLERANCE, RUN_LIMIT_S, Page, compare_pictures, fail, need, read_png, serve

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENARIO = 'docs/screenshots.scenario'
# Both runs draw without multisampling, on the same clock and seed.
SAME_RUN = ['--msaa', '0', '--seed', '7', '--clock', '2026-05-01 10:00:00']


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


# The save's files: the store and its write-ahead log.
STORE = 'prefs.db'
# What the hidden and refill checks start from.
START_CLOCK = '2026-05-01 10:00:00'
# The shorter waits of the offline, hidden and refill checks: a page that loads does so well
# within this; one that does not has failed.
STEP_LIMIT_S = 180
# How long the hidden check keeps the page hidden, and then shown, in real seconds.
HIDDEN_S = 8
# The refill check's second visit comes this long after the first: half an empty meter...
AWAY_S = 300
# ...which refills in this many seconds away, as on the desktop.
FULL_REFILL_S = 600
# A meter below this is spent.
SPENT = 0.05
# The save's files as IndexedDB holds them, in base64.
READ_INDEXEDDB = '''new Promise((resolve, reject) => {
  const ask = indexedDB.open("/save");
  ask.onerror = () => reject(ask.error);
  ask.onsuccess = () => {
    const db = ask.result, out = {};
    if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); resolve(out); return; }
    const walk = db.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA").openCursor();
    walk.onerror = () => reject(walk.error);
    walk.onsuccess = () => {
      const at = walk.result;
      if (!at) { db.close(); resolve(out); return; }
      const key = String(at.key);
      if (key.startsWith("/save/lagoon/prefs.db") && at.value.contents) {
        let s = "";
        for (let i = 0; i < at.value.contents.length; i += 32768)
          s += String.fromCharCode.apply(null, at.value.contents.subarray(i, i + 32768));
        out[key.replace(/^.*\\//, "")] = btoa(s);
      }
      at.continue();
    };
  };
})'''


def store_values(files, keys):
    """The values of `keys` in a store given as {file name: bytes} (the store and its log)."""
    if STORE not in files:
        return {}
    with tempfile.TemporaryDirectory() as folder:
        for name, data in files.items():
            open(os.path.join(folder, name), 'wb').write(data)
        # A copy: reading the log builds its index beside it.
        db = sqlite3.connect(os.path.join(folder, STORE))
        try:
            rows = db.execute('SELECT key, value FROM prefs WHERE key IN (%s)' % ','.join('?' * len(keys)), keys)
            return dict(rows.fetchall())
        finally:
            db.close()


def saved_in_indexeddb(page, keys):
    """The save as IndexedDB holds it: what a reload or a new tab would find."""
    files = page.eval(READ_INDEXEDDB)
    return store_values({name: base64.b64decode(data) for name, data in files.items()}, keys)


def saved_in_memory(page, keys):
    """The save as the game wrote it, in the page's own file system."""
    files = {}
    for name in (STORE, STORE + '-wal'):
        if page.eval('FS.analyzePath(%s).exists' % json.dumps('/save/lagoon/' + name)):
            files[name] = page.read_file('/save/lagoon/' + name)
    return store_values(files, keys)


def seconds_of(clock_text, what):
    """A saved or given local time in seconds (differences only)."""
    try:
        return calendar.timegm(time.strptime(clock_text or '', '%Y-%m-%d %H:%M:%S'))
    except ValueError:
        fail('%s: %r is not a time' % (what, clock_text))


def check_offline(chromium, page_dir):
    # A server of its own, stopped half way.
    server, base = serve([('/', page_dir)])
    stopped = False
    # The service worker's processes may still write to the profile as the browser closes.
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as profile:
        page = Page(chromium, profile)
        try:
            page.open(base + 'index.html')
            page.wait_for('!!(window.lagoonPage && window.lagoonPage.firstFrameMs !== null)', 'its first frame online',
                          STEP_LIMIT_S)
            page.wait_for('!!navigator.serviceWorker.controller', 'a service worker controlling it', STEP_LIMIT_S)
            server.shutdown()
            server.server_close()
            stopped = True
            try:
                urllib.request.urlopen(base + 'index.html', timeout=5)
                fail('offline: the server still answers after it was stopped')
            except OSError:
                pass
            page.open(base + 'index.html')
            page.wait_for('!!(window.lagoonPage && (window.lagoonPage.firstFrameMs !== null || window.lagoonPage.ended))',
                          'its first frame offline (from the service worker\'s copy)', STEP_LIMIT_S)
            errors = page.eval('window.lagoonPage.errors')
            if errors or page.eval('window.lagoonPage.ended'):
                fail('offline: the page ended or failed: %s; its console:\n  %s' % (errors, '\n  '.join(page.console[-30:])))
            print('check_page: offline: with the server stopped the page loaded from the service worker\'s copy and'
                  ' the game started (first frame %.0f ms)' % page.eval('window.lagoonPage.firstFrameMs'))
        finally:
            page.close()
            if not stopped:
                server.shutdown()


def set_hidden(page, hidden):
    """The page hidden or shown, as a switch to another tab does: the game and the page's
    script both learn it from document.hidden and its visibilitychange."""
    page.eval('(() => { const hidden = %s;'
              ' Object.defineProperty(document, "hidden", {configurable: true, get: () => hidden});'
              ' Object.defineProperty(document, "visibilityState", {configurable: true,'
              '   get: () => hidden ? "hidden" : "visible"});'
              ' document.dispatchEvent(new Event("visibilitychange")); return true; })()' % ('true' if hidden else 'false'))


def wait_for_saved_time(page, unlike, what):
    """The saved time in IndexedDB once it is other than `unlike`: a newer save has reached it."""
    started = time.monotonic()
    while time.monotonic() - started < STEP_LIMIT_S:
        saved = saved_in_indexeddb(page, ['LastTime']).get('LastTime')
        if saved is not None and saved != unlike:
            return saved
        time.sleep(0.2)
    fail('hidden: %s never reached IndexedDB (it holds the save of %s); its console:\n  %s'
         % (what, unlike, '\n  '.join(page.console[-30:])))


def check_hidden(chromium, base):
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as profile:
        page = Page(chromium, profile)
        try:
            page.open(base + 'index.html?arg=--clock&arg=' + urllib.request.quote(START_CLOCK))
            page.wait_for('!!(window.lagoonPage && window.lagoonPage.firstFrameMs !== null && Module._lagoon_page_hidden)',
                          'its first frame', STEP_LIMIT_S)
            time.sleep(HIDDEN_S)
            before = saved_in_indexeddb(page, ['LastTime']).get('LastTime')
            set_hidden(page, True)
            hidden_at = wait_for_saved_time(page, before, 'the save made on hiding')
            saves = page.eval('window.lagoonPage.saves')
            time.sleep(HIDDEN_S)
            set_hidden(page, False)
            page.wait_for('window.lagoonPage.saves > %d' % saves, 'the save made on showing', STEP_LIMIT_S)
            shown_at = saved_in_memory(page, ['LastTime']).get('LastTime')
            time.sleep(HIDDEN_S)
            set_hidden(page, True)
            hidden_again_at = wait_for_saved_time(page, hidden_at, 'the save made on hiding again')
            set_hidden(page, False)
            errors = page.eval('window.lagoonPage.errors')
            if errors:
                fail('hidden: the page failed: %s' % errors)
        finally:
            page.close()
    stood = seconds_of(shown_at, 'the save on showing') - seconds_of(hidden_at, 'the save on hiding')
    ran = seconds_of(hidden_again_at, 'the save on hiding again') - seconds_of(shown_at, 'the save on showing')
    # Saved times are whole seconds: a stopped clock may still cross one.
    if stood > 1:
        fail('hidden: the game\'s clock ran on while the page was hidden: %d s of the %d s (saved %s on hiding,'
             ' %s on showing)' % (stood, HIDDEN_S, hidden_at, shown_at))
    if ran < 2:
        fail('hidden: the game\'s clock did not run once the page was shown again: %d s in %d s (saved %s, then %s)'
             % (ran, HIDDEN_S, shown_at, hidden_again_at))
    print('check_page: hidden: the save reached IndexedDB on hiding (%s); the game\'s clock moved %d s while'
          ' hidden %d s, and %d s in %d s shown' % (hidden_at, stood, HIDDEN_S, ran, HIDDEN_S))


def visit(chromium, profile, base, scenario, clock, what):
    """A tab in `profile` that runs `scenario` on `clock` and plays on (--stay); the page."""
    page = Page(chromium, profile)
    page.open(base + 'index.html?scenario=' + scenario + '&arg=--stay&arg=--clock&arg=' + urllib.request.quote(clock))
    page.wait_for('!!(window.lagoonPage && (window.lagoonPage.ended || window.lagoonPage.firstFrameMs !== null))',
                  'the game playing after ' + what + '\'s scenario', STEP_LIMIT_S)
    if page.eval('window.lagoonPage.errors') or page.eval('window.lagoonPage.code'):
        fail('refill: %s ended with %s, %s' % (what, page.eval('window.lagoonPage.code'),
                                              page.eval('window.lagoonPage.errors')))
    return page


def check_refill(chromium, base):
    later = time.strftime('%Y-%m-%d %H:%M:%S', time.gmtime(seconds_of(START_CLOCK, 'the start') + AWAY_S))
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as profile:
        # The first visit empties the meter and plays on; the tab is hidden, as closing it
        # hides it first, and its save goes to IndexedDB.
        page = visit(chromium, profile, base, 'tests/web/refill_spend.scenario', START_CLOCK, 'the first visit')
        try:
            set_hidden(page, True)
            started = time.monotonic()
            while True:
                left = saved_in_indexeddb(page, ['FoodMeter', 'LastTime'])
                # The meter refills slowly while the game plays, too.
                if left.get('FoodMeter') is not None and left['FoodMeter'] < SPENT and left.get('LastTime'):
                    break
                if time.monotonic() - started > STEP_LIMIT_S:
                    fail('refill: the empty meter never reached IndexedDB (it holds %s)' % left)
                time.sleep(0.2)
        finally:
            # The tab and the browser closed: nothing of the first visit lives on but its storage.
            page.close()
        page = visit(chromium, profile, base, 'tests/web/refill_back.scenario', later, 'the second visit')
        try:
            # Its meter as the game saves it on hiding, at once.
            set_hidden(page, True)
            page.wait_for('window.lagoonPage.saves > 0', 'the second visit\'s save on hiding', STEP_LIMIT_S)
            back = saved_in_memory(page, ['FoodMeter'])
        finally:
            page.close()
    away = seconds_of(later, 'the second clock') - seconds_of(left['LastTime'], 'the first visit\'s save')
    expected = left['FoodMeter'] + away / float(FULL_REFILL_S)
    meter = back.get('FoodMeter')
    # The second visit's own few frames add next to nothing.
    if meter is None or abs(meter - expected) > 0.01:
        fail('refill: after %d s away the meter is %s, not %.3f (the first visit saved %.3f at %s)'
             % (away, meter, expected, left['FoodMeter'], left['LastTime']))
    print('check_page: refill: the meter saved at %.3f at %s was %.3f in a new tab at %s (%d s away)'
          % (left['FoodMeter'], left['LastTime'], meter, later, away))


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
    parser.add_argument('--only', choices=['scenario', 'reload', 'offline', 'hidden', 'refill'])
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
        if options.only in (None, 'offline'):
            check_offline(chromium, os.path.abspath(options.page))
            passed += 1
        if options.only in (None, 'hidden'):
            check_hidden(chromium, base)
            passed += 1
        if options.only in (None, 'refill'):
            check_refill(chromium, base)
            passed += 1
    finally:
        server.shutdown()
    print('%d passed, 0 failed' % passed)


if __name__ == '__main__':
    main()
