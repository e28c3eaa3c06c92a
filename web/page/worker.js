// The page's reading, off its thread: a deck is read from the File the
// page hands over (a handle to the file on disk, read here), and nothing of
// it outlives the request but the notes sent back.
'use strict';

const GLUE = 'orvindalmquessa-core.js';
const WASM = 'orvindalmquessa-core.wasm';
importScripts(GLUE, 'reader.js', 'deck-file.js', 'zip.js');

const MAX_NOTES_SHOWN = 16 * 1024 * 1024;

let readerPromise = null;
function reader() {
  if (!readerPromise) readerPromise = OrvReader.open(WASM);
  return readerPromise;
}

// What the page shows of a failure: its kind, the reader's reason, or what
// the page itself refused the deck for.
function failure(error) {
  const detail = (error && error.detail) || '';
  return {
    kind: (error && error.kind) || 'other',
    message: error && error.kind && !detail ? String(error.message || '') : '',
    detail,
  };
}


// The options of a notes file: JSON Lines are always UTF-8.
function fileOptions(request, name) {
  const options = {
    format: request.format,
    skipHidden: request.skipHidden,
    name,
    language: request.language,
  };
  if (request.format !== 'jsonl') options.encoding = request.encoding;
  return options;
}

// The decks' bytes come from a thread of their own, read ahead of the deck
// the reader works on.
const fetcher = new Worker('fetcher.js');
const fetcherReady = new Promise((resolve, reject) => {
  fetcher.onmessage = (event) => (event.data.ready ? resolve() : null);
  fetcher.onerror = reject;
});
const arrived = new Map();
let awaited = null;
let fetched = 0;
fetcherReady.then(() => {
  fetcher.onmessage = (event) => {
    const message = event.data;
    if (awaited && awaited.index === message.index) {
      const { resolve } = awaited;
      awaited = null;
      resolve(message);
    } else arrived.set(message.index, message);
  };
});

function fetchedBytes(index) {
  const message = arrived.get(index);
  if (message) {
    arrived.delete(index);
    return Promise.resolve(message);
  }
  return new Promise((resolve) => {
    awaited = { index, resolve };
  });
}

async function readDeck(bytes, deck, language) {
  const { text, rows, problems } = (await reader()).readPacked(bytes, { name: deck.name, language });
  let shown = 0;
  for (let i = 1 + 7; i < rows.length; i += RECORD_COLUMNS) shown += Math.max(rows[i + 1], 0);
  if (shown > MAX_NOTES_SHOWN) throw { kind: 'too_large', detail: 'notes' };
  return { records: { text, rows }, problems };
}

async function readBatch(request) {
  const decks = request.decks;
  const first = fetched;
  fetched += decks.length;
  fetcher.postMessage({ files: decks.map((deck) => deck.file) });
  for (let i = 0; i < decks.length; i++) {
    const fetchedDeck = await fetchedBytes(first + i);
    fetcher.postMessage({ used: first + i + 1 });
    let answer;
    try {
      if (fetchedDeck.error) throw fetchedDeck.error;
      answer = { deck: decks[i].id, ...(await readDeck(fetchedDeck.bytes, decks[i], request.language)) };
    } catch (error) {
      answer = { deck: decks[i].id, error: failure(error) };
    }
    self.postMessage({ id: request.id, progress: answer }, answer.records ? [answer.records.rows.buffer] : []);
  }
  return {};
}
let batches = Promise.resolve();

const handlers = {
  read(request) {
    const batch = batches.then(() => readBatch(request));
    batches = batch.catch(() => {});
    return batch;
  },

  async file(request) {
    const bytes = await OrvDeckFile.deckBytes(request.file);
    const result = (await reader()).notesFile(bytes, fileOptions(request, request.name));
    return { bytes: result.bytes };
  },

  async zip(request) {
    const zip = new OrvZip.StoredZip();
    const failed = [];
    const total = request.decks.length;
    for (let i = 0; i < total; i++) {
      const deck = request.decks[i];
      try {
        const bytes = await OrvDeckFile.deckBytes(deck.file);
        const result = (await reader()).notesFile(bytes, fileOptions(request, deck.name));
        zip.add(deck.entry, result.bytes);
      } catch (error) {
        if (error instanceof RangeError && !error.kind) throw error;
        failed.push({ id: deck.id, error: failure(error) });
      }
      self.postMessage({ id: request.id, progress: { done: i + 1, total } });
    }
    return { blob: zip.finish(), failed };
  },
};

self.onmessage = async (event) => {
  const request = event.data;
  try {
    const answer = await handlers[request.type](request);
    // A file's bytes move to the page when they own their buffer whole.
    const own = answer.bytes && answer.bytes.byteLength === answer.bytes.buffer.byteLength;
    self.postMessage({ id: request.id, ...answer }, own ? [answer.bytes.buffer] : []);
  } catch (error) {
    self.postMessage({ id: request.id, error: failure(error) });
  }
};

Promise.all([reader(), fetcherReady]).then(
  () => self.postMessage({ ready: true }),
  (error) => self.postMessage({ ready: false, error: failure(error) }),
);
