// orvindalmquessa for Node: a deck's speaker notes as the command gives
// them, read by the same core, built as WebAssembly. See README.md.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { fileURLToPath } = require('node:url');
const reading = require('./reader.js');

let reader = null;

// One module for the process, made on the first call.
function theReader() {
  if (!reader) {
    const wasm = fs.readFileSync(path.join(__dirname, 'orvindalmquessa-core.wasm'));
    reader = reading.OrvReader.openSync(wasm);
  }
  return reader;
}

// A deck's bytes and the name its records and messages give it: a path as
// given (its file read; a file that cannot be read throws Node's own error),
// or bytes, which go by "-" as the command's standard input does.
function deckOf(source, options) {
  if (typeof source === 'string' || source instanceof URL) {
    const name = typeof source === 'string' ? source : fileURLToPath(source);
    return { bytes: fileDeck(name), name: options.name ?? name };
  }
  if (source instanceof ArrayBuffer || ArrayBuffer.isView(source)) {
    return { bytes: source, name: options.name ?? '-' };
  }
  throw new TypeError('a deck is a path (string or file URL) or its bytes (Buffer, Uint8Array, ArrayBuffer)');
}

// A file read straight into the module's memory once it has made room.
function fileDeck(name) {
  const fd = fs.openSync(name, 'r');
  try {
    const { size } = fs.fstatSync(fd);
    return {
      size,
      close: () => fs.closeSync(fd),
      readInto(view) {
        let done = 0;
        while (done < size) {
          const got = fs.readSync(fd, view, done, size - done, done);
          if (got === 0) throw new Error(`${name}: changed while read`);
          done += got;
        }
      },
    };
  } catch (e) {
    fs.closeSync(fd);
    throw e;
  }
}

// Each problem told about a deck that still gave notes, as a warning that
// names the deck (the command's line without its program name).
function warn(problems, name) {
  for (const problem of problems) {
    process.emitWarning(`${name}: ${problem.message}`, {
      type: 'OrvindalmquessaWarning',
      code: `ORV_${problem.kind.toUpperCase()}`,
    });
  }
}

// `call` on the deck of `source`, its file closed after.
function withDeck(source, options, call) {
  const deck = deckOf(source, options);
  try {
    return call(deck);
  } finally {
    if (deck.bytes.close) deck.bytes.close();
  }
}

// The records the command writes with --format=jsonl, parsed.
function read(source, options = {}) {
  return withDeck(source, options, (deck) => {
    const { records, problems } = theReader().read(deck.bytes, {
      skipHidden: Boolean(options.skipHidden),
      name: deck.name,
      language: options.language,
    });
    warn(problems, deck.name);
    return records;
  });
}

// The notes file's text, as the command writes it under a UTF-8 locale.
function text(source, options = {}) {
  return withDeck(source, options, (deck) => {
    const { bytes, problems } = theReader().notesFile(deck.bytes, {
      format: 'text',
      skipHidden: Boolean(options.skipHidden),
      name: deck.name,
      language: options.language,
    });
    warn(problems, deck.name);
    return new TextDecoder().decode(bytes);
  });
}

// The notes file in any format and encoding, with its problems, no warnings.
function notesFile(source, options = {}) {
  return withDeck(source, options, (deck) =>
    theReader().notesFile(deck.bytes, { ...options, name: deck.name }));
}

module.exports = {
  read,
  text,
  notesFile,
  OrvError: reading.OrvError,
  NotADeckError: reading.NotADeckError,
  EncryptedDeckError: reading.EncryptedDeckError,
  LegacyDeckError: reading.LegacyDeckError,
  DamagedDeckError: reading.DamagedDeckError,
  TooLargeError: reading.TooLargeError,
};
