// Puts the browser site together: the module, DEMO.NRV, the icons and the page's script and
// style under names that carry a hash of their content (norvane-1a2b3c4d5e6f.wasm), and the
// page, the manifest and the service worker naming them. A host may cache a hashed file for
// ever: a new build is new names, so a cached page script never meets a newer module. Beside
// every file of text or code goes its brotli form (NAME.br) for hosts that serve those.
// node finish_site.mjs WEB_FOLDER MODULE_FOLDER SITE_FOLDER
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';

const [webFolder, moduleFolder, siteFolder] = process.argv.slice(2);
rmSync(siteFolder, { recursive: true, force: true });
mkdirSync(siteFolder, { recursive: true });

const contentHash = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 12);
const written = [];

function put(name, bytes) {
  writeFileSync(join(siteFolder, name), bytes);
  written.push(name);
}

// Gives `bytes` a name from `name` and their hash: page.js becomes page-HASH.js.
function putHashed(name, bytes) {
  const extension = extname(name);
  const hashed = name.slice(0, name.length - extension.length) + '-' + contentHash(bytes) +
    extension;
  put(hashed, bytes);
  return hashed;
}

function fill(template, values) {
  return template.replace(/@([A-Z_]+)@/g, (whole, token) => {
    if (!(token in values)) throw new Error(`no value for ${whole}`);
    return values[token];
  });
}

const wasm = readFileSync(join(moduleFolder, 'norvane.wasm'));
const names = {
  MODULE_JS: putHashed('norvane.js', readFileSync(join(moduleFolder, 'norvane.js'))),
  MODULE_WASM: putHashed('norvane.wasm', wasm),
  MODULE_WASM_BYTES: String(wasm.length),
  DEMO: putHashed('DEMO.NRV', readFileSync(join(moduleFolder, 'DEMO.NRV'))),
  ICON_SVG: putHashed('icon.svg', readFileSync(join(moduleFolder, 'icon.svg'))),
  ICON_192: putHashed('icon-192.png', readFileSync(join(moduleFolder, 'icon-192.png'))),
  ICON_512: putHashed('icon-512.png', readFileSync(join(moduleFolder, 'icon-512.png'))),
  PAGE_JS: putHashed('page.js', readFileSync(join(webFolder, 'page.js'))),
  PAGE_CSS: putHashed('page.css', readFileSync(join(webFolder, 'page.css'))),
};
put('manifest.webmanifest', fill(readFileSync(join(webFolder, 'manifest.webmanifest'), 'utf8'),
  names));
put('index.html', fill(readFileSync(join(webFolder, 'index.html'), 'utf8'), names));

// The service worker keeps every file of the site; its version is the hash of them all, so a
// new build is a new worker, which the browser picks up at the next visit.
const everything = [...written].sort();
const version = contentHash(everything.map((name) =>
  name + ':' + contentHash(readFileSync(join(siteFolder, name)))).join('\n'));
put('sw.js', fill(readFileSync(join(webFolder, 'sw.js'), 'utf8'),
  { VERSION: version, FILES: JSON.stringify(['./', ...everything]) }));

const compressible = new Set(['.html', '.js', '.css', '.wasm', '.svg', '.webmanifest', '.NRV']);
for (const name of readdirSync(siteFolder)) {
  if (!compressible.has(extname(name))) continue;
  const bytes = readFileSync(join(siteFolder, name));
  writeFileSync(join(siteFolder, name + '.br'), brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
}
console.log(`The site's version is ${version}`);
