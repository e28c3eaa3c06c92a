#!/usr/bin/env node
// Makes text2000.pptx from text500.pptx: the 500 slides four times over,
// renumbered 1..2000, each with its own notes part, in the same entry order
// (slide, its relationships, its notes, their relationships) and with the
// same compression, so that it differs from text500 only in its number of
// parts. The presentation's slide list and content types name every slide.
//
//   NODE_PATH=/tmp/npmt/node_modules node bench/make-text2000.js text500.pptx text2000.pptx
//
// Needs jszip (the benchmark deck generator installs it).
'use strict';
const fs = require('fs');
const JSZip = require('jszip');

const COPIES = 4;
const FIXED_DATE = new Date(Date.UTC(2024, 0, 2, 3, 4, 6));
const PER_SLIDE = /^ppt\/(slides|notesSlides)\/(_rels\/)?(slide|notesSlide)(\d+)\.xml(\.rels)?$/;

async function main() {
  const [from, to] = process.argv.slice(2);
  if (!from || !to) throw new Error('usage: make-text2000.js TEXT500.pptx OUT.pptx');
  const src = await JSZip.loadAsync(fs.readFileSync(from));
  const names = Object.keys(src.files).filter((n) => !src.files[n].dir);
  const slides = names.filter((n) => /^ppt\/slides\/slide\d+\.xml$/.test(n)).length;
  const dst = new JSZip();
  const put = (name, data) => dst.file(name, data, { date: FIXED_DATE, createFolders: false });
  const text = async (name) => (await src.file(name).async('nodebuffer')).toString('utf8');

  // Per-slide parts keep their place: copy k of slide n comes where the
  // original stood for k = 0, and after the last original slide for k > 0.
  const perSlide = names.filter((n) => PER_SLIDE.test(n));
  const renumber = (s, shift) =>
    s.replace(/(slide|notesSlide)(\d+)\.xml/g, (_, kind, n) => `${kind}${Number(n) + shift}.xml`);
  let copiesWritten = false;
  for (const name of names) {
    if (PER_SLIDE.test(name)) {
      put(name, await src.file(name).async('nodebuffer'));
      if (name === perSlide[perSlide.length - 1] && !copiesWritten) {
        for (let k = 1; k < COPIES; ++k)
          for (const part of perSlide)
            put(renumber(part, k * slides), renumber(await text(part), k * slides));
        copiesWritten = true;
      }
      continue;
    }
    let data = await text(name);
    const extra = (make) => Array.from({ length: (COPIES - 1) * slides }, (_, i) => make(slides + i + 1)).join('');
    if (name === '[Content_Types].xml') {
      data = data.replace('</Types>', extra((n) =>
        `<Override PartName="/ppt/slides/slide${n}.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/>` +
        `<Override PartName="/ppt/notesSlides/notesSlide${n}.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml"/>`) + '</Types>');
    } else if (name === 'ppt/_rels/presentation.xml.rels') {
      data = data.replace('</Relationships>', extra((n) =>
        `<Relationship Id="rIdCopy${n}" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide" Target="slides/slide${n}.xml"/>`) + '</Relationships>');
    } else if (name === 'ppt/presentation.xml') {
      data = data.replace('</p:sldIdLst>', extra((n) => `<p:sldId id="${255 + n}" r:id="rIdCopy${n}"/>`) + '</p:sldIdLst>');
    }
    put(name, data);
  }
  const buf = await dst.generateAsync({ type: 'nodebuffer', compression: 'DEFLATE', compressionOptions: { level: 6 } });
  fs.writeFileSync(to, buf);
  console.log(`${to}: ${COPIES * slides} slides, ${Object.keys(dst.files).length} entries, ${(buf.length / 1e6).toFixed(2)} MB`);
}
main().catch((e) => { console.error(e); process.exit(1); });
