// Loads the game into the page: a progress bar while its files come, a message when it cannot
// run here, and `binwright.command(line)` for page scripts once it runs.
'use strict';

(function () {
  const loading = document.getElementById('loading');
  const status = document.getElementById('status');
  const progress = document.getElementById('progress');
  const message = document.getElementById('message');

  // Stays a while, long enough to read twice, unless tapped away.
  const kNoticeMs = 12000;
  const notice = document.getElementById('notice');
  let noticeTimer;
  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.hidden = true; }, kNoticeMs);
  }
  notice.addEventListener('click', () => { notice.hidden = true; });

  function showMessage(text) {
    loading.hidden = true;
    message.textContent = text;
    message.hidden = false;
  }

  // Bytes loaded and expected, per file, for one bar over all of them.
  const parts = {};
  function showProgress(part, loaded, total) {
    parts[part] = { loaded, total: Math.max(total, loaded) };
    let sumLoaded = 0;
    let sumTotal = 0;
    for (const name in parts) {
      sumLoaded += parts[name].loaded;
      sumTotal += parts[name].total;
    }
    if (sumTotal > 0) progress.value = sumLoaded / sumTotal;
  }

  // The wasm is fetched by hand, rather than compiled as it streams in, so that the bar moves.
  async function fetchWithProgress(url, part) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    const total = Number(response.headers.get('Content-Length')) || 0;
    const reader = response.body.getReader();
    const chunks = [];
    let loaded = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      loaded += value.length;
      showProgress(part, loaded, total);
    }
    const bytes = new Uint8Array(loaded);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  // `?paused`: the game's own frames wait for `binwright.resume()`, so that a script run through
  // `command` plays from the first frame on, as the headless runner plays it.
  const paused = new URLSearchParams(location.search).has('paused');

  let started;
  const ready = new Promise((resolve) => { started = resolve; });

  window.binwright = {
    // Resolves once the game runs and `command` answers.
    ready,
    // One console line in, its answer line out, as the headless runner answers it.
    command(line) {
      if (!window.Module || !Module.calledRun) return 'error: the game has not started';
      return Module.ccall('binwright_command', 'string', ['string'], [String(line)]);
    },
    // Lets the frames of a page opened `?paused` run.
    resume() {
      if (window.Module && Module.calledRun) Module.resumeMainLoop();
    },
  };

  if (!hasWebGL2()) {
    showMessage('This browser cannot show the game: it has no WebGL2. ' +
                'A current Chrome, Firefox, Safari or Edge has it.');
    return;
  }

  // A phone's browser may take the canvas's graphics back (a GPU reset, memory short). The
  // game's textures and buffers go with them, so once the browser gives the context back the
  // page starts again from its save rather than draw nothing.
  const canvas = document.getElementById('canvas');
  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault();  // asks the browser to give the context back
    showNotice('The game lost its picture. It starts again from your save as soon as the ' +
               'browser gives it back.');
  });
  canvas.addEventListener('webglcontextrestored', () => location.reload());

  window.Module = {
    canvas,
    showMessage,
    showNotice,
    postRun: [() => {
      loading.hidden = true;
      // `main` has asked for frames, and none has run yet.
      if (paused) Module.pauseMainLoop();
      started();
    }],
    // The packer reports the scene files' download as "Downloading data... (LOADED/TOTAL)".
    setStatus(text) {
      const bytes = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (bytes) {
        status.textContent = 'Loading the game…';
        showProgress('data', Number(bytes[1]), Number(bytes[2]));
      }
    },
    instantiateWasm(imports, receive) {
      fetchWithProgress('binwright.wasm', 'wasm')
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance, result.module))
        .catch((error) => showMessage('The game could not be loaded: ' + error.message));
      return {};
    },
    onAbort(what) {
      showMessage('The game stopped: ' + what + '. Reload the page to play again.');
    },
  };

  const script = document.createElement('script');
  script.src = 'binwright.js';
  script.onerror = () => showMessage('The game could not be loaded: binwright.js is missing.');
  document.body.appendChild(script);
})();
