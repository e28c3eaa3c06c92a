// A deck's bytes from its File. Reading a file through the browser costs
// far more than reading it from disk, and in a large deck most bytes are
// pictures, films and embedded files, which no notes come from: of such a
// deck only the archive's directory and its other entries are read, and the
// rest of the buffer stays zeros. Anything unusual (ZIP64 records, data
// before the archive, an entry not where the directory says) and the whole
// file is read, for the reader to judge.
'use strict';

(function (root) {
  const WHOLE_BELOW = 256 * 1024;
  const END_RECORD = 22;
  const MAX_COMMENT = 0xffff;
  // Entries of these kinds are media and embedded documents.
  const NEVER_NOTES = /\.(png|jpe?g|gif|bmp|tiff?|emf|wmf|wdp|svg|ico|mp4|m4v|mov|avi|wmv|mpe?g|mp3|m4a|wav|wma|aac|ogg|bin|xlsx|xlsm|xlsb|xls|docx|docm|doc|pptx|ppt|pdf|ttf|otf|fntdata|odttf)$/i;
  // Wanted entries this close together are read as one piece.
  const JOIN_GAP = 64 * 1024;

  async function read(file, start, end) {
    return new Uint8Array(await file.slice(start, end).arrayBuffer());
  }

  async function whole(file) {
    return new Uint8Array(await file.arrayBuffer());
  }

  function endRecord(tail) {
    for (let i = tail.length - END_RECORD; i >= 0; i--) {
      if (tail[i] === 0x50 && tail[i + 1] === 0x4b && tail[i + 2] === 5 && tail[i + 3] === 6 &&
          i + END_RECORD + (tail[i + 20] | (tail[i + 21] << 8)) === tail.length)
        return i;
    }
    return -1;
  }

  // The pieces of the file to read, or null where the whole file is wanted.
  function wantedPieces(directory, directoryStart) {
    const view = new DataView(directory.buffer, directory.byteOffset, directory.byteLength);
    const decoder = new TextDecoder();
    const starts = [];
    const wanted = [];
    for (let p = 0; p < directory.length;) {
      if (p + 46 > directory.length || view.getUint32(p, true) !== 0x02014b50) return null;
      const nameLength = view.getUint16(p + 28, true);
      const next = p + 46 + nameLength + view.getUint16(p + 30, true) + view.getUint16(p + 32, true);
      const offset = view.getUint32(p + 42, true);
      if (next > directory.length || offset === 0xffffffff || offset >= directoryStart) return null;
      starts.push(offset);
      if (!NEVER_NOTES.test(decoder.decode(directory.subarray(p + 46, p + 46 + nameLength)))) wanted.push(offset);
      p = next;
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
    for (const offset of wanted.sort((a, b) => a - b)) {
      const end = endOf(offset);
      const last = pieces[pieces.length - 1];
      if (last && offset - last.end <= JOIN_GAP) last.end = Math.max(last.end, end);
      else pieces.push({ start: offset, end });
    }
    return { pieces, wanted };
  }

  async function partsOnly(file) {
    const size = file.size;
    const tailStart = Math.max(0, size - (MAX_COMMENT + END_RECORD));
    const tail = await read(file, tailStart, size);
    const at = endRecord(tail);
    if (at < 0) return null;
    const view = new DataView(tail.buffer);
    const entries = view.getUint16(at + 10, true);
    const directorySize = view.getUint32(at + 12, true);
    const directoryOffset = view.getUint32(at + 16, true);
    const directoryStart = tailStart + at - directorySize;
    if (entries === 0xffff || directoryOffset === 0xffffffff || directoryStart !== directoryOffset) return null;
    const directory = directoryStart >= tailStart
      ? tail.subarray(directoryStart - tailStart, at)
      : await read(file, directoryStart, tailStart + at);
    const plan = wantedPieces(directory, directoryStart);
    if (!plan) return null;
    const bytes = new Uint8Array(size);
    bytes.set(directory, directoryStart);
    bytes.set(tail, tailStart);
    for (const piece of plan.pieces) bytes.set(await read(file, piece.start, piece.end), piece.start);
    for (const offset of plan.wanted)
      if (bytes[offset] !== 0x50 || bytes[offset + 1] !== 0x4b || bytes[offset + 2] !== 3 || bytes[offset + 3] !== 4)
        return null;
    return bytes;
  }

  async function deckBytes(file) {
    if (file.size >= WHOLE_BELOW) {
      try {
        const bytes = await partsOnly(file);
        if (bytes) return bytes;
      } catch {
        // read whole below
      }
    }
    return whole(file);
  }

  root.OrvDeckFile = { deckBytes };
})(typeof self !== 'undefined' ? self : globalThis);
