// The start page and the running program. The query string says what runs: `program`, its
// `args` (separated by spaces) and any machine setting (NORVANE_ADAPTER=ega, ...; names and
// the program in any case), so that a link starts one exercise; without a program the start
// page offers the choice, and loads the module meanwhile for its lists of keys and files.
(function () {
  const site = document.documentElement.dataset;  // the module's files, named by the build
  const query = new URLSearchParams(location.search);
  const program = query.has('program') ? query.get('program').toLowerCase() : null;
  const settings = {};
  for (const [name, value] of query) {
    if (/^NORVANE_[A-Z_]+$/i.test(name)) settings[name.toUpperCase()] = value;
  }
  const args = (query.get('args') || '').split(/\s+/).filter((arg) => arg !== '');

  const body = document.body;
  const canvas = document.getElementById('screen');
  const output = document.getElementById('output');
  const byId = (id) => document.getElementById(id);

  // The text screen: lines as the program writes them; clearing the screen clears them.
  function show(text, isError) {
    const clear = '\x1b[2J\x1b[H';
    const at = text.lastIndexOf(clear);
    if (at >= 0) {
      output.textContent = '';
      text = text.slice(at + clear.length);
    }
    const line = document.createElement('span');
    if (isError) line.className = 'error';
    line.textContent = text + '\n';
    output.appendChild(line);
  }

  function fail(reason) {
    if (body.dataset.state === 'running') byId('failed-what').textContent = 'Norvane stopped';
    byId('failure').textContent = reason;
    body.dataset.state = 'failed';
  }
  byId('retry').addEventListener('click', () => location.reload());

  // The loading line: the module's bytes as they arrive.
  function showProgress(received, total) {
    const kb = (bytes) => Math.round(bytes / 1024) + ' KB';
    const bar = byId('loading-bar');
    if (total > 0) {
      bar.max = total;
      bar.value = Math.min(received, total);
      byId('loading-text').textContent = 'Loading Norvane: ' + kb(Math.min(received, total)) +
        ' of ' + kb(total);
    } else {
      byId('loading-text').textContent = 'Loading Norvane: ' + kb(received);
    }
    if (received >= total && total > 0) byId('loading-text').textContent = 'Starting Norvane…';
  }

  // The module, compiled while it downloads; a host that serves it under another type than
  // application/wasm (or a browser that compiles only whole modules) still gets it compiled,
  // from its bytes.
  async function instantiate(imports) {
    const response = await fetch(site.wasm);
    if (!response.ok) throw new Error(site.wasm + ': ' + response.status + ' ' + response.statusText);
    const total = Number(site.wasmBytes) || 0;
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    let done = false;
    const readChunk = async () => {
      const chunk = await reader.read();
      if (chunk.done) {
        done = true;
        return null;
      }
      chunks.push(chunk.value);
      received += chunk.value.length;
      showProgress(received, total);
      return chunk.value;
    };
    if (WebAssembly.instantiateStreaming) {
      const counted = new ReadableStream({
        async pull(controller) {
          const value = await readChunk();
          if (value === null) controller.close();
          else controller.enqueue(value);
        },
      });
      try {
        return await WebAssembly.instantiateStreaming(
          new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports);
      } catch (error) {
        if (error instanceof WebAssembly.LinkError) throw error;
      }
    }
    while (!done) await readChunk();
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return WebAssembly.instantiate(bytes, imports);
  }

  // The module's key table, for the start page and the pad.
  let keyTable = '';

  function fillKeys(name) {
    byId('keys-program').textContent = name;
    if (!keyTable) return;
    const list = byId('key-list');
    list.textContent = '';
    for (const screen of norvanePadScreens(keyTable, name)) {
      const heading = document.createElement('h3');
      heading.textContent = screen.name;
      const table = document.createElement('dl');
      for (const key of screen.keys) {
        const { label, laptop } = norvanePadLabel(key.key);
        const term = document.createElement('dt');
        term.textContent = key.key.startsWith('KP') ? 'keypad ' + label + ' or ' + laptop : laptop;
        const does = document.createElement('dd');
        does.textContent = key.does;
        table.append(term, does);
      }
      list.append(heading, table);
    }
  }

  // The user's files: each one to download, all at once, and files to load.
  function fillFiles() {
    const list = byId('file-list');
    list.textContent = '';
    const files = Module.norvane.userFiles();
    if (files.length === 0) {
      list.textContent = 'None yet: results appear here after a flight of the trainer.';
    }
    const items = document.createElement('ul');
    for (const file of files) {
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.textContent = file.name;
      link.href = '#';
      link.addEventListener('click', (event) => {
        event.preventDefault();
        download(file.name.split('/').pop(), Module.norvane.readFile(file.path));
      });
      item.append(link, ' (' + file.bytes + ' bytes)');
      items.append(item);
    }
    list.append(items);
    byId('download-all').disabled = files.length === 0;
    byId('import').disabled = false;
  }

  function download(name, bytes, type = 'application/octet-stream') {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  byId('download-all').addEventListener('click', () => {
    const files = Module.norvane.userFiles().map((file) =>
      // Laid out as the desktop's files: norvane/ is the user's data folder.
      ({ name: file.name.replace(/^data\//, ''), bytes: Module.norvane.readFile(file.path) }));
    download('norvane-files.tar', norvaneTar(files), 'application/x-tar');
  });

  byId('import').addEventListener('change', async (event) => {
    const message = byId('files-message');
    const lines = [];
    for (const file of event.target.files) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const place = norvaneImportPlace(file.name, Module.norvane.dataFolder);
      if (!place) {
        lines.push(file.name + ': not a Norvane file (results.jsonl, a flight log, a debrief ' +
          'picture or NRV17.MRK)');
        continue;
      }
      let kept;
      if (place.merge) {
        let old = new Uint8Array();
        try {
          old = Module.norvane.readFile(place.path);
        } catch (error) {
          // No results yet in this browser.
        }
        kept = await Module.norvane.putFile(place.name, norvaneMergeLines(old, bytes));
      } else {
        kept = await Module.norvane.putFile(place.name, bytes);
      }
      lines.push(file.name + (kept ? ': loaded' : ': not kept, the browser refused to store it'));
    }
    message.textContent = lines.join('; ');
    event.target.value = '';
    fillFiles();
  });

  const times = { started: null, ended: null };

  function start() {
    times.started = performance.now();
    body.dataset.state = 'running';
    canvas.focus();
    buildPad();
    Module.norvane.layOut();
    Module.callMain([program, ...args]);
  }

  // The on-screen pad: the keys of each of the program's screens, from its own key table; a
  // tap presses the key. Shown on a device whose pointer is a finger, or when asked.
  const padWanted = () => {
    const asked = localStorage.getItem('norvane-pad');
    if (asked !== null) return asked === 'on';
    return matchMedia('(pointer: coarse)').matches;
  };

  function showPad(on) {
    body.classList.toggle('with-pad', on);
    byId('pad-switch').setAttribute('aria-pressed', String(on));
    Module.norvane.layOut();
  }

  function buildPad() {
    const pad = byId('pad');
    pad.textContent = '';
    const screens = norvanePadScreens(keyTable, program);
    if (screens.length === 0) return;
    const tabs = document.createElement('div');
    tabs.className = 'tabs';
    tabs.setAttribute('role', 'tablist');
    const keys = document.createElement('div');
    keys.className = 'pad-keys';
    const choose = (index) => {
      for (const [i, tab] of Array.from(tabs.children).entries()) {
        tab.setAttribute('aria-selected', String(i === index));
      }
      keys.textContent = '';
      const grid = document.createElement('div');
      grid.className = 'keypad';
      const others = document.createElement('div');
      others.className = 'letters';
      for (const key of screens[index].keys) {
        const button = document.createElement('button');
        button.type = 'button';
        button.dataset.key = key.key;
        const label = document.createElement('b');
        label.textContent = norvanePadLabel(key.key).label;
        const does = document.createElement('small');
        does.textContent = key.does;
        button.append(label, does);
        button.addEventListener('pointerdown', (event) => {
          event.preventDefault();
          Module.norvane.pressKeys(key.codes);
        });
        if (key.place) {
          button.style.gridRow = String(key.place.row + 1);
          button.style.gridColumn = String(key.place.column + 1);
          grid.append(button);
        } else {
          others.append(button);
        }
      }
      if (grid.children.length > 0) keys.append(grid);
      keys.append(others);
    };
    screens.forEach((screen, index) => {
      const tab = document.createElement('button');
      tab.type = 'button';
      tab.setAttribute('role', 'tab');
      tab.textContent = screen.name;
      tab.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        choose(index);
      });
      tabs.append(tab);
    });
    pad.append(tabs, keys);
    choose(0);
    showPad(padWanted());
  }

  // The device's own keyboard, for typing an exercise code on a phone: what is typed into a
  // field that brings it up goes to the program as the PC's keys.
  const typing = byId('typing');
  byId('typing-switch').addEventListener('click', () => {
    body.classList.add('typing');
    typing.focus();
  });
  typing.addEventListener('beforeinput', (event) => {
    event.preventDefault();
    if (event.inputType === 'insertText' && event.data) {
      for (const character of event.data) {
        const code = character.charCodeAt(0);
        if (code >= 32 && code < 127) Module.norvane.pressKeys([code]);
      }
    } else if (event.inputType === 'deleteContentBackward') {
      Module.norvane.pressKeys([8]);
    } else if (event.inputType === 'insertLineBreak') {
      Module.norvane.pressKeys([13]);
    }
  });
  typing.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      Module.norvane.pressKeys([13]);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      Module.norvane.pressKeys([27]);
    }
  });
  typing.addEventListener('blur', () => body.classList.remove('typing'));

  byId('pad-switch').addEventListener('click', () => {
    const on = !body.classList.contains('with-pad');
    localStorage.setItem('norvane-pad', on ? 'on' : 'off');
    showPad(on);
    canvas.focus();
  });

  const focusChanged = () => body.classList.toggle('unfocused', document.activeElement !== canvas);
  canvas.addEventListener('focus', focusChanged);
  canvas.addEventListener('blur', focusChanged);
  byId('stage').addEventListener('mousedown', (event) => {
    event.preventDefault();
    canvas.focus();
  });
  byId('fullscreen').addEventListener('click', () => {
    Module.norvane.toggleFullScreen();
    canvas.focus();
  });

  // The start page: the chosen program's keys; the choice in the query is kept.
  const choice = byId('choice');
  const chosen = () => choice.querySelector('input[name="program"]:checked').value;
  choice.addEventListener('change', () => fillKeys(chosen()));
  const adapter = choice.querySelector('select[name="NORVANE_ADAPTER"]');
  if (settings.NORVANE_ADAPTER) adapter.value = settings.NORVANE_ADAPTER.toLowerCase();
  choice.addEventListener('submit', (event) => {
    // Only what was chosen goes in the link: no empty arguments, no adapter left as it was.
    event.preventDefault();
    const link = new URLSearchParams({ program: chosen() });
    if (adapter.value !== 'vga') link.set('NORVANE_ADAPTER', adapter.value);
    const given = byId('args').value.trim();
    if (given) link.set('args', given);
    location.search = link.toString();
  });

  body.dataset.state = program ? 'loading' : 'choosing';
  window.Module = {
    canvas,
    norvaneSettings: settings,
    norvaneDemoUrl: site.demo,
    print: (text) => show(text, false),
    printErr: (text) => show(text, true),
    instantiateWasm(imports, receive) {
      instantiate(imports).then((made) => receive(made.instance, made.module),
        (error) => fail(String(error.message || error)));
      return {};
    },
    onAbort(what) {
      fail(String(what));
    },
    onRuntimeInitialized() {
      keyTable = Module.UTF8ToString(Module._norvane_program_keys());
      if (program) {
        start();
      } else {
        fillKeys(chosen());
        fillFiles();
      }
    },
    norvaneTimes: times,
    onProgramEnd(exitCode) {
      times.ended = performance.now();
      body.dataset.exitCode = String(exitCode);
      body.dataset.state = 'ended';
    },
  };
  const script = document.createElement('script');
  script.src = site.module;
  script.onerror = () => fail(site.module + ' could not be loaded (no network?)');
  document.body.appendChild(script);

  // Once the page has shown, the service worker keeps the whole site for the next visits,
  // with no network; a new build it finds replaces the old, and the page says so.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    const hadWorker = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!hadWorker) return;
      const note = 'Norvane has been updated: the next start runs the new version.';
      byId('update').textContent = note;
      show(note, false);
    });
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    });
  }
})();
