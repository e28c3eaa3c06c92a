// The reader of speaker notes over the core as WebAssembly, for a page's
// worker (importScripts('orvindalmquessa-core.js', 'reader.js')) and for Node
// (require('./reader.js'), beside orvindalmquessa-core.js):
//
//   const reader = await OrvReader.open(wasmBytesOrUrl);  // or OrvReader.openSync(bytes)
//   reader.read(bytes, {skipHidden, name, language})
//     -> {records: [the command's --format=jsonl objects], problems}
//   reader.readPacked(bytes, {...}) -> {text, rows, problems}, the same records packed
//   reader.notesFile(bytes, {format, skipHidden, name, encoding, language})
//     -> {bytes: the notes file as the command writes it, problems}
//   reader.messages(language) -> {Japanese text: text in `language`}
//
// A deck that gives no notes throws an OrvError of its kind. The module is
// compiled once; should an instance abort (a deck that needs more memory
// than it may have), the deck throws and the next call gets a fresh one.
(function (root) {
  'use strict';

  class OrvError extends Error {
    constructor(kind, message, deck) {
      super(message);
      this.name = this.constructor.name;
      this.kind = kind;
      this.deck = deck;
    }
  }
  class NotADeckError extends OrvError {}
  class EncryptedDeckError extends OrvError {}
  class LegacyDeckError extends OrvError {}
  class DamagedDeckError extends OrvError {}
  class TooLargeError extends OrvError {}

  // By embedding::Failure's numbers (embedding/core_calls.h); a system error
  // cannot come from bytes, and counts as another reason.
  const KINDS = [null, 'other', 'not_a_deck', 'encrypted', 'legacy', 'damaged', 'too_large', 'other'];
  const CLASSES = {
    not_a_deck: NotADeckError,
    encrypted: EncryptedDeckError,
    legacy: LegacyDeckError,
    damaged: DamagedDeckError,
    too_large: TooLargeError,
    other: OrvError,
  };
  const FORMATS = ['text', 'jsonl', 'markdown'];
  const CODE_PAGES = { utf_8: 'UTF-8', shift_jis: 'CP932' };

  // The texts the reader itself throws, by their keys in the catalogue.
  const NO_MEMORY = 'デッキを読むためのメモリーが足りません';

  function errorOf(kind, message, deck) {
    return new CLASSES[kind](kind, message, deck);
  }

  const isNode = typeof process === 'object' && process.versions && process.versions.node;

  function loaderFactory() {
    if (typeof root.OrvCore === 'function') return root.OrvCore;
    if (isNode) return require('./orvindalmquessa-core.js');
    throw new Error('orvindalmquessa-core.js must be loaded before reader.js');
  }

  async function compile(wasm) {
    if (wasm instanceof WebAssembly.Module) return wasm;
    if (wasm instanceof ArrayBuffer || ArrayBuffer.isView(wasm)) return WebAssembly.compile(wasm);
    if (isNode && !/^[a-z][a-z0-9+.-]*:\/\//i.test(String(wasm))) {
      return WebAssembly.compile(await require('fs').promises.readFile(String(wasm)));
    }
    const response = fetch(String(wasm));
    if (WebAssembly.compileStreaming) {
      try {
        return await WebAssembly.compileStreaming(response);
      } catch (e) {
        // A server that gives the wasm without its type: compiled from its bytes.
      }
    }
    const fetched = await response;
    if (!fetched.ok) throw new Error(`cannot load ${wasm}: ${fetched.status}`);
    return WebAssembly.compile(await fetched.arrayBuffer());
  }

  class OrvReader {
    constructor(factory, module) {
      this._factory = factory;
      this._module = module;
      this._core = null;
      this._english = null;
    }

    // Loads the module (its bytes, a URL, a path in Node, or a compiled
    // WebAssembly.Module) once; the reader then serves any number of decks.
    static async open(wasm) {
      return OrvReader._over(await compile(wasm));
    }

    // The same at once, from the module's bytes or a compiled module (Node,
    // a worker; a page's main thread may compile only small modules so).
    static openSync(wasm) {
      return OrvReader._over(wasm instanceof WebAssembly.Module ? wasm : new WebAssembly.Module(wasm));
    }

    static _over(module) {
      const reader = new OrvReader(loaderFactory(), module);
      reader._englishTexts();  // at hand for a deck that takes the instance down
      return reader;
    }

    // A live instance, made at once from the compiled module (the loader is
    // handed the module itself, never a path it would fetch).
    _instance() {
      if (this._core && !this._core.aborted) return this._core;
      const module = this._module;
      const core = { aborted: false, exports: null };
      // The loader puts its functions and memory views on the object it is
      // handed, and with the instance made here they are there at once.
      core.exports = {
        instantiateWasm(imports, receive) {
          receive(new WebAssembly.Instance(module, imports), module);
          return {};
        },
        onAbort() {
          core.aborted = true;
        },
        print() {},
        printErr() {},
      };
      this._factory(core.exports);
      this._core = core;
      return core;
    }

    // The records come packed (their texts as one string, a table of where
    // each is), never as JSON Lines to parse: the same objects for a
    // fraction of the work.
    read(bytes, options = {}) {
      const packed = this.readPacked(bytes, options);
      return { records: recordsOf(packed), problems: packed.problems };
    }

    // The same records as the module gives them, for a caller that builds
    // its own objects (the page's worker hands them on as they are):
    // {text, rows, problems}, `rows` as embedding/record_table.h lays them
    // out (the deck name's length, then COLUMNS numbers a record).
    readPacked(bytes, options = {}) {
      const { skipHidden = false, name = 'deck.pptx', language = 'en' } = options;
      return this._onDeck(bytes, name, language, (core, at, size, string, japanese) =>
        core.exports._orv_records(at, size, skipHidden ? 1 : 0, string(name), japanese ? 1 : 0),
      packedOf);
    }

    // The notes file's bytes, read straight from the module's memory.
    // `bytes` (here and in read) may also be {size, readInto(view)}, a deck
    // that reads itself into the module's memory (the Node package reads a
    // file straight into it).
    notesFile(bytes, options = {}) {
      const {
        format = 'text',
        skipHidden = false,
        name = 'deck.pptx',
        encoding = 'utf-8',
        language = 'en',
      } = options;
      if (!FORMATS.includes(format)) throw new TypeError(`unknown format: ${format}`);
      const codePage = CODE_PAGES[String(encoding).toLowerCase().replace(/-/g, '_')];
      if (!codePage) throw new TypeError(`unknown encoding: ${encoding}`);
      return this._onDeck(bytes, name, language, (core, at, size, string, japanese) =>
        core.exports._orv_notes_file(at, size, string(format), skipHidden ? 1 : 0, string(name),
                                     string(codePage), japanese ? 1 : 0),
      (exports, at, size) => ({ bytes: exports.HEAPU8.slice(at, at + size) }));
    }

    // `call` on the deck in the module's memory (and the strings it passes
    // made there), its result read by `take` and freed.
    _onDeck(bytes, name, language, call, take) {
      const deck = typeof bytes.readInto === 'function' ? bytes : toBytes(bytes);
      const size = deck.size ?? deck.length;
      const japanese = language === 'ja';
      return this._call(japanese, name, (core) => {
        const at = core.exports._malloc(Math.max(size, 1));
        if (!at) throw errorOf('too_large', this._text(NO_MEMORY, japanese), name);
        const strings = [];
        try {
          const view = core.exports.HEAPU8.subarray(at, at + size);
          if (deck.readInto) deck.readInto(view);
          else view.set(deck);
          const string = (s) => {
            const encoded = new TextEncoder().encode(s + '\0');
            const p = core.exports._malloc(encoded.length);
            if (!p) throw errorOf('too_large', this._text(NO_MEMORY, japanese), name);
            strings.push(p);
            core.exports.HEAPU8.set(encoded, p);
            return p;
          };
          return this._take(core, call(core, at, size, string, japanese), name, take);
        } finally {
          core.exports._free(at);
          for (const p of strings) core.exports._free(p);
        }
      });
    }

    // The catalogue's texts by their Japanese keys, in `language` ('ja':
    // the keys themselves).
    messages(language = 'en') {
      const english = this._englishTexts();
      if (language !== 'ja') return { ...english };
      const texts = {};
      for (const key of Object.keys(english)) texts[key] = key;
      return texts;
    }

    _englishTexts() {
      if (!this._english) {
        this._english = this._call(false, '', (core) => {
          const result = core.exports._orv_messages(0);
          try {
            const at = core.exports._orv_result_bytes(result);
            return JSON.parse(decodeUtf8(core.exports.HEAPU8, at, core.exports._orv_result_size(result)));
          } finally {
            core.exports._orv_result_free(result);
          }
        });
      }
      return this._english;
    }

    _text(key, japanese) {
      if (japanese) return key;
      return (this._english && this._english[key]) || key;
    }

    // Runs `body` on a live instance; an instance that aborts during it is
    // dropped and the deck ends as too large for the memory the module has.
    _call(japanese, name, body) {
      const core = this._instance();
      try {
        return body(core);
      } catch (e) {
        if (e instanceof OrvError) throw e;
        if (core.aborted || e instanceof WebAssembly.RuntimeError) {
          core.aborted = true;
          throw errorOf('too_large', this._text(NO_MEMORY, japanese), name);
        }
        throw e;
      }
    }

    _take(core, result, name, take) {
      const exports = core.exports;
      try {
        const failure = exports._orv_result_failure(result);
        const problems = JSON.parse(exports.UTF8ToString(exports._orv_result_problems(result)));
        if (failure !== 0) {
          throw errorOf(KINDS[failure] || 'other',
                        exports.UTF8ToString(exports._orv_result_reason(result)), name);
        }
        const at = exports._orv_result_bytes(result);
        const size = exports._orv_result_size(result);
        const taken = take(exports, at, size, result);
        taken.problems = problems;
        return taken;
      } finally {
        exports._orv_result_free(result);
      }
    }
  }

  const utf8 = new TextDecoder();
  const decodeUtf8 = (heap, at, size) => utf8.decode(heap.subarray(at, at + size));

  // orv_records' result: its texts decoded once, and a copy of its table
  // (embedding/record_table.h: after the deck name's length, per record
  // slide, slide id, hidden, then start and length of title, section and
  // notes; NaN and -1 for null).
  const COLUMNS = 9;
  function packedOf(exports, at, size, result) {
    const text = decodeUtf8(exports.HEAPU8, at, size);
    const rows = new Float64Array(exports.HEAPU8.buffer, exports._orv_result_table(result),
                                  exports._orv_result_table_size(result)).slice();
    return { text, rows };
  }

  // The record objects of a packed result, each field sliced from its text.
  function recordsOf({ text, rows }) {
    const deck = text.slice(0, rows[0]);
    const field = (i) => (rows[i + 1] < 0 ? null : text.slice(rows[i], rows[i] + rows[i + 1]));
    const records = new Array((rows.length - 1) / COLUMNS);
    for (let r = 0, i = 1; i < rows.length; r++, i += COLUMNS) {
      const slideId = rows[i + 1];
      records[r] = {
        deck,
        slide: rows[i],
        slide_id: Number.isNaN(slideId) ? null : slideId,
        title: field(i + 3),
        section: field(i + 5),
        hidden: rows[i + 2] === 1,
        notes: field(i + 7),
      };
    }
    return records;
  }

  function toBytes(bytes) {
    if (bytes instanceof Uint8Array) return bytes;
    if (bytes instanceof ArrayBuffer) return new Uint8Array(bytes);
    if (ArrayBuffer.isView(bytes)) return new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    throw new TypeError('a deck is given as its bytes (Uint8Array, ArrayBuffer or Buffer)');
  }

  const api = {
    OrvReader,
    RECORD_COLUMNS: COLUMNS,
    OrvError,
    NotADeckError,
    EncryptedDeckError,
    LegacyDeckError,
    DamagedDeckError,
    TooLargeError,
  };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else Object.assign(root, api);
})(typeof self !== 'undefined' ? self : globalThis);
