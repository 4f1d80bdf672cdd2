// The start page and the running program. The query string says what runs: `program`, its
// `args` (separated by spaces) and any machine setting (NORVANE_ADAPTER=ega, ...), so that a
// link starts one exercise; without a program the start page offers the choice.
(function () {
  const query = new URLSearchParams(location.search);
  const program = query.get('program');
  const settings = {};
  for (const [name, value] of query) {
    if (/^NORVANE_[A-Z_]+$/.test(name)) settings[name] = value;
  }
  const args = (query.get('args') || '').split(/\s+/).filter((arg) => arg !== '');

  const body = document.body;
  const canvas = document.getElementById('screen');
  const output = document.getElementById('output');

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

  function fillMenu() {
    const menu = document.getElementById('program');
    const list = Module.UTF8ToString(Module._norvane_program_list());
    for (const line of list.split('\n').filter((l) => l !== '')) {
      const [name, title] = line.split('\t');
      menu.add(new Option(name + ' — ' + title, name));
    }
    const adapter = document.querySelector('select[name="NORVANE_ADAPTER"]');
    if (settings.NORVANE_ADAPTER) adapter.value = settings.NORVANE_ADAPTER;
  }

  // When the program started and ended, in ms since the page started loading.
  const times = { started: null, ended: null };

  function start() {
    times.started = performance.now();
    body.dataset.state = 'running';
    canvas.focus();
    Module.norvane.layOut();
    Module.callMain([program, ...args]);
  }

  const focusChanged = () => body.classList.toggle('unfocused', document.activeElement !== canvas);
  canvas.addEventListener('focus', focusChanged);
  canvas.addEventListener('blur', focusChanged);
  document.getElementById('stage').addEventListener('mousedown', (event) => {
    event.preventDefault();
    canvas.focus();
  });
  document.getElementById('fullscreen').addEventListener('click', () => {
    Module.norvane.toggleFullScreen();
    canvas.focus();
  });

  window.Module = {
    canvas,
    norvaneSettings: settings,
    print: (text) => show(text, false),
    printErr: (text) => show(text, true),
    onRuntimeInitialized() {
      fillMenu();
      if (program) {
        start();
      } else {
        body.dataset.state = 'choosing';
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
  script.src = 'norvane.js';
  document.body.appendChild(script);
})();
