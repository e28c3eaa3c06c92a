// The page's reading, off its thread: a deck is read from the File the
// page hands over (a handle to the file on disk, read here), and nothing of
// it outlives the request but the notes sent back.
'use strict';

const GLUE = 'orvindalmquessa-core.js';
const WASM = 'orvindalmquessa-core.wasm';
importScripts(GLUE, 'reader.js', 'deck-file.js', 'zip.js');

// A deck this large is refused before it is read into memory: the module's
// memory could not hold it beside its notes.
const MAX_DECK_BYTES = 1024 * 1024 * 1024;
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

async function deckBytes(file) {
  if (file.size > MAX_DECK_BYTES) throw { kind: 'too_large', message: '' };
  return OrvDeckFile.deckBytes(file);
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

// Files read ahead of the one the reader works on: reading a file through
// the browser waits on other threads, which work meanwhile.
const READ_AHEAD = 3;

async function readDeck(bytesPromise, deck, language) {
  const bytes = await bytesPromise;
  const result = (await reader()).read(bytes, { name: deck.name, language });
  // Notes beyond this would take the page down as they are laid out.
  let shown = 0;
  for (const record of result.records) shown += record.notes ? record.notes.length : 0;
  if (shown > MAX_NOTES_SHOWN) throw { kind: 'too_large', detail: 'notes' };
  return { records: result.records, problems: result.problems };
}

const handlers = {
  // A batch of decks, each answered as soon as it is read.
  async read(request) {
    const decks = request.decks;
    const ahead = [];
    const start = (i) => {
      if (i < decks.length) {
        ahead[i] = deckBytes(decks[i].file);
        ahead[i].catch(() => {}); // its failure is the deck's, reported in turn
      }
    };
    for (let i = 0; i < READ_AHEAD; i++) start(i);
    for (let i = 0; i < decks.length; i++) {
      start(i + READ_AHEAD);
      let answer;
      try {
        answer = { deck: decks[i].id, ...(await readDeck(ahead[i], decks[i], request.language)) };
      } catch (error) {
        answer = { deck: decks[i].id, error: failure(error) };
      }
      ahead[i] = null;
      self.postMessage({ id: request.id, progress: answer });
    }
    return {};
  },

  async file(request) {
    const bytes = await deckBytes(request.file);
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
        const bytes = await deckBytes(deck.file);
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

reader().then(
  () => self.postMessage({ ready: true }),
  (error) => self.postMessage({ ready: false, error: failure(error) }),
);
