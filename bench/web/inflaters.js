// Times the inflaters the web build could take over the parts the notes of
// a batch of decks need (every slide, slide relationship and notes part of
// each deck, inflated whole), for bench/run-web-inflaters.sh:
//   node inflaters.js CALLS_JS DECK_FOLDER
// libdeflate and zlib built into one WebAssembly module (inflate_calls.c),
// fflate (JavaScript, from npm, writing straight into the module's memory
// as an import called by the core would), and Node's own zlib (native: the
// floor, which a page has not).
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const fflate = require('fflate');

const [callsJs, folder] = process.argv.slice(2);

// The deflated entries a deck's notes need, from its central directory.
function parts(bytes) {
  const found = [];
  const end = bytes.lastIndexOf(Buffer.from('PK\x05\x06', 'latin1'));
  let at = bytes.readUInt32LE(end + 16);
  for (let n = bytes.readUInt16LE(end + 10); n > 0; --n) {
    const method = bytes.readUInt16LE(at + 10);
    const compressed = bytes.readUInt32LE(at + 20);
    const size = bytes.readUInt32LE(at + 24);
    const nameLength = bytes.readUInt16LE(at + 28);
    const name = bytes.toString('latin1', at + 46, at + 46 + nameLength);
    const local = bytes.readUInt32LE(at + 42);
    at += 46 + nameLength + bytes.readUInt16LE(at + 30) + bytes.readUInt16LE(at + 32);
    if (method !== 8 || !/^ppt\/(slides\/(_rels\/)?slide\d+\.xml(\.rels)?|notesSlides\/notesSlide\d+\.xml)$/.test(name)) continue;
    const data = local + 30 + bytes.readUInt16LE(local + 26) + bytes.readUInt16LE(local + 28);
    found.push({ data: bytes.subarray(data, data + compressed), size });
  }
  return found;
}

function decksBelow(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? decksBelow(path.join(dir, e.name)) : e.name.endsWith('.pptx') ? [path.join(dir, e.name)] : []);
}

(async () => {
  const entries = decksBelow(folder).flatMap((deck) => parts(fs.readFileSync(deck)));
  const total = entries.reduce((sum, e) => sum + e.size, 0);
  const core = await require(path.resolve(callsJs))({ wasmBinary: fs.readFileSync(callsJs.replace(/\.js$/, '.wasm')) });
  const inBuffer = core._malloc(Math.max(...entries.map((e) => e.data.length)));
  const outBuffer = core._malloc(Math.max(...entries.map((e) => e.size)));
  const wasm = (call) => () => {
    for (const e of entries) {
      core.HEAPU8.set(e.data, inBuffer);
      if (call(inBuffer, e.data.length, outBuffer, e.size) !== e.size) throw new Error('inflate failed');
    }
  };
  const inflaters = {
    'libdeflate (wasm)': wasm(core._inflate_libdeflate),
    'zlib (wasm)': wasm(core._inflate_zlib),
    'fflate (js)': () => {
      for (const e of entries) {
        core.HEAPU8.set(e.data, inBuffer);
        const out = core.HEAPU8.subarray(outBuffer, outBuffer + e.size);
        if (fflate.inflateSync(core.HEAPU8.subarray(inBuffer, inBuffer + e.data.length), { out }).length !== e.size) throw new Error('inflate failed');
      }
    },
    'node zlib (native)': () => {
      for (const e of entries) if (zlib.inflateRawSync(e.data).length !== e.size) throw new Error('inflate failed');
    },
  };
  console.log(`${entries.length} parts, ${(total / 1048576).toFixed(1)} MiB inflated; best of 5 runs`);
  for (const [name, run] of Object.entries(inflaters)) {
    run();
    let best = Infinity;
    for (let i = 0; i < 5; ++i) {
      const start = process.hrtime.bigint();
      run();
      best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e6);
    }
    console.log(`  ${name.padEnd(20)}${best.toFixed(0).padStart(7)} ms`);
  }
})();
