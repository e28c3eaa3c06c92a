// A stand-in for the WebAssembly reader, for trying the page's own parts
// alone (never shipped): a deck is anything that starts as a ZIP archive,
// and its one slide's notes say how long it is.
'use strict';
class OrvError extends Error {
  constructor(kind, message) { super(message); this.kind = kind; }
}
self.OrvReader = {
  async open() {
    const lines = (records, format) => records.map((r) =>
      format === 'jsonl' ? JSON.stringify(r) + '\n' : `############### Slide ${r.slide} ###############\r\n${r.notes}\r\n`).join('');
    return {
      read(bytes, { name = 'deck.pptx' } = {}) {
        if (bytes[0] !== 0x50 || bytes[1] !== 0x4b) throw new OrvError('not_a_deck', 'not a ZIP archive');
        return { records: [{ deck: name, slide: 1, slide_id: 256, title: 'Stand-in', section: null,
                             hidden: false, notes: `${bytes.length} bytes` }], problems: [] };
      },
      notesFile(bytes, options = {}) {
        const { records, problems } = this.read(bytes, options);
        return { bytes: new TextEncoder().encode(lines(records, options.format)), problems };
      },
    };
  },
};
