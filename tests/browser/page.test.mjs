// The built page in a real Chromium: the start page, the picture against the headless
// backend's, the keys, the files kept in the browser's storage, and the whole lesson.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';
import {
  assembleScript, canvasColours, desktopBuild, firstDifference, launchBrowser, openPage,
  readPalettePng, removeFolder, runHeadless, startServer, waitForEnd,
} from '../support/browser.mjs';

let server;
let browser;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// The headless backend's screen at the end of the run: the screen the page's canvas keeps.
async function headlessExitScreen(program, settings, files = {}, folder = null, args = []) {
  const dir = await runHeadless(program, { ...settings, NORVANE_SCREENSHOTS: 'exit:exit.png' },
    files, folder, args);
  const screen = readPalettePng(join(dir, 'exit.png'));
  return { dir, screen };
}

// Runs the page on the virtual clock to its end; gives the canvas, the exit code and the text.
async function pageRun(context, program, settings, args = []) {
  const query = { program, NORVANE_CLOCK: 'virtual', ...settings };
  if (args.length > 0) query.args = args.join(' ');
  const page = await openPage(context, server.url, query);
  const exitCode = await waitForEnd(page);
  const screen = await canvasColours(page);
  const text = await page.locator('#output').textContent();
  return { page, exitCode, screen, text };
}

function assertSamePicture(actual, expected, what) {
  assert.equal(firstDifference(actual, expected), null, what);
}

describe('the start page', () => {
  test('offers every program of the module, the trainer first, and starts the one chosen',
    async () => {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => document.body.dataset.state === 'choosing');
      // The page's list is the module's table, in its order, each with what it is.
      await page.waitForFunction(() => window.Module?._norvane_program_list !== undefined &&
        document.querySelector('#key-list dl') !== null);
      const offered = await page.locator('#programs input').evaluateAll(
        (inputs) => inputs.map((input) => input.value));
      const table = await page.evaluate(() => Module.UTF8ToString(Module._norvane_program_list())
        .split('\n').filter((line) => line !== '').map((line) => line.split('\t')[0]));
      assert.deepEqual(offered, table);
      assert.equal(offered[0], 'nrvtrain');
      // The keys shown are the chosen program's.
      assert.match(await page.locator('#key-list').textContent(), /next station/);
      await page.check('#programs input[value="nrvsim"]');
      assert.match(await page.locator('#key-list').textContent(), /cut the thrust/);
      await page.selectOption('select[name="NORVANE_ADAPTER"]', 'ega');
      await page.click('#fly');
      await page.waitForFunction(() => document.body.dataset.state === 'running');
      const url = new URL(page.url());
      assert.equal(url.searchParams.get('program'), 'nrvsim');
      assert.equal(url.searchParams.get('NORVANE_ADAPTER'), 'ega');
      assert.equal(url.searchParams.get('args'), null);
      await page.waitForFunction(() => document.getElementById('screen').height === 350);
      // The EGA picture is stretched to 4:3 on the page.
      const box = await page.locator('#screen').boundingBox();
      assert.equal(Math.round(box.width * 3 / 4), Math.round(box.height));
      await context.close();
    });

  test('takes the program and the settings in any case, and answers --help as the terminal',
    async () => {
      const context = await browser.newContext();
      const page = await openPage(context, server.url,
        { program: 'NRVSIM', norvane_adapter: 'ega' });
      await page.waitForFunction(() => document.getElementById('screen').height === 350);
      const help = await openPage(context, server.url, { program: 'nrvtrain', args: '--help' });
      assert.equal(await waitForEnd(help), 0);
      const { stdout } = await promisify(execFile)(join(desktopBuild, 'nrvtrain'), ['--help']);
      assert.equal((await help.locator('#output').textContent()).trim(), stdout.trim());
      await context.close();
    });

  test('fits the picture to the page at whole scales and shows when keys do not reach it',
    async () => {
      const context = await browser.newContext({ viewport: { width: 1400, height: 1100 } });
      const page = await openPage(context, server.url, { program: 'nrvsim' });
      await page.waitForFunction(() => document.getElementById('screen').dataset.open === 'true');
      const box = async () => page.locator('#screen').boundingBox();
      assert.deepEqual([(await box()).width, (await box()).height], [1280, 960]);
      await page.setViewportSize({ width: 1000, height: 800 });
      await page.waitForFunction(() => document.getElementById('screen').clientWidth === 640);
      assert.equal((await box()).height, 480);
      // Keyboard focus elsewhere: the hint shows; a click on the picture gives it back.
      const hint = page.locator('#focus-hint');
      assert.ok(await hint.isHidden());
      await page.locator('#fullscreen').focus();
      assert.ok(await hint.isVisible());
      await page.locator('#stage').click();
      assert.ok(await hint.isHidden());
      await context.close();
    });

  test('says what is wrong with a bad setting or program, and draws nothing', async () => {
    const context = await browser.newContext();
    for (const [query, message] of [
      [{ program: 'nrvsim', NORVANE_ADAPTER: 'svga' }, 'NORVANE_ADAPTER="svga" is not accepted'],
      [{ program: 'nrvfly' }, 'no program named "nrvfly"'],
    ]) {
      const page = await openPage(context, server.url, query);
      assert.equal(await waitForEnd(page), 2);
      assert.match(await page.locator('#output').textContent(), new RegExp(message));
    }
    await context.close();
  });
});

