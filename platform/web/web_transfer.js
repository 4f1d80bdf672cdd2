// Files taken out of the browser and brought back: where a loaded file goes, results lines
// merged without doubles, and an archive of many files in one download. Pure functions,
// shared by the page and its unit tests.

// Where a file the user loads goes in the program's folder (`dataFolder` is the user's data
// folder inside it): { name } relative to the program's folder, `path` in full, and `merge`
// for the results, whose lines join those already there. Null for a file that is none of ours.
function norvaneImportPlace(fileName, dataFolder) {
  const name = String(fileName).split(/[\\/]/).pop();
  const data = dataFolder.replace(/^\/norvane\//, '');
  let relative = null;
  if (name === 'results.jsonl') relative = data + '/results.jsonl';
  else if (/^[A-Za-z0-9._-]+\.log$/.test(name)) relative = data + '/flights/' + name;
  else if (/^debrief-[A-Za-z0-9._-]+\.png$/.test(name)) relative = data + '/' + name;
  else if (name.toUpperCase() === 'NRV17.MRK') relative = 'NRV17.MRK';
  if (relative === null) return null;
  return { name: relative, path: '/norvane/' + relative, merge: name === 'results.jsonl' };
}

// The results already kept and those loaded, each line once, in the order first seen; every
// line ends with a newline, so that the next attempt's line starts on its own.
function norvaneMergeLines(kept, loaded) {
  const decoder = new TextDecoder();
  const seen = new Set();
  const lines = [];
  for (const text of [decoder.decode(kept), decoder.decode(loaded)]) {
    for (const line of text.split('\n')) {
      const whole = line.replace(/\r$/, '');
      if (whole.trim() === '' || seen.has(whole)) continue;
      seen.add(whole);
      lines.push(whole + '\n');
    }
  }
  return new TextEncoder().encode(lines.join(''));
}

const norvaneTarBlock = 512;

// A tar archive (POSIX ustar) of `files`, [{ name, bytes }]: one download that tar, the
// desktop's archive tools and Windows' tar all open.
function norvaneTar(files) {
  const encoder = new TextEncoder();
  const parts = [];
  const octal = (value, width) => value.toString(8).padStart(width - 1, '0') + '\0';
  for (const file of files) {
    const header = new Uint8Array(norvaneTarBlock);
    const put = (text, at) => header.set(encoder.encode(text), at);
    // A name longer than the header's 100 bytes puts its folders in the 155 of the prefix.
    let name = encoder.encode(file.name);
    if (name.length > 100) {
      const cut = file.name.lastIndexOf('/', 155);
      const prefix = encoder.encode(file.name.slice(0, Math.max(cut, 0)));
      name = encoder.encode(file.name.slice(cut + 1));
      if (cut < 0 || prefix.length > 155 || name.length > 100) {
        throw new Error(file.name + ': name too long for the archive');
      }
      header.set(prefix, 345);
    }
    header.set(name, 0);
    put(octal(0o644, 8), 100);
    put(octal(0, 8), 108);
    put(octal(0, 8), 116);
    put(octal(file.bytes.length, 12), 124);
    put(octal(Math.floor(Date.now() / 1000), 12), 136);
    put('        ', 148);
    put('0', 156);
    put('ustar\x0000', 257);
    let sum = 0;
    for (const byte of header) sum += byte;
    put(octal(sum, 7) + ' ', 148);
    parts.push(header, file.bytes);
    const padding = (norvaneTarBlock - (file.bytes.length % norvaneTarBlock)) % norvaneTarBlock;
    parts.push(new Uint8Array(padding));
  }
  parts.push(new Uint8Array(2 * norvaneTarBlock));
  const size = parts.reduce((total, part) => total + part.length, 0);
  const archive = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    archive.set(part, at);
    at += part.length;
  }
  return archive;
}

if (typeof module !== 'undefined' && module.exports) {
  module.exports = { norvaneImportPlace, norvaneMergeLines, norvaneTar };
}
