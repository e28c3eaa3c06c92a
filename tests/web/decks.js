// Decks made for a case, as the end-to-end tests make theirs
// (tests/support/deck_parts.cpp, tests/e2e/zip_writer.cpp, the Python
// tests' compound_file): a small deck, the files that are no deck, and the
// hostile archives.
'use strict';
const zlib = require('node:zlib');

const XML = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n';
const P = 'http://schemas.openxmlformats.org/presentationml/2006/main';
const A = 'http://schemas.openxmlformats.org/drawingml/2006/main';
const R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships';
const PKG = 'http://schemas.openxmlformats.org/package/2006/relationships';

// The parts of a deck whose slides have the notes given (one string each).
function deckParts(notes) {
  const parts = [
    ['[Content_Types].xml', `${XML}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>`],
    ['ppt/presentation.xml', `${XML}<p:presentation xmlns:r="${R}" xmlns:p="${P}"><p:sldIdLst>` +
      notes.map((_, i) => `<p:sldId id="${256 + i}" r:id="rId${i + 2}"/>`).join('') +
      '</p:sldIdLst></p:presentation>'],
    ['ppt/_rels/presentation.xml.rels', `${XML}<Relationships xmlns="${PKG}">` +
      notes.map((_, i) => `<Relationship Id="rId${i + 2}" Type="${R}/slide" Target="slides/slide${i + 1}.xml"/>`).join('') +
      '</Relationships>'],
  ];
  notes.forEach((text, i) => {
    const k = i + 1;
    parts.push([`ppt/slides/slide${k}.xml`, `${XML}<p:sld xmlns:a="${A}" xmlns:p="${P}"><p:cSld><p:spTree/></p:cSld></p:sld>`]);
    parts.push([`ppt/slides/_rels/slide${k}.xml.rels`, `${XML}<Relationships xmlns="${PKG}">` +
      `<Relationship Id="rId2" Type="${R}/notesSlide" Target="../notesSlides/notesSlide${k}.xml"/></Relationships>`]);
    parts.push([`ppt/notesSlides/notesSlide${k}.xml`, notesPart(text)]);
  });
  return parts.map(([name, text]) => ({ name, data: Buffer.from(text) }));
}

function notesPart(text) {
  return `${XML}<p:notes xmlns:a="${A}" xmlns:p="${P}"><p:cSld><p:spTree><p:sp><p:nvSpPr><p:nvPr>` +
    '<p:ph type="body" idx="1"/></p:nvPr></p:nvSpPr><p:txBody><a:bodyPr/>' +
    `<a:p><a:r><a:t>${text}</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:notes>`;
}


