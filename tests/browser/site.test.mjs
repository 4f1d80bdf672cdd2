// The site as a new user meets it: a first visit over a slow link, a host that serves the
// module under another type, a module that does not load, a phone with no keyboard, the site
// with no network after one visit, results taken out and brought back, and storage that
// refuses a write.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import {
  assembleScript, canvasColours, firstDifference, launchBrowser, newThrottledPage, openPage, siteDir,
  startServer, waitForEnd,
} from '../support/browser.mjs';

let browser;

before(async () => {
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
});

async function withServer(options, body) {
  const server = await startServer({}, options);
  try {
    await body(server);
  } finally {
    await server.close();
  }
}

// The first book exercise, as the shipped book names it.
const firstBookCode = readFileSync(new URL('../../data/book.txt', import.meta.url), 'utf8')
  .match(/^exercise:\s*(\S+)/m)[1];

// What the browser's storage holds at `path`, as text, or null.
const storedText = (page, path) => page.evaluate((key) => new Promise((resolve) => {
  const request = indexedDB.open('/norvane');
  request.onsuccess = () => {
    const store = request.result.transaction(['FILE_DATA']).objectStore('FILE_DATA');
    store.get(key).onsuccess = (event) => {
      const entry = event.target.result;
      resolve(entry && entry.contents ? new TextDecoder().decode(entry.contents) : null);
    };
  };
  request.onerror = () => resolve(null);
}), path);

const resultsPath = '/norvane/data/norvane/results.jsonl';

describe('starting', () => {
  test('a first visit at 1.6 Mbit/s with no cache shows its progress and starts every program',
    async () => {
      await withServer({}, async (server) => {
        for (const program of ['nrvtrain', 'nrvsim', 'nrvdemo']) {
          const context = await browser.newContext();
          const page = await newThrottledPage(context);
          await page.goto(server.url + '?program=' + program);
          // The loading line counts the module's bytes while they arrive.
          await page.waitForFunction(() => document.getElementById('loading-bar').value > 0,
            null, { timeout: 30000 });
          assert.match(await page.locator('#loading-text').textContent(), /\d+ KB of \d+ KB/);
          await page.waitForFunction(() => document.getElementById('screen').dataset.open === 'true',
            null, { timeout: 60000 });
          assert.equal(await page.evaluate(() => document.body.dataset.state), 'running', program);
          await context.close();
        }
      });
    });

  test('a host that serves the module as application/octet-stream still starts it', async () => {
    await withServer({ types: { '.wasm': 'application/octet-stream' } }, async (server) => {
      const context = await browser.newContext();
      const page = await openPage(context, server.url, { program: 'nrvsim' });
      await page.waitForFunction(() => document.getElementById('screen').dataset.open === 'true');
      await context.close();
    });
  });

  test('a module that does not load says why and offers to try again', async () => {
    for (const missing of ['/norvane.wasm', '/norvane.js']) {
      await withServer({ missing: [missing] }, async (server) => {
        const context = await browser.newContext();
        const page = await context.newPage();
        await page.goto(server.url + '?program=nrvtrain');
        await page.waitForFunction(() => document.body.dataset.state === 'failed');
        const message = await page.locator('#failed').textContent();
        assert.match(message, missing === '/norvane.wasm' ? /404/ : /could not be loaded/);
        assert.ok(await page.locator('#retry').isVisible());
        await context.close();
      });
    }
  });
});

