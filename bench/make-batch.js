#!/usr/bin/env node
// Makes a batch of small decks such as a team collects over a year, from
// text500.pptx: each deck keeps the first 5 to 60 slides with their notes,
// and lists just those, and every seventh carries pictures besides
// (incompressible, stored). The decks are variants of one source, so the
// batch is made in seconds; each file is a deck of its own to the program.
//
//   NODE_PATH=/tmp/npmt/node_modules node bench/make-batch.js text500.pptx OUTDIR [COUNT]
//
// COUNT defaults to 1000. Needs jszip (the benchmark deck generator installs it).
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const JSZip = require('jszip');

const FIXED_DATE = new Date(Date.UTC(2024, 0, 2, 3, 4, 6));
const PER_SLIDE = /^ppt\/(slides|notesSlides)\/(_rels\/)?(slide|notesSlide)(\d+)\.xml(\.rels)?$/;

// The parts that list every slide, cut to the first `slides`: the
// presentation's slide list and its relationships, and the content types'
// overrides, so that each deck lists just the slides it holds.
function listsCut(name, text, slides, dropped) {
  const beyond = (n) => Number(n) > slides;
  if (name === 'ppt/_rels/presentation.xml.rels') {
    return text.replace(/<Relationship [^>]*\/>/g, (r) => {
      const m = /Id="([^"]+)"[^>]*Target="slides\/slide(\d+)\.xml"/.exec(r);
      return m && beyond(m[2]) ? '' : r;
    });
  }
  if (name === 'ppt/presentation.xml')
    return text.replace(/<p:sldId [^>]*\/>/g, (s) => {
      const m = /r:id="([^"]+)"/.exec(s);
      return m && dropped.has(m[1]) ? '' : s;
    });
  if (name === '[Content_Types].xml')
    return text.replace(/<Override [^>]*\/>/g, (o) => {
      const m = /PartName="\/ppt\/(?:slides|notesSlides)\/(?:slide|notesSlide)(\d+)\.xml"/.exec(o);
      return m && beyond(m[1]) ? '' : o;
    });
  return null;
}

async function variant(src, names, slides, media) {
  const dst = new JSZip();
  // The relationships of the slides left out, which the slide list names.
  const rels = await src.file('ppt/_rels/presentation.xml.rels').async('string');
  const dropped = new Set();
  for (const m of rels.matchAll(/Id="([^"]+)"[^>]*Target="slides\/slide(\d+)\.xml"/g))
    if (Number(m[2]) > slides) dropped.add(m[1]);
  for (const name of names) {
    const m = PER_SLIDE.exec(name);
    if (m && Number(m[4]) > slides) continue;
    let data = await src.file(name).async('nodebuffer');
    const cut = listsCut(name, data.toString('utf8'), slides, dropped);
    if (cut !== null) data = Buffer.from(cut, 'utf8');
    dst.file(name, data, { date: FIXED_DATE, createFolders: false });
  }
  // Seeded, so that a rerun gives the same bytes.
  let seed = crypto.createHash('sha256').update(`${slides}/${media}`).digest();
  for (let k = 1; k <= media; ++k) {
    const chunks = [];
    for (let n = 0; n < 300 * 1024; n += seed.length) {
      seed = crypto.createHash('sha256').update(seed).digest();
      chunks.push(seed);
    }
    dst.file(`ppt/media/image${k}.png`, Buffer.concat(chunks), {
      date: FIXED_DATE,
      createFolders: false,
      compression: 'STORE',
    });
  }
  return dst.generateAsync({ type: 'nodebuffer', compression: 'DEFLATE' });
}

async function main() {
  const [from, out, countText] = process.argv.slice(2);
  if (!from || !out) throw new Error('usage: make-batch.js TEXT500.pptx OUTDIR [COUNT]');
  const count = Number(countText || 1000);
  const src = await JSZip.loadAsync(fs.readFileSync(from));
  const names = Object.keys(src.files).filter((n) => !src.files[n].dir);
  fs.mkdirSync(out, { recursive: true });
  const made = new Map();
  for (let i = 0; i < count; ++i) {
    const slides = 5 + ((i * 37) % 56);
    const media = i % 7 === 0 ? 1 + (i % 3) : 0;
    const key = `${slides}/${media}`;
    if (!made.has(key)) made.set(key, await variant(src, names, slides, media));
    const folder = path.join(out, `q${1 + (i % 4)}`);
    fs.mkdirSync(folder, { recursive: true });
    fs.writeFileSync(path.join(folder, `talk${String(i).padStart(4, '0')}.pptx`), made.get(key));
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
