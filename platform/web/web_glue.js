// The module's side in the page: the canvas, the keyboard, the on-screen pad and gamepads, full
// screen, the screenshots' downloads and the files kept in the browser's storage. The page
// hands in Module.canvas (a focusable canvas inside the element the picture is laid out in)
// and Module.norvaneDemoUrl (where DEMO.NRV is).

Module.norvane = (function () {
  // The program's folder and, inside it, the user's data folder: one storage database, so that
  // every write-back is one transaction.
  const folder = '/norvane';
  const keys = [];
  let screenshotWanted = false;
  let screenshotsTaken = 0;
  let context = null;
  let image = null;
  let colourNumbers = null;
  let frameWidth = 0;
  let writing = Promise.resolve(true);
  let gamepadButtonsHeld = [];
  let gamepadLookedAt = 0;
  // DEMO.NRV is fetched at once, while the module downloads and compiles.
  const demoScript = fetch(Module.norvaneDemoUrl || 'DEMO.NRV')
    .then((response) => (response.ok ? response.arrayBuffer() : null))
    .catch(() => null);

  const self = {
    storageKept: false,
    closed: false,
    // When the first picture reached the canvas, and when the machine's clock started (its
    // time 0), in ms since the page started loading.
    firstFrameAt: null,
    machineStartedAt: null,

    nextKey() {
      if (keys.length === 0) lookAtGamepadButtons();
      return keys.length > 0 ? keys.shift() : -1;
    },

    // The on-screen pad's keys, as codes the program reads.
    pressKeys(codes) {
      keys.push(...codes);
    },

    takeScreenshotRequest() {
      const wanted = screenshotWanted;
      screenshotWanted = false;
      return wanted;
    },

    // `colours` are the RGBA words of the colour numbers, for reading the canvas back.
    openCanvas(width, height, colours) {
      const canvas = Module.canvas;
      canvas.width = width;
      canvas.height = height;
      frameWidth = width;
      context = canvas.getContext('2d', { alpha: false });
      image = null;
      colourNumbers = new Map(Array.from(colours, (word, number) => [word, number]));
      canvas.dataset.open = 'true';
      self.layOut();
    },

    // Columns [left, right) of rows [top, bottom) of the RGBA picture at `pointer`, taken
    // straight from the module's memory.
    drawArea(pointer, width, height, left, right, top, bottom) {
      if (!image || image.data.buffer !== HEAPU8.buffer || image.pointer !== pointer) {
        image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4),
          width, height);
        image.pointer = pointer;
      }
      context.putImageData(image, 0, 0, left, top, right - left, bottom - top);
      if (self.firstFrameAt === null) self.firstFrameAt = performance.now();
    },

    // The page shows what is left of the run: the closing text, or the messages.
    ended(exitCode) {
      if (Module.onProgramEnd) Module.onProgramEnd(exitCode);
    },

    closeCanvas() {
      Module.canvas.dataset.open = 'false';
    },

    // The colour numbers the canvas shows, row by row, as the screenshots hold them (on the
    // Hercules every lit pixel reads as its last colour number: it shows one colour).
    shownColourNumbers() {
      const shown = context.getImageData(0, 0, Module.canvas.width, Module.canvas.height);
      const words = new Uint32Array(shown.data.buffer);
      return Uint8Array.from(words, (word) => colourNumbers.get(word) ?? 255);
    },

    gamepadReading() {
      const gamepads = navigator.getGamepads ? navigator.getGamepads() : [];
      for (const gamepad of gamepads) {
        if (gamepad && gamepad.connected) return norvaneGamepadReading(gamepad);
      }
      return null;
    },

    // The same numbered names as the window's screenshots, counted in this page.
    downloadPng(bytes) {
      screenshotsTaken += 1;
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      link.download = 'norvane-' + String(screenshotsTaken).padStart(3, '0') + '.png';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    },

    // Writes the folder back to storage; true once the storage holds it. Each write-back starts
    // after the one before it and takes every change made until it starts.
    writeBack() {
      if (!self.storageKept) return Promise.resolve(false);
      writing = writing.then(
        () => new Promise((resolve) => FS.syncfs(false, (error) => resolve(!error))));
      return writing;
    },

    inFolder,

    // The user's files in the folder, for the page's downloads: [{ path, name, bytes }].
    userFiles() {
      const found = [];
      const visit = (path) => {
        let names;
        try {
          names = FS.readdir(path);
        } catch (error) {
          return;
        }
        for (const name of names) {
          if (name === '.' || name === '..') continue;
          const child = path + '/' + name;
          const stat = FS.stat(child);
          if (FS.isDir(stat.mode)) visit(child);
          else if (child !== folder + '/DEMO.NRV') {
            found.push({ path: child, name: child.slice(folder.length + 1), bytes: stat.size });
          }
        }
      };
      visit(folder);
      return found.sort((a, b) => a.name.localeCompare(b.name));
    },

    readFile(path) {
      return FS.readFile(path);
    },

    // Puts a file taken from elsewhere at `name` in the folder (making its folders), then
    // writes back; true once the storage holds it.
    putFile(name, bytes) {
      const parts = name.split('/');
      let path = folder;
      for (const part of parts.slice(0, -1)) {
        path += '/' + part;
        if (!FS.analyzePath(path).exists) FS.mkdir(path);
      }
      FS.writeFile(folder + '/' + name, bytes);
      return self.writeBack();
    },

    dataFolder: folder + '/data/norvane',

    layOut() {
      const canvas = Module.canvas;
      const area = canvas.parentElement;
      if (!frameWidth || !area) return;
      const rect = norvanePictureRect(area.clientWidth, area.clientHeight, frameWidth);
      canvas.style.left = rect.x + 'px';
      canvas.style.top = rect.y + 'px';
      canvas.style.width = rect.w + 'px';
      canvas.style.height = rect.h + 'px';
    },

    toggleFullScreen() {
      const area = Module.canvas.parentElement;
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else if (area.requestFullscreen) {
        area.requestFullscreen().then(() => Module.canvas.focus(), () => {});
      }
    },
  };

  function keyDown(event) {
    const meaning = norvaneKeyMeaning(event);
    if (!meaning) return;
    event.preventDefault();
    if (meaning.host === 'fullscreen') {
      if (!event.repeat) self.toggleFullScreen();
    } else if (meaning.host === 'screenshot') {
      if (!event.repeat) screenshotWanted = true;
    } else {
      keys.push(...meaning.codes);
    }
  }

  // Files changed by any means, not only the program's record files (the user's logs and
  // results, scripted screenshots), go back to storage once the program lets the page run.
  let writeBackDue = false;
  function writeBackSoon() {
    if (writeBackDue || !self.storageKept) return;
    writeBackDue = true;
    setTimeout(() => {
      writeBackDue = false;
      self.writeBack();
    }, 0);
  }

  // A gamepad's start and select press ENTER and ESC on any screen, whatever the steering.
  function lookAtGamepadButtons() {
    const now = performance.now();
    if (now - gamepadLookedAt < 15 || !navigator.getGamepads) return;
    gamepadLookedAt = now;
    for (const gamepad of navigator.getGamepads()) {
      if (!gamepad || !gamepad.connected) continue;
      const pressed = norvaneGamepadKeys(gamepad, gamepadButtonsHeld);
      gamepadButtonsHeld = pressed.held;
      keys.push(...pressed.codes);
      return;
    }
  }

  function inFolder(path) {
    const absolute = String(path).startsWith('/') ? String(path) : FS.cwd() + '/' + path;
    return absolute === folder || absolute.startsWith(folder + '/');
  }

  function writeBackAfter(name, changes) {
    const original = FS[name];
    FS[name] = function () {
      const result = original.apply(this, arguments);
      if (changes.apply(null, arguments)) writeBackSoon();
      return result;
    };
  }

  // The folder is loaded from storage once the module is ready (its memory exists only then),
  // before the program starts; DEMO.NRV comes with the page, fetched meanwhile.
  function loadFolder() {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    writeBackAfter('close', (stream) => (stream.flags & 3) !== 0 && inFolder(stream.path));
    writeBackAfter('rename', (from, to) => inFolder(from) || inFolder(to));
    writeBackAfter('unlink', (path) => inFolder(path));
    addRunDependency('norvane-folder');
    const stored = new Promise((resolve) => FS.syncfs(true, resolve));
    Promise.all([stored, demoScript]).then(([error, demo]) => {
      // A browser that refuses storage still flies; saving then fails as on a full disk.
      self.storageKept = !error;
      if (error) Module.printErr('norvane: the browser keeps no files here: ' + error);
      if (demo) FS.writeFile(folder + '/DEMO.NRV', new Uint8Array(demo));
      FS.chdir(folder);
      ENV.XDG_DATA_HOME = folder + '/data';
      Object.assign(ENV, Module.norvaneSettings || {});
      removeRunDependency('norvane-folder');
    });
  }

  Module.preRun = [].concat(Module.preRun || [], loadFolder);
  Module.canvas.addEventListener('keydown', keyDown);
  window.addEventListener('resize', () => self.layOut());
  document.addEventListener('fullscreenchange', () => self.layOut());
  // What is written reaches storage when the page goes away or out of sight; a closed page ends
  // the program as a closed window does.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') self.writeBack();
  });
  window.addEventListener('pagehide', () => {
    self.writeBack();
    self.closed = true;
  });
  return self;
})();