describe('a phone', () => {
  test('the start page fits a 360-pixel screen in portrait', async () => {
    await withServer({}, async (server) => {
      const context = await browser.newContext({
        viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true,
      });
      const page = await context.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => document.querySelector('#key-list dl') !== null);
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 360);
      await context.close();
    });
  });

  test('flies the first book exercise to its debrief by taps on the pad alone, the pad ' +
    'following the screen shown', async () => {
    await withServer({}, async (server) => {
      const context = await browser.newContext({
        viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
        deviceScaleFactor: 3,
      });
      const page = await context.newPage();
      // Forty times the trainer's pace (its hundred passes a second), so that the flight
      // reaches its time limit within the test: a graded attempt, not one ended with ESC.
      await page.goto(server.url + '?program=nrvtrain&NORVANE_SPEED=4000');
      await page.waitForFunction(() => document.getElementById('screen').dataset.open === 'true');
      assert.ok(await page.locator('#pad').isVisible(), 'the pad shows on a touch screen');
      // Nothing wider than the screen, and keys a thumb can hit.
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 390));
      const picture = await page.locator('#screen').boundingBox();
      assert.ok(picture.width >= 380, `the picture is ${picture.width} px wide`);
      const tab = (name) => page.locator('#pad .tabs button', { hasText: name });
      const key = (name) => page.locator(`#pad .pad-keys button[data-key="${name}"]`);
      const tap = async (name) => {
        await key(name).tap();
        await page.waitForTimeout(400);
      };
      // The pad shows the keys of the screen the program shows, with no tab tapped.
      const screenShown = (name, timeout = 30000) => page.waitForFunction((wanted) =>
        document.querySelector('#pad .tabs button[aria-selected="true"]')?.textContent === wanted,
      name, { timeout });
      await screenShown('Menu');
      const keyBox = await key('ENTER').boundingBox();
      assert.ok(keyBox.width >= 44 && keyBox.height >= 44, JSON.stringify(keyBox));
      await tap('B');  // the menu's book
      await screenShown('Book');
      await tap('ENTER');  // the next exercise: its tip
      await tap('ENTER');  // the clearance
      await tap('ENTER');  // fly
      await screenShown('Flying');
      await tap('ENTER');  // the answer: the radial the OBS shows
      await tap('KP6');  // a turn, rolled out
      await tap('KP5');
      await screenShown('Debrief', 180000);
      // The attempt is in the browser's storage, of the book's first exercise, graded.
      let results = null;
      for (let tries = 0; tries < 50 && !results; ++tries) {
        results = await storedText(page, resultsPath);
        if (!results) await page.waitForTimeout(100);
      }
      assert.ok(results, 'a results line is kept');
      const attempt = JSON.parse(results.trim().split('\n').pop());
      assert.equal(attempt.code, firstBookCode);
      assert.notEqual(attempt.overall, 'abandoned', results);
      // The answer tapped in flight is graded: the criteria have their values.
      assert.ok(attempt.criteria.some((criterion) => criterion.value !== null), results);
      // The other screens' keys stay a tab away.
      await tab('Replay').tap();
      assert.ok(await key('J').isVisible());
      assert.ok(await page.evaluate(() => window.scrollY === 0));
      await context.close();
    });
  });

  test("the phone's own keyboard types into the program", async () => {
    await withServer({}, async (server) => {
      const context = await browser.newContext({
        viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
      });
      const page = await context.newPage();
      await page.goto(server.url + '?program=nrvtrain');
      await page.waitForFunction(() => document.getElementById('screen').dataset.open === 'true');
      await page.waitForTimeout(500);
      const menu = (await canvasColours(page)).pixels;
      await page.locator('#typing-switch').tap();
      assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
      await page.keyboard.type('h');  // the menu's help
      await page.waitForFunction((old) => Module.norvane.shownColourNumbers()
        .some((value, i) => value !== old[i]), Array.from(menu));
      await context.close();
    });
  });

  test("a gamepad's start and select are ENTER and ESC", async () => {
    await withServer({}, async (server) => {
      const context = await browser.newContext();
      await context.addInitScript(() => {
        const gamepad = {
          id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
          buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
        };
        window.testGamepad = gamepad;
        navigator.getGamepads = () => [gamepad, null, null, null];
      });
      const page = await openPage(context, server.url, { program: 'nrvsim' });
      await page.waitForTimeout(300);
      const title = (await canvasColours(page)).pixels;
      const press = async (button) => {
        await page.evaluate((b) => { window.testGamepad.buttons[b].pressed = true; }, button);
        await page.waitForTimeout(200);
        await page.evaluate((b) => { window.testGamepad.buttons[b].pressed = false; }, button);
      };
      await press(9);  // start: ENTER leaves the title
      await page.waitForFunction((old) => Module.norvane.shownColourNumbers()
        .some((value, i) => value !== old[i]), Array.from(title));
      await press(8);  // select: ESC ends the flight
      assert.equal(await waitForEnd(page), 0);
      await context.close();
    });
  });
});