describe('the picture', () => {
  const cases = [
    { name: 'the title screen', program: 'nrvdemo', settings: { NORVANE_LIMIT: '1500' } },
    {
      name: 'a flight screen',
      program: 'nrvsim',
      settings: { NORVANE_KEYS: '500:ENTER 900:KP8 900:KP8 950:KP6 1200:F1', NORVANE_LIMIT: '4000' },
    },
    {
      name: 'a flight screen on the EGA',
      program: 'nrvsim',
      settings: { NORVANE_ADAPTER: 'ega', NORVANE_KEYS: '500:ENTER 900:KP8', NORVANE_LIMIT: '3000' },
    },
    {
      name: "the trainer's flight screen, its exercise linked by its code",
      program: 'nrvtrain',
      args: ['VOR-R045-TO-I60-S4821'],
      settings: { NORVANE_KEYS: '500:ENTER 900:A 950:KP6', NORVANE_LIMIT: '3000' },
    },
  ];
  for (const c of cases) {
    test(`${c.name} equals the headless backend's at the same machine time`, async () => {
      const context = await browser.newContext();
      const shown = await pageRun(context, c.program, c.settings, c.args);
      assert.equal(shown.exitCode, 3, shown.text);
      const { dir, screen } = await headlessExitScreen(c.program, c.settings, {}, null, c.args);
      assertSamePicture(shown.screen, screen, c.name);
      removeFolder(dir);
      await context.close();
    });
  }
});

describe('the keyboard', () => {
  // Colour numbers of the canvas, to see whether the picture moved.
  const picture = async (page) => (await canvasColours(page)).pixels;
  const changes = async (page, before) =>
    page.waitForFunction((old) => {
      const now = Module.norvane.shownColourNumbers();
      return now.some((value, i) => value !== old[i]);
    }, Array.from(before));

  test('ENTER starts the lesson and ESC shows the closing text on the page', async () => {
    const context = await browser.newContext();
    const page = await openPage(context, server.url, { program: 'nrvdemo' });
    await page.waitForTimeout(300);
    const title = await picture(page);
    await page.keyboard.press('Enter');
    await changes(page, title);
    await page.keyboard.press('Escape');
    assert.equal(await waitForEnd(page), 0);
    const text = await page.locator('#output').textContent();
    assert.match(text, /Norhaven Soft\n12 Lighthouse Road/);
    assert.ok(await page.locator('#screen').isHidden());
    await context.close();
  });

  test('keypad keys fly nrvsim, whatever NumLock says, and F5 does not reload', async () => {
    const context = await browser.newContext();
    const page = await openPage(context, server.url, { program: 'nrvsim' });
    await page.waitForTimeout(300);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(500);
    // Standing still, the panel does not move.
    const resting = await picture(page);
    await page.waitForTimeout(500);
    assert.deepEqual(await picture(page), resting);
    // Keypad 8 with NumLock off is the browser's ArrowUp: it still adds thrust.
    await page.locator('#screen').evaluate((canvas) => {
      canvas.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowUp', code: 'Numpad8',
        bubbles: true, cancelable: true }));
    });
    await changes(page, resting);
    await page.keyboard.press('Numpad8');
    await page.keyboard.press('F5');
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    await page.keyboard.press('Escape');
    assert.equal(await waitForEnd(page), 0);
    await context.close();
  });

  test('Alt+Enter and the button put the picture in full screen and back', async () => {
    const context = await browser.newContext();
    const page = await openPage(context, server.url, { program: 'nrvsim' });
    const fullScreen = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.equal(await fullScreen(), 'stage');
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    // The keys still go to the picture.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    await context.close();
  });

  test('Ctrl+F5 downloads the screen as the palette PNG the desktop writes', async () => {
    const context = await browser.newContext({ acceptDownloads: true });
    const page = await openPage(context, server.url, { program: 'nrvsim' });
    await page.waitForTimeout(300);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(500);
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.keyboard.press('Control+F5'),
    ]);
    assert.equal(download.suggestedFilename(), 'norvane-001.png');
    const png = readPalettePng(await download.path());
    assertSamePicture(png, await canvasColours(page), 'the screenshot');
    await context.close();
  });
});

