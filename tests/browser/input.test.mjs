// The page's keyboard, gamepad and layout rules, without a browser.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { test } from 'node:test';

const require = createRequire(import.meta.url);
const { norvaneKeyMeaning, norvaneGamepadReading, norvanePictureRect } =
  require('../../platform/web/web_input.js');

const key = (key, code, modifiers = {}) =>
  ({ key, code, ctrlKey: false, altKey: false, metaKey: false, ...modifiers });

test('keys reach the program as the PC keyboard gives them', () => {
  const cases = [
    // The keypad by its place, whatever NumLock makes the browser call it.
    [key('8', 'Numpad8'), { codes: [56] }],
    [key('ArrowUp', 'Numpad8'), { codes: [56] }],
    [key('Insert', 'Numpad0'), { codes: [48] }],
    [key('Delete', 'NumpadDecimal'), { codes: [46] }],
    [key('+', 'NumpadAdd'), { codes: [43] }],
    [key('Enter', 'NumpadEnter'), { codes: [13] }],
    // The extended keys as 0 and the scan code.
    [key('F1', 'F1'), { codes: [0, 59] }],
    [key('F4', 'F4'), { codes: [0, 62] }],
    [key('F5', 'F5'), { codes: [0, 63] }],
    [key('F7', 'F7'), { codes: [0, 65] }],
    [key('F10', 'F10'), { codes: [0, 68] }],
    [key('F12', 'F12'), { codes: [0, 134] }],
    // The trainer's instructor keys.
    [key('F2', 'F2'), { codes: [0, 60] }],
    [key('F3', 'F3'), { codes: [0, 61] }],
    [key('F8', 'F8'), { codes: [0, 66] }],
    [key('F9', 'F9'), { codes: [0, 67] }],
    [key('ArrowUp', 'ArrowUp'), { codes: [0, 72] }],
    [key('PageDown', 'PageDown'), { codes: [0, 81] }],
    [key('Delete', 'Delete'), { codes: [0, 83] }],
    [key('F5', 'F5', { shiftKey: true }), { codes: [0, 63] }],
    // Plain keys, and characters with Shift and the layout applied.
    [key('Enter', 'Enter'), { codes: [13] }],
    [key('Escape', 'Escape'), { codes: [27] }],
    [key('Backspace', 'Backspace'), { codes: [8] }],
    [key('Tab', 'Tab'), { codes: [9] }],
    [key('n', 'KeyN'), { codes: [110] }],
    [key('N', 'KeyN', { shiftKey: true }), { codes: [78] }],
    [key(' ', 'Space'), { codes: [32] }],
    [key('8', 'Digit8'), { codes: [56] }],
    // The page's own keys.
    [key('Enter', 'Enter', { altKey: true }), { host: 'fullscreen' }],
    [key('Enter', 'NumpadEnter', { altKey: true }), { host: 'fullscreen' }],
    [key('F5', 'F5', { ctrlKey: true }), { host: 'screenshot' }],
    // Left to the browser: its shortcuts, and what the PC keyboard cannot type.
    [key('r', 'KeyR', { ctrlKey: true }), null],
    [key('F4', 'F4', { altKey: true }), null],
    [key('c', 'KeyC', { metaKey: true }), null],
    [key('8', 'Numpad8', { ctrlKey: true }), null],
    [key('é', 'Quote'), null],
    [key('Shift', 'ShiftLeft'), null],
    [key('CapsLock', 'CapsLock'), null],
  ];
  for (const [event, meaning] of cases) {
    assert.deepEqual(norvaneKeyMeaning(event), meaning, JSON.stringify(event));
  }
});

const pad = (mapping, axes, pressed = [], trigger = 0) => ({
  mapping,
  axes,
  buttons: Array.from({ length: 16 }, (_, i) =>
    ({ pressed: pressed.includes(i), value: i === 7 ? trigger : pressed.includes(i) ? 1 : 0 })),
});

test('a gamepad reads as the PC joysticks, as the window reads a game controller', () => {
  const cases = [
    ['centred, nothing pressed', pad('standard', [0, 0, 0, 0]), [200, 200, 200, 0, 240]],
    ['sticks at their ends', pad('standard', [-1, 1, 1, -1]), [0, 400, 400, 0, 240]],
    ['the right trigger is the lever', pad('standard', [0, 0, 0, 0.5], [], 0.25),
      [200, 200, 200, 100, 240]],
    ['the trigger pulled all the way', pad('standard', [0, 0, 0, 0], [7], 1),
      [200, 200, 200, 400, 240]],
    ['south and east are A1 and A2', pad('standard', [0, 0, 0, 0], [0, 1]),
      [200, 200, 200, 0, 240 - 16 - 32]],
    ['west and north are B1 and B2', pad('standard', [0, 0, 0, 0], [2, 3]),
      [200, 200, 200, 0, 240 - 64 - 128]],
    ['another device by its raw axes and buttons', pad('', [0.5, -0.5, 0, 1], [0, 3]),
      [300, 100, 200, 400, 240 - 16 - 128]],
    ['a device with two axes reads the rest centred', pad('', [1, -1]),
      [400, 0, 200, 200, 240]],
  ];
  for (const [name, gamepad, reading] of cases) {
    assert.deepEqual(norvaneGamepadReading(gamepad), reading, name);
  }
});

