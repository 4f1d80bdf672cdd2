// What the browser tests share: a static server on 127.0.0.1 for the built site, Debian's
// Chromium driven by playwright-core, the canvas read back as colour numbers, and the desktop
// build's headless runs to compare with.
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { promisify } from 'node:util';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const here = new URL('.', import.meta.url).pathname;
export const sourceDir = normalize(join(here, '..', '..'));
// Relative folders are taken from where the tests start (the desktop's programs run elsewhere).
export const siteDir = resolve(process.env.NORVANE_SITE || join(sourceDir, 'build-web', 'site'));
export const desktopBuild = resolve(process.env.NORVANE_BUILD || join(sourceDir, 'build'));

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.NRV': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
};

// The site's own name for a file built under a name with its hash: 'norvane.wasm' is
// '/norvane-1a2b3c4d5e6f.wasm'.
export function siteName(plain) {
  const dot = plain.lastIndexOf('.');
  const pattern = new RegExp('^' + plain.slice(0, dot) + '-[0-9a-f]{12}' + plain.slice(dot).replace('.', '\\.') + '$');
  const found = readdirSync(siteDir).find((name) => pattern.test(name));
  if (!found) throw new Error(`${plain}: not in ${siteDir}`);
  return '/' + found;
}

// Serves the site; `overrides` maps a path ('/DEMO.NRV', as built, before its hash) to the
// bytes served in its place, `types` an extension to the type served for it, and `missing`
// lists paths answered with 404.
export async function startServer(overrides = {}, options = {}) {
  const served = { ...types, ...(options.types || {}) };
  const missing = new Set(options.missing || []);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const name = path === '/' ? '/index.html' : path;
    const plain = name.replace(/-[0-9a-f]{12}(\.[A-Za-z]+)$/, '$1');
    if (missing.has(plain)) {
      response.writeHead(404).end();
      return;
    }
    let body = overrides[plain];
    if (body === undefined) {
      const file = normalize(join(siteDir, name));
      if (!file.startsWith(siteDir) || !existsSync(file)) {
        response.writeHead(404).end();
        return;
      }
      body = readFileSync(file);
    }
    response.writeHead(200, { 'Content-Type': served[extname(name)] || 'application/octet-stream',
      'Cache-Control': 'no-store' });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    overrides,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Debian's Chromium, found on PATH unless NORVANE_CHROMIUM names another; nothing is downloaded.
// playwright-core passes --no-sandbox itself.
// Its contexts keep no service worker unless asked ({ serviceWorkers: 'allow' }), so that a
// test's own DEMO.NRV is not answered from an earlier page's cache.
export async function launchBrowser() {
  const browser = await chromium.launch({
    executablePath: process.env.NORVANE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  const newContext = browser.newContext.bind(browser);
  browser.newContext = (options = {}) => newContext({ serviceWorkers: 'block', ...options });
  return browser;
}

// A new page in `context` on a first visit over a slow link: 1.6 Mbit/s each way, 40 ms of
// latency and the cache disabled, through the DevTools protocol's network conditions.
export async function newThrottledPage(context) {
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', { cacheDisabled: true });
  await session.send('Network.emulateNetworkConditions', {
    offline: false, latency: 40, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8,
  });
  return page;
}

// Opens the page with the query and waits until the program runs or has ended.
export async function openPage(context, serverUrl, query) {
  const page = await context.newPage();
  await page.goto(serverUrl + '?' + new URLSearchParams(query).toString());
  await page.waitForFunction(() => ['running', 'ended'].includes(document.body.dataset.state));
  return page;
}

export async function waitForEnd(page, timeout = 60000) {
  await page.waitForFunction(() => document.body.dataset.state === 'ended', null, { timeout });
  return page.evaluate(() => Number(document.body.dataset.exitCode));
}

// What the canvas shows, as colour numbers row by row.
export async function canvasColours(page) {
  const shown = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return { width: canvas.width, height: canvas.height,
      numbers: Array.from(Module.norvane.shownColourNumbers()) };
  });
  return { width: shown.width, height: shown.height, pixels: Uint8Array.from(shown.numbers) };
}

// An 8-bit palette PNG's colour numbers, through node's own inflate.
export function readPalettePng(path) {
  const bytes = readFileSync(path);
  let at = 8;
  let width = 0, height = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const chunk = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = chunk.readUInt32BE(0);
      height = chunk.readUInt32BE(4);
      if (chunk[8] !== 8 || chunk[9] !== 3) throw new Error(`${path}: not an 8-bit palette PNG`);
    } else if (type === 'IDAT') {
      data.push(chunk);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const pixels = new Uint8Array(width * height);
  const stride = width + 1;
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * stride];
    for (let x = 0; x < width; ++x) {
      const value = raw[y * stride + 1 + x];
      const left = x > 0 ? pixels[y * width + x - 1] : 0;
      const up = y > 0 ? pixels[(y - 1) * width + x] : 0;
      const upLeft = x > 0 && y > 0 ? pixels[(y - 1) * width + x - 1] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * width + x] = (value + predicted) & 0xff;
    }
  }
  return { width, height, pixels };
}

// A desktop program run headless in a fresh folder holding `files`, with `args` after its
// name; gives the folder.
export async function runHeadless(program, settings, files = {}, folder = null, args = []) {
  const dir = folder || mkdtempSync(join(tmpdir(), 'norvane-browser-'));
  const { writeFileSync, mkdirSync } = await import('node:fs');
  for (const [name, content] of Object.entries(files)) {
    if (content === null) mkdirSync(join(dir, name));
    else writeFileSync(join(dir, name), content);
  }
  try {
    await promisify(execFile)(join(desktopBuild, program), args, {
      cwd: dir,
      env: { ...process.env, NORVANE_VIDEO: 'headless', XDG_DATA_HOME: join(dir, 'data'), ...settings },
    });
  } catch (error) {
    if (error.code !== 3) throw error;  // cut off by NORVANE_LIMIT, as asked
  }
  return dir;
}

export function removeFolder(dir) {
  rmSync(dir, { recursive: true, force: true });
}

// Assembles a script with the desktop build's nrvscript.
export async function assembleScript(text) {
  const dir = mkdtempSync(join(tmpdir(), 'norvane-script-'));
  const { writeFileSync } = await import('node:fs');
  writeFileSync(join(dir, 'script.nrs'), text);
  await promisify(execFile)(join(desktopBuild, 'nrvscript'),
    ['build', join(dir, 'script.nrs'), '-o', join(dir, 'DEMO.NRV')]);
  const bytes = readFileSync(join(dir, 'DEMO.NRV'));
  removeFolder(dir);
  return bytes;
}

// The first differing pixel, or null when the pictures are equal.
export function firstDifference(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    return `size ${actual.width}x${actual.height}, expected ${expected.width}x${expected.height}`;
  }
  for (let i = 0; i < expected.pixels.length; ++i) {
    if (actual.pixels[i] !== expected.pixels[i]) {
      const x = i % expected.width, y = Math.floor(i / expected.width);
      return `pixel (${x}, ${y}) is ${actual.pixels[i]}, expected ${expected.pixels[i]}`;
    }
  }
  return null;
}