describe('the gamepad', () => {
  test('steers nrvsim through the Gamepad API, its left stick as joystick A', async () => {
    const context = await browser.newContext();
    // A standard gamepad the test moves: Chromium without a device has none of its own.
    await context.addInitScript(() => {
      const gamepad = {
        id: 'test pad', index: 0, connected: true, mapping: 'standard',
        axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
      };
      window.testGamepad = gamepad;
      navigator.getGamepads = () => [gamepad, null, null, null];
    });
    const page = await openPage(context, server.url, { program: 'nrvsim' });
    await page.waitForTimeout(300);
    await page.keyboard.press('Enter');
    await page.keyboard.press('J');  // joystick steering, centred where the stick is now
    await page.waitForTimeout(500);
    const resting = (await canvasColours(page)).pixels;
    await page.waitForTimeout(300);
    assert.deepEqual((await canvasColours(page)).pixels, resting);
    await page.evaluate(() => { window.testGamepad.axes[0] = 1; });
    await page.waitForFunction((old) => Module.norvane.shownColourNumbers()
      .some((value, i) => value !== old[i]), Array.from(resting));
    await page.keyboard.press('Escape');
    assert.equal(await waitForEnd(page), 0);
    await context.close();
  });
});

describe('files kept in the browser', () => {
  const saveScript = [
    '8 x10', 'wait 1s', '6 x3', 'wait 2s', 'mark F2', 'wait 1s', 'S', 'wait 2s', 'ESC', '',
  ].join('\n');
  const loadScript = ['wait 1s', 'L', 'wait 1s', 'F2', 'wait 2s', 'ESC', ''].join('\n');
  const lesson = { NORVANE_KEYS: '500:ENTER' };

  // Runs `body` with the site serving `script` as its DEMO.NRV.
  async function withDemoScript(script, body) {
    server.overrides['/DEMO.NRV'] = script;
    try {
      await body();
    } finally {
      delete server.overrides['/DEMO.NRV'];
    }
  }

  test('marks saved with S survive a reload and load with L', async () => {
    const save = await assembleScript(saveScript);
    const load = await assembleScript(loadScript);
    const context = await browser.newContext();
    let stored;
    await withDemoScript(save, async () => {
      const saving = await pageRun(context, 'nrvdemo', lesson);
      assert.equal(saving.exitCode, 0);
      stored = await saving.page.evaluate(() => new Promise((resolve, reject) => {
        const request = indexedDB.open('/norvane');
        request.onsuccess = () => {
          const files = {};
          const store = request.result.transaction(['FILE_DATA']).objectStore('FILE_DATA');
          store.openCursor().onsuccess = (event) => {
            const cursor = event.target.result;
            if (!cursor) return resolve(files);
            files[cursor.key] = cursor.value.contents ? Array.from(cursor.value.contents) : null;
            cursor.continue();
          };
        };
        request.onerror = () => reject(request.error);
      }));
    });
    let loaded;
    await withDemoScript(load, async () => {
      loaded = await pageRun(context, 'nrvdemo', lesson);
    });
    assert.equal(loaded.exitCode, 0);

    const saved = await runHeadless('nrvdemo', lesson, { 'DEMO.NRV': save });
    // The storage holds the whole marks file the desktop writes, and the file being saved is gone.
    assert.deepEqual(Buffer.from(stored['/norvane/NRV17.MRK']),
      readFileSync(join(saved, 'NRV17.MRK')));
    assert.ok(!('/norvane/NRV17.MRK.new' in stored), Object.keys(stored).join(' '));
    const expected = await headlessExitScreen('nrvdemo', lesson, { 'DEMO.NRV': load }, saved);
    const withoutMarks = await headlessExitScreen('nrvdemo', lesson, { 'DEMO.NRV': load });
    assert.notEqual(firstDifference(expected.screen, withoutMarks.screen), null,
      'the loaded marks show on the screen');
    assertSamePicture(loaded.screen, expected.screen, 'the marks loaded after the reload');
    removeFolder(saved);
    removeFolder(withoutMarks.dir);
    await context.close();
  });

  test('any file the program writes reaches storage while it runs', async () => {
    const context = await browser.newContext();
    const page = await openPage(context, server.url,
      { program: 'nrvsim', NORVANE_SCREENSHOTS: '200:shot.png' });
    const stored = () => page.evaluate(() => new Promise((resolve) => {
      const request = indexedDB.open('/norvane');
      request.onsuccess = () => {
        const store = request.result.transaction(['FILE_DATA']).objectStore('FILE_DATA');
        store.get('/norvane/shot.png').onsuccess = (event) => resolve(!!event.target.result);
      };
      request.onerror = () => resolve(false);
    }));
    for (let tries = 0; tries < 50 && !(await stored()); ++tries) await page.waitForTimeout(100);
    assert.ok(await stored(), 'the screenshot is in storage');
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    await context.close();
  });

  test('a damaged marks file in storage loads as the desktop loads it', async () => {
    const load = await assembleScript(loadScript);
    const damaged = Buffer.from('not a marks file, torn in the mid');
    const context = await browser.newContext();
    let shown;
    await withDemoScript(load, async () => {
      const first = await openPage(context, server.url,
        { program: 'nrvdemo', NORVANE_CLOCK: 'virtual' });
      await waitForEnd(first);
      await first.evaluate((bytes) => new Promise((resolve, reject) => {
        const request = indexedDB.open('/norvane');
        request.onsuccess = () => {
          const transaction = request.result.transaction(['FILE_DATA'], 'readwrite');
          transaction.objectStore('FILE_DATA').put(
            { timestamp: new Date(), mode: 33206, contents: new Uint8Array(bytes) },
            '/norvane/NRV17.MRK');
          transaction.oncomplete = () => resolve();
          transaction.onerror = () => reject(transaction.error);
        };
        request.onerror = () => reject(request.error);
      }), Array.from(damaged));
      shown = await pageRun(context, 'nrvdemo', lesson);
    });
    assert.equal(shown.exitCode, 0, shown.text);
    const expected = await headlessExitScreen('nrvdemo', lesson,
      { 'DEMO.NRV': load, 'NRV17.MRK': damaged });
    assertSamePicture(shown.screen, expected.screen, 'the damaged marks loaded');
    removeFolder(expected.dir);
    await context.close();
  });

  test('a browser that refuses storage still flies and says DISK ERR on a save', async () => {
    const save = await assembleScript(saveScript);
    const context = await browser.newContext();
    await context.addInitScript(() => {
      IDBFactory.prototype.open = () => {
        throw new DOMException('The user denied permission to access the database.',
          'SecurityError');
      };
    });
    // Cut off just after the save, with its message showing.
    const settings = { ...lesson, NORVANE_LIMIT: '5200' };
    let shown;
    await withDemoScript(save, async () => {
      shown = await pageRun(context, 'nrvdemo', settings);
    });
    assert.equal(shown.exitCode, 3, shown.text);
    // On the desktop a save fails the same way when the marks cannot be put in place (a folder
    // stands where they go).
    const expected = await headlessExitScreen('nrvdemo', settings,
      { 'DEMO.NRV': save, 'NRV17.MRK': null });
    const saving = await headlessExitScreen('nrvdemo', settings, { 'DEMO.NRV': save });
    assert.notEqual(firstDifference(expected.screen, saving.screen), null,
      'a failed save shows on the screen');
    assertSamePicture(shown.screen, expected.screen, 'DISK ERR on the message line');
    removeFolder(expected.dir);
    removeFolder(saving.dir);
    await context.close();
  });
});

test('the whole lesson plays to its end on the virtual clock', async () => {
  const context = await browser.newContext();
  const settings = { NORVANE_KEYS: '500:ENTER' };
  const shown = await pageRun(context, 'nrvdemo', settings);
  assert.equal(shown.exitCode, 0, shown.text);
  assert.match(shown.text, /Norhaven Soft/);
  const { dir, screen } = await headlessExitScreen('nrvdemo', settings,
    { 'DEMO.NRV': readFileSync(join(desktopBuild, 'DEMO.NRV')) });
  assertSamePicture(shown.screen, screen, 'the last screen of the lesson');
  removeFolder(dir);
  await context.close();
});
