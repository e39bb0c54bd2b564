// The page around the instrument: its run options from the address, the canvas, the keys, the file store in the
// browser's IndexedDB and the controls beside the canvas. Emscripten puts this ahead of the program's own
// script (--pre-js), so it reaches the file system and the program's memory; the program calls it through
// Module.page (src/platform/web/webpresenter.cpp).
(function () {
  'use strict';

  const STORE = '/store';                 // the program's working directory, kept in IndexedDB
  const SYNC_DELAY_MS = 200;              // a burst of writes goes to IndexedDB as one
  const KEY_MOD_ALT = 1;
  const KEY_MOD_CTRL = 2;
  const KEY_MOD_SHIFT = 8;
  const STRING_BYTES = 64;

  // --- Run options from the address ---------------------------------------------------------------------------

  // The address's parameters, decoded as written: '+' stays '+', since it is a key of the key scripts.
  function readParameters(search) {
    const params = {};
    for (const part of search.replace(/^\?/, '').split('&')) {
      if (part === '') continue;
      const equals = part.indexOf('=');
      const name = equals < 0 ? part : part.slice(0, equals);
      const value = equals < 0 ? '' : part.slice(equals + 1);
      try {
        params[decodeURIComponent(name)] = decodeURIComponent(value);
      } catch (e) {
        params[name] = value;
      }
    }
    return params;
  }

  // The program's run options: a page with a key script runs as a run without a window does, ending when its
  // keys are used up; its canvas shows the screen all the same.
  function runOptions(params) {
    const args = [];
    if ('keys' in params) args.push('--headless', '--keys=' + params.keys);
    if ('clock' in params && params.clock !== 'real') {
      const clock = params.clock;
      if (clock === 'virtual') args.push('--virtual-clock');
      else args.push('--virtual-clock=' + (clock.startsWith('virtual=') ? clock.slice('virtual='.length) : clock));
    }
    for (const name of ['adapter', 'scale', 'phosphor']) {
      if (name in params) args.push('--' + name + '=' + params[name]);
    }
    if (params.bare === '1' && !('scale' in params)) args.push('--scale=1');
    if ('stats' in params && params.stats !== '0') args.push(params.stats === '1' ? '--stats' : '--stats=' + params.stats);
    return args;
  }

  const params = readParameters(location.search);
  const bare = params.bare === '1';
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const context = canvas.getContext('2d', {alpha: false});
  const messages = document.getElementById('messages');
  const status = document.getElementById('status');
  let running = false;       // the program is running: keys go to it
  let started = false;       // the program has started (and may have ended since)

  if (bare) {
    document.body.classList.add('bare');
    document.body.replaceChildren(canvas);
  }

  function showMessage(text) {
    if (!bare) messages.textContent += text + '\n';
  }

  function showStatus(text) {
    if (!bare) status.textContent = text;
  }

  // --- The program's waits --------------------------------------------------------------------------------------

  // The rest the program is in, if any: ending it early hands a typed key over at once.
  let wake = null;
  const turns = new MessageChannel();
  turns.port1.onmessage = () => {
    if (wake) wake();
  };

  function rest(ms) {
    return new Promise(resolve => {
      let timer = 0;
      const done = () => {
        if (wake !== done) return;
        wake = null;
        clearTimeout(timer);
        resolve();
      };
      wake = done;
      // A turn alone is a message to ourselves: a timer would be held back to 4 ms once timers nest.
      if (ms > 0) timer = setTimeout(done, Math.ceil(ms));
      else turns.port2.postMessage(0);
    });
  }

  // --- The canvas -----------------------------------------------------------------------------------------------

  let image = null;
  let imageAt = 0;
  const timing = {firstFrameMs: null};

  function stageWidth() {
    return Math.round(stage.clientWidth * devicePixelRatio);
  }

  function stageHeight() {
    return Math.round(stage.clientHeight * devicePixelRatio);
  }

  // The canvas has as many pixels as it covers on the display, so the program's picture is never smoothed.
  function sizeCanvas(width, height, fixedSize) {
    canvas.width = width;
    canvas.height = height;
    canvas.classList.toggle('fill', !fixedSize);
    canvas.style.width = fixedSize ? width / devicePixelRatio + 'px' : '';
    canvas.style.height = fixedSize ? height / devicePixelRatio + 'px' : '';
    image = null;
  }

  function showRect(pixels, width, height, x, y, w, h) {
    if (image === null || imageAt !== pixels || image.width !== width || image.height !== height ||
        image.data.buffer !== HEAPU8.buffer) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
      imageAt = pixels;
    }
    context.putImageData(image, 0, 0, x, y, w, h);
    if (timing.firstFrameMs === null) timing.firstFrameMs = performance.now();
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else stage.requestFullscreen().catch(() => {});
    canvas.focus();
  }

  new ResizeObserver(() => {
    if (running) Module._webStageResized();
    if (wake) wake();
  }).observe(stage);

  // --- Keys -----------------------------------------------------------------------------------------------------

  let scratch = 0;
  const encoder = new TextEncoder();

  function cString(text, at) {
    const bytes = encoder.encode(text).slice(0, STRING_BYTES - 1);
    HEAPU8.set(bytes, at);
    HEAPU8[at + bytes.length] = 0;
    return at;
  }

  // Every key the program takes is kept from the browser (Esc, Backspace, the function keys ...), so that the
  // page's own shortcuts do not act while the canvas has the focus.
  canvas.addEventListener('keydown', event => {
    if (!running || event.metaKey) return;
    const modifiers = (event.altKey ? KEY_MOD_ALT : 0) | (event.ctrlKey ? KEY_MOD_CTRL : 0) |
                      (event.shiftKey ? KEY_MOD_SHIFT : 0);
    const taken = Module._webKeyDown(cString(event.code, scratch), cString(event.key, scratch + STRING_BYTES),
                                     modifiers, event.repeat ? 1 : 0);
    if (!taken) return;
    event.preventDefault();
    event.stopPropagation();
    if (wake) wake();
  });
  stage.addEventListener('mousedown', () => canvas.focus());

  // --- The mouse ------------------------------------------------------------------------------------------------

  // Positions go to the program in the canvas's own pixels, whatever size the page shows the canvas at.
  function canvasPoint(event) {
    const box = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - box.left) * canvas.width / box.width),
            Math.floor((event.clientY - box.top) * canvas.height / box.height)];
  }

  canvas.addEventListener('mousedown', event => {
    if (!running || event.button !== 0) return;
    const [x, y] = canvasPoint(event);
    if (Module._webMouseButton(x, y, 1) && wake) wake();
  });
  // Moves and the button's release count wherever the pointer is, so that a drag may leave the canvas.
  window.addEventListener('mousemove', event => {
    if (!running || (event.buttons & 1) === 0) return;
    const [x, y] = canvasPoint(event);
    if (Module._webMouseMove(x, y) && wake) wake();
  });
  window.addEventListener('mouseup', event => {
    if (running && event.button === 0) Module._webMouseButton(0, 0, 0);
  });

  // A notch is one step of a mouse wheel: 100 pixels or 3 lines of the browser's scrolling, less a touchpad's
  // small steps adding up. Shift turns a wheel sideways in some browsers, so either direction counts.
  const WHEEL_NOTCH = [100, 3, 1];   // by deltaMode: pixels, lines, pages
  let wheelRest = 0;
  canvas.addEventListener('wheel', event => {
    if (!running) return;
    event.preventDefault();
    wheelRest += (event.deltaY !== 0 ? event.deltaY : event.deltaX) / WHEEL_NOTCH[event.deltaMode];
    const notches = Math.trunc(wheelRest);
    if (notches === 0) return;
    wheelRest -= notches;
    const [x, y] = canvasPoint(event);
    // Scrolling down (a positive delta) turns the wheel toward the user.
    if (Module._webMouseWheel(x, y, -notches, event.shiftKey ? 1 : 0) && wake) wake();
  }, {passive: false});

  // --- The file store -------------------------------------------------------------------------------------------

  const store = {dirty: false, syncing: false, timer: 0, syncs: 0, ready: false};

  function settled() {
    return store.ready && !store.dirty && !store.syncing && store.timer === 0;
  }

  function syncStore() {
    store.timer = 0;
    if (store.syncing) return;
    store.syncing = true;
    store.dirty = false;
    FS.syncfs(false, error => {
      store.syncing = false;
      store.syncs++;
      if (error) showMessage('vantiko: the file store could not be saved in the browser: ' + error);
      listFiles();
      if (store.dirty) scheduleSync();
    });
  }

  function scheduleSync() {
    store.dirty = true;
    if (store.timer === 0 && !store.syncing) store.timer = setTimeout(syncStore, SYNC_DELAY_MS);
  }

  // Every change the program makes to its files reaches IndexedDB shortly after.
  function watchStore() {
    for (const name of ['write', 'close', 'unlink', 'rename', 'truncate', 'ftruncate']) {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        scheduleSync();
        return result;
      };
    }
  }

  function mountStore() {
    FS.mkdir(STORE);
    FS.mount(IDBFS, {}, STORE);
    FS.chdir(STORE);
    addRunDependency('store');
    FS.syncfs(true, error => {
      if (error) showMessage('vantiko: the browser keeps no files for this page (' + error + '); they last until it closes');
      watchStore();
      store.ready = true;
      listFiles();
      removeRunDependency('store');
    });
  }

  function storedNames() {
    // Names that begin with '.' are the program's own passing files, as the directory search hides them.
    return FS.readdir(STORE).filter(name => !name.startsWith('.') &&
                                            FS.isFile(FS.stat(STORE + '/' + name).mode)).sort();
  }

  function readStored(name) {
    return FS.readFile(STORE + '/' + name);
  }

  // --- The controls ---------------------------------------------------------------------------------------------

  const fileList = document.getElementById('files');
  let finalPicture = null;

  function download(name, bytes, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: type || 'application/octet-stream'}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function listFiles() {
    if (bare) return;
    const chosen = fileList.value;
    fileList.replaceChildren(...storedNames().map(name => new Option(name, name, false, name === chosen)));
  }

  // The log written last: the newest file that is neither a configuration nor a screenshot.
  function currentLog() {
    let newest = null;
    let newestTime = -1;
    for (const name of storedNames()) {
      if (/\.(cfg|png)$/i.test(name)) continue;
      const time = FS.stat(STORE + '/' + name).mtime.getTime();
      if (time >= newestTime) {
        newest = name;
        newestTime = time;
      }
    }
    return newest;
  }

  function takeScreenshot() {
    if (!running) {
      if (finalPicture) download('vantiko-final.png', finalPicture, 'image/png');
      return;
    }
    Module._webRequestScreenshot();
    if (wake) wake();
  }

  // A screenshot of the key or the button is in the store: it is downloaded too.
  function screenshotSaved(name) {
    download(name, readStored(name), 'image/png');
  }

  async function upload(files) {
    for (const file of files) {
      const name = file.name.replace(/^.*[\\/]/, '');
      if (name === '' || name.startsWith('.')) {
        showMessage('vantiko: ' + file.name + ': not a name for the store');
        continue;
      }
      FS.writeFile(STORE + '/' + name, new Uint8Array(await file.arrayBuffer()));
      scheduleSync();
      showStatus(name + ' is in the store: view it with V or load it from the setup menu (M, L).');
    }
    listFiles();
    canvas.focus();
  }

  function setUpControls() {
    if (bare) return;
    const on = (id, what, handler) => document.getElementById(id).addEventListener(what, handler);
    on('fullscreen', 'click', toggleFullscreen);
    on('screenshot', 'click', () => { takeScreenshot(); canvas.focus(); });
    on('download-log', 'click', () => {
      const name = currentLog();
      if (name) download(name, readStored(name));
      else showMessage('vantiko: no log in the store yet (L logs the sweeps)');
      canvas.focus();
    });
    on('download-file', 'click', () => {
      if (fileList.value) download(fileList.value, readStored(fileList.value));
      canvas.focus();
    });
    on('upload', 'change', event => upload(Array.from(event.target.files)).then(() => { event.target.value = ''; }));
  }

  // --- The run --------------------------------------------------------------------------------------------------

  function holdPicture(png) {
    finalPicture = png;
  }

  function ended(code) {
    running = false;
    document.title = 'vantiko: exit ' + code;
    showStatus('The program has ended with status ' + code + '. Reload the page to start it again.');
    if (store.ready) syncStore();
  }

  Module.arguments = runOptions(params);
  Module.print = text => console.log(text);
  Module.printErr = text => {
    console.error(text);
    showMessage(text);
  };
  Module.preRun = [mountStore];
  Module.onRuntimeInitialized = () => {
    scratch = _malloc(2 * STRING_BYTES);
    running = true;
    started = true;
  };
  Module.onExit = ended;
  // The end of the run leaves the program's stack by an exception, which a waiting promise passes on.
  window.addEventListener('unhandledrejection', event => {
    if (event.reason instanceof ExitStatus) event.preventDefault();
  });
  Module.onAbort = what => {
    running = false;
    document.title = 'vantiko: aborted';
    showStatus('The program stopped: ' + what);
  };
  Module.page = {rest, stageWidth, stageHeight, sizeCanvas, showRect, setTitle: t => { document.title = t; },
                 toggleFullscreen, screenshotSaved, holdPicture};

  // For the console and for tests: the store and the run as the page sees them.
  window.vantiko = {
    files: () => (store.ready ? storedNames() : []),
    read: name => readStored(name),
    settled,
    running: () => running,
    started: () => started,
    keysWaiting: () => running && Module._webKeysWaiting() !== 0,
    finalPicture: () => finalPicture,
    timing,
  };

  setUpControls();
  canvas.focus();
})();
