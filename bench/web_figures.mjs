// The browser site's figures: its size gzipped and in brotli, the first frame on a throttled
// first visit and after the page starts loading,
// the pace over ten seconds, and the page's main-thread CPU while flying beside an empty page
// that runs one requestAnimationFrame loop and a page that changes one pixel of a canvas in
// each frame (what any picture that changes 60 times a second costs the browser), all in one
// Chromium. Run from the top of the tree after
// scripts/build-site and a desktop build: node bench/web_figures.mjs
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  assembleScript, desktopBuild, launchBrowser, newThrottledPage, siteDir, startServer, waitForEnd,
} from '../tests/support/browser.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// What the page loads to run a program (not the service worker's copy in the background, nor
// the brotli files beside), gzipped and as the brotli files hold it.
function siteSize() {
  const loaded = /^(index\.html|manifest\.webmanifest|(page|norvane|DEMO|icon)-[0-9a-f]{12}\.(js|css|wasm|NRV|svg))$/;
  let gzipped = 0;
  let brotli = 0;
  for (const file of readdirSync(siteDir)) {
    if (!loaded.test(file)) continue;
    const bytes = readFileSync(join(siteDir, file));
    gzipped += gzipSync(bytes, { level: 9 }).length;
    brotli += existsSync(join(siteDir, file + '.br'))
      ? readFileSync(join(siteDir, file + '.br')).length : bytes.length;
  }
  return { gzipped, brotli };
}

// The first picture on a first visit at 1.6 Mbit/s with the cache disabled, as the tests
// throttle it.
async function throttledFirstFrameMs(browser, server, loads) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext();
    const page = await newThrottledPage(context);
    await page.goto(server.url + '?program=nrvtrain');
    await page.waitForFunction(() => window.Module?.norvane?.firstFrameAt != null, null,
      { timeout: 120000 });
    times.push(await page.evaluate(() => Module.norvane.firstFrameAt));
    await context.close();
  }
  return times;
}

// Each load in a fresh context, so nothing comes from the cache.
async function firstFrameMs(browser, server, loads) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(server.url + '?program=nrvdemo');
    await page.waitForFunction(() => window.Module?.norvane?.firstFrameAt != null);
    times.push(await page.evaluate(() => Module.norvane.firstFrameAt));
    await context.close();
  }
  return median(times);
}

// The machine time at which a headless run of the pace script ends, to the millisecond: the
// smallest NORVANE_LIMIT that no longer cuts it off.
function headlessEndMs(settings, folder) {
  let low = 1, high = 60000;
  while (low < high) {
    const limit = Math.floor((low + high) / 2);
    let ended = true;
    try {
      execFileSync(join(desktopBuild, 'nrvdemo'), [], { cwd: folder, stdio: 'ignore',
        env: { ...process.env, ...settings, NORVANE_VIDEO: 'headless', NORVANE_LIMIT: String(limit) } });
    } catch {
      ended = false;
    }
    if (ended) high = limit; else low = limit + 1;
  }
  return low;
}

async function taskSeconds(page) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  return async () => {
    const { metrics } = await session.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
}

const script = await assembleScript('8 x5\n6 x3\nwait 10s\nESC\n');
const server = await startServer({
  '/DEMO.NRV': script,
  '/empty.html': '<!DOCTYPE html><canvas></canvas><script>' +
    'function frame() { requestAnimationFrame(frame); } requestAnimationFrame(frame);</script>',
  '/pixel.html': '<!DOCTYPE html><canvas id="c" width="640" height="480"></canvas><script>' +
    'const c = document.getElementById("c").getContext("2d", { alpha: false });' +
    'const dot = c.createImageData(1, 1); let n = 0;' +
    'function frame() { dot.data[0] = n++ & 255; dot.data[3] = 255; c.putImageData(dot, 0, 0);' +
    ' requestAnimationFrame(frame); } requestAnimationFrame(frame);</script>',
});
const browser = await launchBrowser();
try {
  const size = siteSize();
  console.log(`site, gzipped:              ${(size.gzipped / 1024).toFixed(0)} KB (${size.gzipped} bytes)`);
  console.log(`site, brotli:               ${(size.brotli / 1024).toFixed(0)} KB (${size.brotli} bytes)`);
  const throttled = await throttledFirstFrameMs(browser, server, 3);
  console.log(`first frame at 1.6 Mbit/s:  ${throttled.map((ms) => ms.toFixed(0)).join(', ')} ms ` +
    '(three first visits, no cache)');
  console.log(`first frame after loading:  ${(await firstFrameMs(browser, server, 5)).toFixed(0)} ms (median of 5)`);

  // The flight and the empty page side by side, each in its own context.
  const settings = { NORVANE_KEYS: '100:ENTER' };
  const { mkdtempSync, writeFileSync, rmSync } = await import('node:fs');
  const { tmpdir } = await import('node:os');
  const folder = mkdtempSync(join(tmpdir(), 'norvane-pace-'));
  writeFileSync(join(folder, 'DEMO.NRV'), script);
  const machineMs = headlessEndMs(settings, folder);
  rmSync(folder, { recursive: true });

  const emptyPage = await (await browser.newContext()).newPage();
  await emptyPage.goto(server.url + 'empty.html');
  const pixelPage = await (await browser.newContext()).newPage();
  await pixelPage.goto(server.url + 'pixel.html');
  const flightPage = await (await browser.newContext()).newPage();
  await flightPage.goto(server.url + '?' + new URLSearchParams({ program: 'nrvdemo', ...settings }));
  const emptyTasks = await taskSeconds(emptyPage);
  const pixelTasks = await taskSeconds(pixelPage);
  const flightTasks = await taskSeconds(flightPage);
  await flightPage.waitForFunction(() => document.body.dataset.state === 'running');
  const [emptyStart, pixelStart, flightStart] =
    [await emptyTasks(), await pixelTasks(), await flightTasks()];
  await waitForEnd(flightPage, 120000);
  const [emptyEnd, pixelEnd, flightEnd] =
    [await emptyTasks(), await pixelTasks(), await flightTasks()];
  const times = await flightPage.evaluate(() => Module.norvaneTimes);
  // From machine time 0 to the end.
  const machineStarted = await flightPage.evaluate(() => Module.norvane.machineStartedAt);
  const wallMs = times.ended - machineStarted;
  const pace = (machineMs / wallMs) * 100;
  console.log(`pace over ${(wallMs / 1000).toFixed(1)} s:           ${pace.toFixed(2)} passes a second ` +
    `(${((pace / 100 - 1) * 100).toFixed(2)} %; ${machineMs} ms of machine time)`);
  const flightCpu = (flightEnd - flightStart) / (wallMs / 1000);
  const emptyCpu = (emptyEnd - emptyStart) / (wallMs / 1000);
  console.log(`main-thread CPU, flying:    ${(flightCpu * 100).toFixed(2)} % of a core`);
  console.log(`main-thread CPU, empty rAF: ${(emptyCpu * 100).toFixed(2)} % of a core`);
  const pixelCpu = (pixelEnd - pixelStart) / (wallMs / 1000);
  console.log(`main-thread CPU, one pixel: ${(pixelCpu * 100).toFixed(2)} % of a core`);
  console.log(`flying / empty:             ${(flightCpu / emptyCpu).toFixed(2)}`);
  console.log(`one pixel / empty:          ${(pixelCpu / emptyCpu).toFixed(2)}`);
} finally {
  await browser.close();
  await server.close();
}
