// A deck's bytes from its File, for the page's worker.
//
// Reading a file through the browser costs far more than reading it from
// disk, and in a large deck most bytes are pictures, films and embedded
// files, which no notes come from: of such a deck only the archive's
// directory and its other entries are read, and the rest of the buffer stays
// zeros. Anything unusual (ZIP64 records, data before the archive, an entry
// not where the directory says) and the whole file is read, for the reader
// to judge.
//
// A deck the page could not hold is refused before the reader sees it: a
// file past 1 GiB, one with more entries than any real deck has, or with a
// part that would inflate beyond what a tab can take (a ZIP bomb).
'use strict';

(function (root) {
  const WHOLE_BELOW = 256 * 1024;
  // A file this large is not read at all: the module's memory could not
  // hold it beside its notes.
  const MAX_FILE = 1024 * 1024 * 1024;
  const END_RECORD = 22;
  const MAX_COMMENT = 0xffff;
  const MAX_ENTRIES = 10000;
  const MAX_PART = 32 * 1024 * 1024;
  const MAX_PARTS = 256 * 1024 * 1024;
  // Entries of these kinds are media and embedded documents.
  const NEVER_NOTES = /\.(png|jpe?g|gif|bmp|tiff?|emf|wmf|wdp|svg|ico|mp4|m4v|mov|avi|wmv|mpe?g|mp3|m4a|wav|wma|aac|ogg|bin|xlsx|xlsm|xlsb|xls|docx|docm|doc|pptx|ppt|pdf|ttf|otf|fntdata|odttf)$/i;
  // Wanted entries this close together are read as one piece.
  const JOIN_GAP = 64 * 1024;

  class TooLarge extends Error {
    constructor(detail) {
      super(detail);
      this.kind = 'too_large';
      this.detail = detail;
    }
  }

  async function read(file, start, end) {
    return new Uint8Array(await file.slice(start, end).arrayBuffer());
  }

  // Where the end record is in the last bytes of a file, or -1.
  function endRecord(tail) {
    const first = Math.max(0, tail.length - (MAX_COMMENT + END_RECORD));
    for (let i = tail.length - END_RECORD; i >= first; i--) {
      if (tail[i] === 0x50 && tail[i + 1] === 0x4b && tail[i + 2] === 5 && tail[i + 3] === 6 &&
          i + END_RECORD + (tail[i + 20] | (tail[i + 21] << 8)) === tail.length)
        return i;
    }
    return -1;
  }

  // A ZIP64 extra field's sizes, for those the record gives as 0xffffffff.
  function bigSize(view, extraStart, extraEnd, size, compressed) {
    for (let p = extraStart; p + 4 <= extraEnd;) {
      const id = view.getUint16(p, true);
      const length = view.getUint16(p + 2, true);
      if (id === 1) {
        let q = p + 4;
        if (size === 0xffffffff && q + 8 <= p + 4 + length) return Number(view.getBigUint64(q, true));
        if (compressed === 0xffffffff) q += 8;
        return size;
      }
      p += 4 + length;
    }
    return size;
  }

  // The directory's entries ({offset, size, wanted}), or null where it
  // cannot be walked; throws for a deck too large to take.
  function entriesOf(directory, count) {
    if (count !== 0xffff && count > MAX_ENTRIES) throw new TooLarge('entries');
    const view = new DataView(directory.buffer, directory.byteOffset, directory.byteLength);
    const decoder = new TextDecoder();
    const entries = [];
    let total = 0;
    for (let p = 0; p < directory.length;) {
      if (p + 46 > directory.length || view.getUint32(p, true) !== 0x02014b50) return null;
      if (entries.length >= MAX_ENTRIES) throw new TooLarge('entries');
      const nameLength = view.getUint16(p + 28, true);
      const extraLength = view.getUint16(p + 30, true);
      const next = p + 46 + nameLength + extraLength + view.getUint16(p + 32, true);
      if (next > directory.length) return null;
      const name = decoder.decode(directory.subarray(p + 46, p + 46 + nameLength));
      const wanted = !NEVER_NOTES.test(name);
      const extraStart = p + 46 + nameLength;
      const size = bigSize(view, extraStart, extraStart + extraLength,
        view.getUint32(p + 24, true), view.getUint32(p + 20, true));
      if (wanted) {
        total += size;
        if (size > MAX_PART || total > MAX_PARTS) throw new TooLarge('part');
      }
      entries.push({ offset: view.getUint32(p + 42, true), wanted });
      p = next;
    }
    return entries;
  }

  // The pieces of the file to read for the wanted entries, or null where
  // the whole file is wanted.
  function piecesOf(entries, directoryStart) {
    const starts = [];
    for (const entry of entries) {
      if (entry.offset === 0xffffffff || entry.offset >= directoryStart) return null;
      starts.push(entry.offset);
    }
    starts.sort((a, b) => a - b);
    const endOf = (offset) => {
      let low = 0;
      let high = starts.length;
      while (low < high) {
        const middle = (low + high) >> 1;
        if (starts[middle] <= offset) low = middle + 1;
        else high = middle;
      }
      return low < starts.length ? starts[low] : directoryStart;
    };
    const pieces = [];
    const wanted = entries.filter((entry) => entry.wanted).map((entry) => entry.offset).sort((a, b) => a - b);
    for (const offset of wanted) {
      const end = endOf(offset);
      const last = pieces[pieces.length - 1];
      if (last && offset - last.end <= JOIN_GAP) last.end = Math.max(last.end, end);
      else pieces.push({ start: offset, end });
    }
    return { pieces, wanted };
  }

  // The archive's directory as the end record places it: its bytes, where
  // it starts, and whether it starts where the record says (no data before
  // the archive, no ZIP64 records between).
  async function directoryOf(tail, tailStart, readMore) {
    const at = endRecord(tail);
    if (at < 0) return null;
    const view = new DataView(tail.buffer, tail.byteOffset, tail.byteLength);
    const count = view.getUint16(at + 10, true);
    const size = view.getUint32(at + 12, true);
    const offset = view.getUint32(at + 16, true);
    const start = tailStart + at - size;
    if (start < 0) return null;
    const bytes = start >= tailStart ? tail.subarray(start - tailStart, at) : await readMore(start, tailStart + at);
    return { bytes, start, count, inPlace: count !== 0xffff && offset === start };
  }

  async function partsOnly(file) {
    const size = file.size;
    const tailStart = Math.max(0, size - (MAX_COMMENT + END_RECORD));
    const tail = await read(file, tailStart, size);
    const directory = await directoryOf(tail, tailStart, (start, end) => read(file, start, end));
    if (!directory) return null;
    const entries = entriesOf(directory.bytes, directory.count);
    if (!entries || !directory.inPlace) return null;
    const plan = piecesOf(entries, directory.start);
    if (!plan) return null;
    const bytes = new Uint8Array(size);
    bytes.set(directory.bytes, directory.start);
    bytes.set(tail, tailStart);
    for (const piece of plan.pieces) bytes.set(await read(file, piece.start, piece.end), piece.start);
    for (const offset of plan.wanted)
      if (bytes[offset] !== 0x50 || bytes[offset + 1] !== 0x4b || bytes[offset + 2] !== 3 || bytes[offset + 3] !== 4)
        return null;
    return bytes;
  }

  async function deckBytes(file) {
    if (file.size > MAX_FILE) throw new TooLarge('');
    if (file.size >= WHOLE_BELOW) {
      try {
        const bytes = await partsOnly(file);
        if (bytes) return bytes;
      } catch (error) {
        if (error instanceof TooLarge) throw error;
        // anything else: the whole file below, for the reader to judge
      }
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    // A small file too may hold a bomb.
    const directory = await directoryOf(bytes, 0, async (start, end) => bytes.subarray(start, end));
    if (directory) entriesOf(directory.bytes, directory.count);
    return bytes;
  }

  root.OrvDeckFile = { deckBytes };
})(typeof self !== 'undefined' ? self : globalThis);