test('after one visit the site starts the trainer with no network', async () => {
  await withServer({}, async (server) => {
    const context = await browser.newContext({ serviceWorkers: 'allow' });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // Every file is kept once the worker is active.
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length === 1 && (await (await caches.open(names[0])).keys()).length > 5;
    });
    await context.setOffline(true);
    await page.goto(server.url + '?program=nrvtrain');
    await page.waitForFunction(() => document.getElementById('screen').dataset.open === 'true');
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    await context.close();
  });
});

test('a new build is picked up at the next visit, and the page says so', async () => {
  await withServer({}, async (server) => {
    const context = await browser.newContext({ serviceWorkers: 'allow' });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const worker = readFileSync(new URL('sw.js', 'file://' + siteDir + '/'), 'utf8');
    server.overrides['/sw.js'] = worker.replace(/const version = '([0-9a-f]+)'/,
      "const version = '$1-next'");
    await page.reload();
    await page.waitForFunction(() =>
      /has been updated/.test(document.getElementById('update').textContent));
    await context.close();
  });
});

describe('files taken out and brought back', () => {
  // Flies one attempt of the first book exercise on the virtual clock and ends the trainer.
  const flyOnce = { NORVANE_CLOCK: 'virtual', NORVANE_KEYS: '500:B 1000:ENTER 1500:ENTER ' +
    '2000:ENTER 4000:ESC 6000:ESC 7000:ESC 8000:ESC' };

  test('an attempt downloaded from one browser and loaded into another shows in the book',
    async () => {
      await withServer({}, async (server) => {
        const flown = await browser.newContext({ acceptDownloads: true });
        const page = await openPage(flown, server.url, { program: 'nrvtrain', ...flyOnce });
        assert.equal(await waitForEnd(page), 0);
        const start = await flown.newPage();
        await start.goto(server.url);
        const link = start.locator('#file-list a', { hasText: 'results.jsonl' });
        await link.waitFor();
        const [download] = await Promise.all([start.waitForEvent('download'), link.click()]);
        assert.equal(download.suggestedFilename(), 'results.jsonl');
        const downloaded = readFileSync(await download.path());
        assert.equal(JSON.parse(downloaded.toString().trim()).code, firstBookCode);
        // Everything at once: a tar whose first member is under norvane/.
        const [archive] = await Promise.all([start.waitForEvent('download'),
          start.click('#download-all')]);
        const tar = readFileSync(await archive.path());
        assert.match(tar.subarray(0, 100).toString(), /^norvane\//);
        await flown.close();

        // A fresh profile: nothing in the book, until the file is loaded.
        const fresh = await browser.newContext();
        const book = { program: 'nrvtrain', NORVANE_CLOCK: 'virtual',
          NORVANE_KEYS: '500:B 1500:ESC 2000:ESC', NORVANE_LIMIT: '1200' };
        const before = await openPage(fresh, server.url, book);
        await waitForEnd(before);
        const empty = await canvasColours(before);
        const loader = await fresh.newPage();
        await loader.goto(server.url);
        await loader.locator('#import:not([disabled])').waitFor();
        await loader.setInputFiles('#import',
          { name: 'results.jsonl', mimeType: 'application/json', buffer: downloaded });
        await loader.waitForFunction(() =>
          /results\.jsonl: loaded/.test(document.getElementById('files-message').textContent));
        assert.equal(await storedText(loader, resultsPath), downloaded.toString());
        const after = await openPage(fresh, server.url, book);
        await waitForEnd(after);
        assert.notEqual(firstDifference(await canvasColours(after), empty), null,
          'the book shows the attempt loaded');
        // Loading the same file again adds no line twice.
        await loader.setInputFiles('#import',
          { name: 'results.jsonl', mimeType: 'application/json', buffer: downloaded });
        await loader.waitForFunction(() =>
          /loaded/.test(document.getElementById('files-message').textContent));
        assert.equal(await storedText(loader, resultsPath), downloaded.toString());
        await fresh.close();
      });
    });
});

describe('storage that refuses a write', () => {
  // The storage refuses to hold some files.
  const refuse = (pattern) => async (context) => {
    await context.addInitScript((source) => {
      const refused = new RegExp(source);
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (value, key) {
        // As a full quota does, the whole write-back fails, not only this file.
        if (refused.test(String(key))) {
          this.transaction.abort();
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        }
        return put.call(this, value, key);
      };
    }, pattern);
  };
  // One attempt, then S on its debrief (the picture), then a second attempt.
  const keys = { NORVANE_CLOCK: 'virtual', NORVANE_KEYS: '500:1 1000:ENTER 1500:ENTER ' +
    '3000:ESC 4000:S 5000:ENTER 5500:ENTER 7000:ESC 8000:ESC 9000:ESC' };

  test('a picture too large for the quota is not kept and blocks no later write', async () => {
    await withServer({}, async (server) => {
      const context = await browser.newContext();
      await refuse('debrief-.*\\.png$')(context);
      const page = await openPage(context, server.url, { program: 'nrvtrain', ...keys });
      assert.equal(await waitForEnd(page), 0);
      // Neither the storage nor the page's folder holds the picture, and both attempts are kept.
      const files = await page.evaluate(() => Module.norvane.userFiles().map((f) => f.name));
      assert.ok(!files.some((name) => /debrief-/.test(name)), files.join(' '));
      const results = await storedText(page, resultsPath);
      assert.equal(results.trim().split('\n').length, 2, results);
      await context.close();
    });
  });

  test('marks the storage refuses leave nothing behind in the page, and a later save works',
    async () => {
      // S twice: the first refused, the second kept.
      const script = await assembleScript(['wait 1s', 'S', 'wait 2s', 'S', 'wait 2s', 'ESC', '']
        .join('\n'));
      await withServer({}, async (server) => {
        server.overrides['/DEMO.NRV'] = script;
        const context = await browser.newContext();
        await context.addInitScript(() => {
          let refusals = 1;
          const put = IDBObjectStore.prototype.put;
          IDBObjectStore.prototype.put = function (value, key) {
            if (/NRV17\.MRK/.test(String(key)) && refusals > 0) {
              refusals -= 1;
              this.transaction.abort();
              throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            }
            return put.call(this, value, key);
          };
        });
        const page = await openPage(context, server.url,
          { program: 'nrvdemo', NORVANE_CLOCK: 'virtual', NORVANE_KEYS: '500:ENTER' });
        assert.equal(await waitForEnd(page), 0);
        const files = await page.evaluate(() => Module.norvane.userFiles().map((f) => f.name));
        assert.deepEqual(files, ['NRV17.MRK']);
        assert.notEqual(await storedText(page, '/norvane/NRV17.MRK'), null);
        await context.close();
      });
    });

  test('a results line the storage refuses is not kept, and the debrief says so', async () => {
    await withServer({}, async (server) => {
      const settings = { ...keys, NORVANE_LIMIT: '3800' };  // cut off on the first debrief
      const kept = await browser.newContext();
      const shown = await openPage(kept, server.url, { program: 'nrvtrain', ...settings });
      await waitForEnd(shown);
      const keptScreen = await canvasColours(shown);
      await kept.close();
      const refused = await browser.newContext();
      await refuse('results\\.jsonl$')(refused);
      const page = await openPage(refused, server.url, { program: 'nrvtrain', ...settings });
      await waitForEnd(page);
      assert.equal(await storedText(page, resultsPath), null);
      // The debriefs differ only where the note says whether the result was kept.
      const refusedScreen = await canvasColours(page);
      const difference = firstDifference(refusedScreen, keptScreen);
      assert.notEqual(difference, null, 'the note differs');
      await refused.close();
    });
  });
});