test('the picture is 4:3 at the largest whole scale that fits, centred', () => {
  const cases = [
    [[1920, 1080, 640], { x: 320, y: 60, w: 1280, h: 960 }],
    [[1920, 1200, 640], { x: 320, y: 120, w: 1280, h: 960 }],
    [[1024, 768, 640], { x: 192, y: 144, w: 640, h: 480 }],
    [[1920, 1200, 720], { x: 240, y: 60, w: 1440, h: 1080 }],
    // Smaller than one scale: shrunk to fit, still 4:3.
    [[400, 600, 640], { x: 0, y: 150, w: 400, h: 300 }],
    [[800, 300, 640], { x: 200, y: 0, w: 400, h: 300 }],
  ];
  for (const [[w, h, frameWidth], rect] of cases) {
    assert.deepEqual(norvanePictureRect(w, h, frameWidth), rect, `${w}x${h} for ${frameWidth}`);
  }
});

const { norvaneImportPlace, norvaneMergeLines, norvaneTar } =
  require('../../platform/web/web_transfer.js');

test('a file loaded into the page goes where the programs read it, or is refused', () => {
  const data = '/norvane/data/norvane';
  const cases = [
    ['results.jsonl', 'data/norvane/results.jsonl', true],
    ['C:\\Users\\pilot\\results.jsonl', 'data/norvane/results.jsonl', true],
    ['2026-12-20T08-29-45Z-VOR-R045-TO-I60-S4821.log',
      'data/norvane/flights/2026-12-20T08-29-45Z-VOR-R045-TO-I60-S4821.log', false],
    ['debrief-2026-12-20T08-29-45Z-ORIENT-S11.png',
      'data/norvane/debrief-2026-12-20T08-29-45Z-ORIENT-S11.png', false],
    ['nrv17.mrk', 'NRV17.MRK', false],
  ];
  for (const [name, relative, merge] of cases) {
    assert.deepEqual(norvaneImportPlace(name, data),
      { name: relative, path: '/norvane/' + relative, merge }, name);
  }
  for (const name of ['DEMO.NRV', 'holiday.png', '.log', 'a b.log', 'results.jsonl.bak']) {
    assert.equal(norvaneImportPlace(name, data), null, name);
  }
});

test('loaded results join those kept, each line once, every line ending', () => {
  const bytes = (text) => new TextEncoder().encode(text);
  const merged = (kept, loaded) => new TextDecoder().decode(
    norvaneMergeLines(bytes(kept), bytes(loaded)));
  assert.equal(merged('', '{"a":1}\n'), '{"a":1}\n');
  assert.equal(merged('{"a":1}\n{"b":2}\n', '{"b":2}\r\n{"c":3}'), '{"a":1}\n{"b":2}\n{"c":3}\n');
  assert.equal(merged('{"a":1}', '\n\n{"a":1}\n'), '{"a":1}\n');
});

test('the archive of all files is one tar opens, long names included', async () => {
  const { execFileSync } = await import('node:child_process');
  const { mkdtempSync, rmSync, writeFileSync, readFileSync } = await import('node:fs');
  const { tmpdir } = await import('node:os');
  const { join } = await import('node:path');
  // Past the header's 100 bytes in all, its folders going in the prefix.
  const long = 'norvane/flights/2026-12-20T08-29-45Z-HOLD-NDB-R030-RIGHT-H250-S12-HIDDENWIND270-15' +
    '-WITH-A-LONGER-NAME-2.log';
  const files = [
    { name: 'norvane/results.jsonl', bytes: new TextEncoder().encode('{"code":"ORIENT-S11"}\n') },
    { name: long, bytes: new Uint8Array(600).fill(7) },
    { name: 'NRV17.MRK', bytes: new Uint8Array(0) },
  ];
  const dir = mkdtempSync(join(tmpdir(), 'norvane-tar-'));
  try {
    writeFileSync(join(dir, 'all.tar'), norvaneTar(files));
    execFileSync('tar', ['-xf', 'all.tar'], { cwd: dir });
    for (const file of files) {
      assert.deepEqual(new Uint8Array(readFileSync(join(dir, file.name))), file.bytes, file.name);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
