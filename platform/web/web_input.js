// The page's keyboard and gamepads as the PC's: pure functions, shared by the module's glue
// and the page's unit tests.

// Keys the program reads as 0 and a PC scan code.
const norvaneExtendedKeys = {
  F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
  F11: 133, F12: 134,
  Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79, ArrowDown: 80,
  PageDown: 81, Insert: 82, Delete: 83,
};

// The keypad by its place on the keyboard: it gives digits whatever NumLock says, so that it
// always steers.
const norvaneKeypadKeys = {
  Numpad0: 48, Numpad1: 49, Numpad2: 50, Numpad3: 51, Numpad4: 52, Numpad5: 53, Numpad6: 54,
  Numpad7: 55, Numpad8: 56, Numpad9: 57, NumpadAdd: 43, NumpadSubtract: 45, NumpadDecimal: 46,
  NumpadMultiply: 42, NumpadDivide: 47, NumpadEnter: 13,
};

const norvanePlainKeys = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };

// What a key-down means: { codes } for the program, { host } for the page's own keys
// ('fullscreen', 'screenshot'), or null for a key left to the browser.
function norvaneKeyMeaning(event) {
  const enter = event.key === 'Enter' || event.code === 'NumpadEnter';
  if (event.altKey && !event.ctrlKey && !event.metaKey && enter) return { host: 'fullscreen' };
  if (event.ctrlKey && !event.altKey && !event.metaKey && event.key === 'F5') {
    return { host: 'screenshot' };
  }
  // The browser's and the system's own shortcuts stay theirs.
  if (event.ctrlKey || event.altKey || event.metaKey) return null;
  if (event.code in norvaneKeypadKeys) return { codes: [norvaneKeypadKeys[event.code]] };
  if (event.key in norvanePlainKeys) return { codes: [norvanePlainKeys[event.key]] };
  if (event.key in norvaneExtendedKeys) return { codes: [0, norvaneExtendedKeys[event.key]] };
  // The PC's keyboard gives only ASCII, with Shift and the layout applied.
  if (event.key.length === 1) {
    const code = event.key.charCodeAt(0);
    if (code >= 32 && code < 127) return { codes: [code] };
  }
  return null;
}

// -1..1 as the PC's 0..400, about 200 centred.
function norvanePcAxis(value) {
  const axis = Math.floor(((value || 0) + 1) * 200);
  return Math.min(400, Math.max(0, axis));
}

function norvaneSwitchValue(a1, a2, b1, b2) {
  return (a1 ? 0 : 16) | (a2 ? 0 : 32) | (b1 ? 0 : 64) | (b2 ? 0 : 128);
}

function norvanePressed(gamepad, index) {
  const button = gamepad.buttons[index];
  return button !== undefined && button.pressed;
}

// A gamepad as the PC's two joysticks: [ax, ay, bx, by, switches]. A gamepad of the standard
// layout reads as the window reads a game controller: the left stick is joystick A; B's x is the
// right stick's x and its y the right trigger, a lever whose released end is 0; south and east
// are A1 and A2, west and north B1 and B2. Any other device reads by its raw axes and buttons.
function norvaneGamepadReading(gamepad) {
  const axes = gamepad.axes;
  if (gamepad.mapping === 'standard') {
    const trigger = gamepad.buttons[7] ? gamepad.buttons[7].value : 0;
    return [
      norvanePcAxis(axes[0]), norvanePcAxis(axes[1]), norvanePcAxis(axes[2]),
      Math.min(400, Math.max(0, Math.floor(trigger * 400))),
      norvaneSwitchValue(norvanePressed(gamepad, 0), norvanePressed(gamepad, 1),
                         norvanePressed(gamepad, 2), norvanePressed(gamepad, 3)),
    ];
  }
  return [
    norvanePcAxis(axes[0]), norvanePcAxis(axes[1]), norvanePcAxis(axes[2]), norvanePcAxis(axes[3]),
    norvaneSwitchValue(norvanePressed(gamepad, 0), norvanePressed(gamepad, 1),
                       norvanePressed(gamepad, 2), norvanePressed(gamepad, 3)),
  ];
}

// A standard gamepad's start and select buttons.
const norvaneGamepadStart = 9;
const norvaneGamepadSelect = 8;
const norvaneButtonKeys = [{ button: norvaneGamepadStart, code: 13 },
  { button: norvaneGamepadSelect, code: 27 }];

// The keys a gamepad's start and select give, ENTER and ESC, once a press: `held` is the
// buttons held at the last reading; gives the codes of the new presses and the buttons held now.
function norvaneGamepadKeys(gamepad, held) {
  if (gamepad.mapping !== 'standard') return { codes: [], held: [] };
  const codes = [];
  const now = [];
  // (No destructuring in the loop's head: the build's JavaScript optimiser cannot read it.)
  for (const press of norvaneButtonKeys) {
    if (!norvanePressed(gamepad, press.button)) continue;
    now.push(press.button);
    if (!held.includes(press.button)) codes.push(press.code);
  }
  return { codes, held: now };
}

// The on-screen pad of one program from the module's key table (one key a line: program,
// screen, key name, codes separated by commas, what it does, between tabs): its screens in
// the table's order, each with its keys; the keypad's digits go in a grid at their places on
// the keypad ({ row, column }), the other keys in the order given.
function norvanePadScreens(table, program) {
  const screens = [];
  for (const line of table.split('\n')) {
    const [name, screen, key, codes, does] = line.split('\t');
    if (name !== program || codes === undefined) continue;
    let entry = screens.find((s) => s.name === screen);
    if (!entry) {
      entry = { name: screen, keys: [] };
      screens.push(entry);
    }
    const digit = /^KP([1-9])$/.exec(key);
    const place = digit
      ? { row: 2 - Math.floor((Number(digit[1]) - 1) / 3), column: (Number(digit[1]) - 1) % 3 }
      : null;
    entry.keys.push({ key, codes: codes.split(',').filter((c) => c !== '').map(Number), does,
      place });
  }
  return screens;
}

// What a key is called on the pad and what a laptop presses for it: the keypad's digits are
// the top row's, which give the same characters.
function norvanePadLabel(key) {
  const digit = /^KP([0-9])$/.exec(key);
  if (digit) return { label: digit[1], laptop: digit[1] + ' (top row)' };
  return { label: key === 'SPACE' ? 'SPACE' : key, laptop: key };
}

// Where the picture goes in an area of the page: a 4:3 picture (every adapter drove a 4:3
// monitor) at the largest whole scale of the frame's width that fits, centred; smaller than
// one scale, shrunk to fit.
function norvanePictureRect(areaW, areaH, frameWidth) {
  const pictureH = Math.floor(frameWidth * 3 / 4);
  const scale = Math.min(Math.floor(areaW / frameWidth), Math.floor(areaH / pictureH));
  let w, h;
  if (scale > 0) {
    w = scale * frameWidth;
    h = scale * pictureH;
  } else if (areaW * pictureH <= areaH * frameWidth) {
    w = areaW;
    h = Math.floor(areaW * pictureH / frameWidth);
  } else {
    w = Math.floor(areaH * frameWidth / pictureH);
    h = areaH;
  }
  return { x: Math.floor((areaW - w) / 2), y: Math.floor((areaH - h) / 2), w, h };
}

if (typeof module !== 'undefined' && module.exports) {
  module.exports = {
    norvaneKeyMeaning, norvaneGamepadReading, norvanePcAxis, norvanePictureRect,
    norvaneGamepadKeys, norvanePadScreens, norvanePadLabel,
  };
}