// A ZIP archive of `entries` ({name, data} deflated, or {name, deflated,
// size, crc} given as they are), each with its local header.
function zip(entries) {
  const locals = [];
  const centrals = [];
  let offset = 0;
  for (const entry of entries) {
    const name = Buffer.from(entry.name);
    const deflated = entry.deflated || zlib.deflateRawSync(entry.data);
    const size = entry.deflated ? entry.size : entry.data.length;
    const crc = entry.deflated ? entry.crc : zlib.crc32(entry.data);
    const header = (signature, extra) => {
      const b = Buffer.alloc(extra + 30 - 4);
      b.writeUInt32LE(signature, 0);
      return b;
    };
    const local = header(0x04034b50, 4);
    local.writeUInt16LE(20, 4);
    local.writeUInt16LE(8, 8);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(deflated.length, 18);
    local.writeUInt32LE(size, 22);
    local.writeUInt16LE(name.length, 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(20, 4);
    central.writeUInt16LE(20, 6);
    central.writeUInt16LE(8, 10);
    central.writeUInt32LE(crc, 16);
    central.writeUInt32LE(deflated.length, 20);
    central.writeUInt32LE(size, 24);
    central.writeUInt16LE(name.length, 28);
    central.writeUInt32LE(offset, 42);
    locals.push(local, name, deflated);
    centrals.push(central, name);
    offset += local.length + name.length + deflated.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

function deck(notes) {
  return zip(deckParts(notes));
}

// A compound file holding streams of the given names and no data, as
// legacy Office files and password-protected decks are.
function compoundFile(...streams) {
  const names = ['Root Entry', ...streams];
  const sectors = Math.floor((names.length + 3) / 4);
  const header = Buffer.alloc(512);
  Buffer.from('d0cf11e0a1b11ae1', 'hex').copy(header, 0);
  [0x3e, 3, 0xfffe, 9, 6].forEach((v, i) => header.writeUInt16LE(v, 0x18 + 2 * i));
  header.writeUInt32LE(1, 0x2c);
  header.writeUInt32LE(1, 0x30);
  header.writeUInt32LE(4096, 0x38);
  header.writeUInt32LE(0xfffffffe, 0x3c);
  header.writeUInt32LE(0xfffffffe, 0x44);
  for (let i = 0; i < 109; ++i) header.writeUInt32LE(i === 0 ? 0 : 0xffffffff, 0x4c + 4 * i);
  const fat = Buffer.alloc(512, 0xff);
  fat.writeUInt32LE(0xfffffffd, 0);
  for (let s = 1; s <= sectors; ++s) fat.writeUInt32LE(s === sectors ? 0xfffffffe : s + 1, 4 * s);
  const directory = Buffer.alloc(sectors * 512);
  names.forEach((name, i) => {
    const at = i * 128;
    const encoded = Buffer.from(name, 'utf16le');
    encoded.copy(directory, at);
    directory.writeUInt16LE(encoded.length + 2, at + 0x40);
    directory[at + 0x42] = i === 0 ? 5 : 2;
    directory.writeUInt32LE(0xffffffff, at + 0x44);
    directory.writeUInt32LE(i > 0 && i < names.length - 1 ? i + 1 : 0xffffffff, at + 0x48);
    directory.writeUInt32LE(i === 0 && names.length > 1 ? 1 : 0xffffffff, at + 0x4c);
    directory.writeUInt32LE(0xfffffffe, at + 0x74);
  });
  return Buffer.concat([header, fat, directory]);
}

// `base` with its end record's directory offset pointing past the file.
function damaged(base) {
  const end = base.lastIndexOf(Buffer.from('PK\x05\x06', 'latin1'));
  const copy = Buffer.from(base);
  copy.writeUInt32LE(base.length * 2, end + 16);
  return copy;
}

// An entry of `head`, `chunk` `times` over and `tail`, deflated without
// ever holding it whole: each piece is flushed to a byte boundary, and the
// same chunk deflates to the same bytes each time.
function repeatedEntry(name, head, chunk, times, tail) {
  const flushed = { finishFlush: zlib.constants.Z_FULL_FLUSH };
  const deflatedChunk = zlib.deflateRawSync(chunk, flushed);
  const deflated = Buffer.concat([
    zlib.deflateRawSync(head, flushed),
    ...Array(times).fill(deflatedChunk),
    zlib.deflateRawSync(tail),
  ]);
  let crc = zlib.crc32(head);
  for (let i = 0; i < times; ++i) crc = zlib.crc32(chunk, crc);
  crc = zlib.crc32(tail, crc);
  return { name, deflated, size: head.length + chunk.length * times + tail.length, crc };
}

const MiB = 1024 * 1024;

// A deck whose one notes part holds `megabytes` MiB of notes.
function hugeNotesDeck(megabytes) {
  const [head, tail] = notesPart('\u0000').split('\u0000').map((t) => Buffer.from(t));
  const entries = deckParts(['']).filter((e) => !e.name.startsWith('ppt/notesSlides/'));
  entries.push(repeatedEntry('ppt/notesSlides/notesSlide1.xml', head, Buffer.alloc(MiB, 'x'), megabytes, tail));
  return zip(entries);
}

// A ZIP bomb: a few megabytes of deflated zeros that inflate to 4 GiB less
// two bytes (the most a plain ZIP record can say), as a deck's notes part.
function zipBomb() {
  const entries = deckParts(['']).filter((e) => !e.name.startsWith('ppt/notesSlides/'));
  const size = 0xfffffffe;
  const times = Math.floor(size / MiB);
  entries.push(repeatedEntry('ppt/notesSlides/notesSlide1.xml', Buffer.alloc(0), Buffer.alloc(MiB), times,
                             Buffer.alloc(size - times * MiB)));
  return zip(entries);
}

// A deck of `count` entries beside its own: each an empty file of its own name.
function manyEntries(count) {
  const entries = deckParts(['many']);
  for (let i = 0; entries.length < count; ++i) entries.push({ name: `ppt/media/image${i}.png`, data: Buffer.alloc(0) });
  return zip(entries);
}

module.exports = { deck, deckParts, zip, compoundFile, damaged, hugeNotesDeck, zipBomb, manyEntries };
