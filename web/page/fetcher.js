// Reads decks' bytes for one reader worker, on a thread of its own. A file
// read through the browser arrives in pieces that its reading thread must
// take in; were that the reader's thread, the reading would stop whenever a
// deck is being read. The bytes move to the reader without a copy; a few
// decks at most wait there.
'use strict';

importScripts('deck-file.js');

const AHEAD = 3;
const files = [];
let next = 0;
let unused = 0;

function failure(error) {
  return { kind: (error && error.kind) || 'other', message: '', detail: (error && error.detail) || '' };
}

function more() {
  while (unused < AHEAD && next < files.length) {
    const index = next++;
    unused++;
    OrvDeckFile.deckBytes(files[index]).then(
      (bytes) => self.postMessage({ index, bytes }, [bytes.buffer]),
      (error) => self.postMessage({ index, error: failure(error) }),
    );
  }
}

// Files come in batches, numbered on from the last; the reader says when
// it has taken a deck's bytes.
self.onmessage = (event) => {
  const message = event.data;
  if (message.files) files.push(...message.files);
  else if (message.used) {
    unused--;
    files[message.used - 1] = null;
  }
  more();
};

self.postMessage({ ready: true });
