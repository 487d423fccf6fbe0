// The page around the game: its files and arguments, the save kept in IndexedDB, sound after
// the first touch, full screen on request, pause on hiding, and the scenario runner's hooks.
//   index.html?scenario=docs/screenshots.scenario[&arg=--seed&arg=7]  runs that scenario with
//   the desktop's screenshot settings; window.lagoonPage.ended turns true at its end, with the
//   dump at /out/dump.txt and the pictures where its lines name them (read with FS.readFile).
'use strict';
(function () {
  const params = new URLSearchParams(window.location.search);
  const scenario = params.get('scenario');
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  // A scenario draws the desktop's 540 x 1170 pixels, whatever the screen's density, so its
  // pictures and dump can be laid beside the desktop's.
  if (scenario) {
    const frame = document.getElementById('frame');
    const density = window.devicePixelRatio || 1;
    frame.style.aspectRatio = 'auto';
    frame.style.width = (540 / density) + 'px';
    frame.style.height = (1170 / density) + 'px';
  }
  // What the page tells a test driving it, and a person reading the console.
  const page = window.lagoonPage = {
    ended: false, code: null, saves: 0, flushes: 0, errors: [], firstFrameMs: null, startMs: performance.now(),
  };
  const SAVE_DIR = '/save';

  // The data folder's copy in IndexedDB, written after each save: one write at a time, and a
  // save made meanwhile writes again when it is done.
  // A copy lists the folder first and reads the files later; a file the game removed in
  // between (a save's temporary) fails that copy, and the next one, of the folder as it is
  // then, is tried at once.
  let flushing = false;
  let flushAgain = false;
  let failedInARow = 0;
  function flush() {
    if (!window.FS || !FS.analyzePath(SAVE_DIR).exists) return;
    if (flushing) { flushAgain = true; return; }
    flushing = true;
    FS.syncfs(false, (error) => {
      flushing = false;
      if (error) {
        failedInARow++;
        if (failedInARow >= 3) page.errors.push('saving to the browser storage: ' + error);
        else flushAgain = true;
      } else {
        failedInARow = 0;
        page.flushes++;
      }
      if (flushAgain) { flushAgain = false; flush(); }
    });
  }

  function args() {
    const out = ['--assets', '/assets', '--data-dir', SAVE_DIR + '/lagoon'];
    if (scenario) {
      const name = '/scenarios/' + scenario.replace(/^.*\//, '');
      out.push('--script', name, '--fixed-step', '--window', '540x1170', '--dump', '/out/dump.txt');
    }
    for (const extra of params.getAll('arg')) out.push(extra);
    return out;
  }

  // The folders a scenario's screenshot and dump lines write into.
  function makeOutputFolders(text) {
    for (const line of text.split('\n')) {
      const words = line.trim().split(/\s+/);
      if ((words[0] === 'screenshot' || words[0] === 'dump') && words.length > 1 && words[1].includes('/')) {
        const folder = words[1].replace(/\/[^/]*$/, '');
        FS.mkdirTree(folder.startsWith('/') ? folder : '/' + folder);
      }
    }
  }

  window.Module = {
    canvas: canvas,
    arguments: args(),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [() => {
      ENV.ICU_DATA = '/icu';
      ENV.SDL_VIDEODRIVER = 'emscripten';
      FS.mkdir(SAVE_DIR);
      FS.mount(IDBFS, {}, SAVE_DIR);
      FS.mkdir('/out');
      FS.chdir('/');
      addRunDependency('lagoon-save');
      FS.syncfs(true, (error) => {
        if (error) page.errors.push('reading the browser storage: ' + error);
        removeRunDependency('lagoon-save');
      });
      if (scenario) {
        addRunDependency('lagoon-scenario');
        fetch(scenario).then((response) => {
          if (!response.ok) throw new Error(scenario + ': ' + response.status);
          return response.text();
        }).then((text) => {
          FS.mkdirTree('/scenarios');
          FS.writeFile('/scenarios/' + scenario.replace(/^.*\//, ''), text);
          makeOutputFolders(text);
          removeRunDependency('lagoon-scenario');
        }).catch((error) => {
          page.errors.push('cannot read the scenario ' + error);
          page.ended = true;
          status.textContent = 'Cannot read the scenario ' + scenario;
        });
      }
    }],
    onRuntimeInitialized: () => { status.textContent = ''; },
    // main has loaded the game and handed its frames to the page's animation frames: the
    // next one draws the first picture (this one is asked for after the game's).
    postRun: [() => { requestAnimationFrame(() => { page.firstFrameMs = performance.now(); }); }],
    lagoonSaved: () => { page.saves++; flush(); },
    lagoonEnded: (code) => {
      page.code = code;
      page.ended = true;
      flush();
    },
    onAbort: (what) => { page.errors.push('aborted: ' + what); page.ended = true; },
  };

  // Browsers start sound only after a touch, a click or a key.
  function unlockSound() {
    const context = window.Module.SDL2 && window.Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  for (const kind of ['pointerdown', 'touchend', 'keydown']) document.addEventListener(kind, unlockSound, true);

  document.getElementById('fullscreen').addEventListener('click', () => {
    const frame = document.getElementById('frame');
    if (document.fullscreenElement) document.exitFullscreen();
    else if (frame.requestFullscreen) frame.requestFullscreen().catch(() => {});
    canvas.focus();
  });

  // A hidden page gets no frames: the game pauses and saves now, and the save is written
  // to IndexedDB before the tab may close.
  function hidden(isHidden) {
    if (window.Module._lagoon_page_hidden) window.Module._lagoon_page_hidden(isHidden ? 1 : 0);
    if (isHidden) flush();
  }
  document.addEventListener('visibilitychange', () => hidden(document.visibilityState === 'hidden'));
  window.addEventListener('pagehide', () => hidden(true));
  window.addEventListener('pageshow', (event) => { if (event.persisted) hidden(false); });

  if ('serviceWorker' in navigator && !scenario) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('no offline copy: ' + error));
  }
})();
