// web/js/reader.js over the built module (the page's files), against the
// command: every format on the fixture decks, the text format in CP932,
// the catalogue's texts, and hostile decks that must end as errors and
// leave the reader usable.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const fs = require('node:fs');
const os = require('node:os');
const { execFileSync, spawnSync } = require('node:child_process');
const { webOut, command, fixtures, fixtureDecks, commandOutput } = require('./support.js');
const decks = require('./decks.js');

const page = path.join(webOut, 'page');
const { OrvReader, OrvError, TooLargeError } = require(path.join(page, 'reader.js'));
const opening = OrvReader.open(path.join(page, 'orvindalmquessa-core.wasm'));

test('every fixture deck reads as the command writes it, in every format', async (t) => {
  const reader = await opening;
  for (const deck of fixtureDecks) {
    const file = path.join(fixtures, deck);
    const bytes = fs.readFileSync(file);
    await t.test(deck, () => {
      for (const skipHidden of [false, true]) {
        const hidden = skipHidden ? ['--skip-hidden'] : [];
        const lines = commandOutput(['-c', '--format=jsonl', ...hidden, '--', file]).toString('utf8');
        const expected = lines.split('\n').filter(Boolean).map((line) => JSON.parse(line));
        assert.deepStrictEqual(reader.read(bytes, { skipHidden, name: file }).records, expected);
        for (const format of ['text', 'markdown']) {
          const written = reader.notesFile(bytes, { format, skipHidden, name: file }).bytes;
          const expectedFile = commandOutput(['-c', `--format=${format}`, ...hidden, '--', file]);
          assert.ok(Buffer.from(written).equals(expectedFile), `${format}${hidden}`);
        }
      }
    });
  }
});

// read() places each text by its length in a script's string, so the
// texts that count otherwise: characters beyond U+FFFF (two units each),
// bytes that are no UTF-8 (replaced as the command's JSON replaces them),
// and such a character in the deck's name, which every record repeats.
test('read() gives the command\'s records for texts of every width', async () => {
  const reader = await opening;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orv-web-'));
  try {
    const parts = decks.deckParts(['😀 a𝄞b', 'INVALID', '', '日本語 ～ é']);
    const invalid = parts.find((p) => p.name === 'ppt/notesSlides/notesSlide2.xml');
    const [head, tail] = invalid.data.toString('latin1').split('INVALID');
    invalid.data = Buffer.concat([Buffer.from(head, 'latin1'), Buffer.from([0x61, 0xff, 0xc3, 0x28, 0xe2, 0x82, 0x62, 0xf0, 0x9f, 0x98]),
      Buffer.from('😀', 'utf8'), Buffer.from(tail, 'latin1')]);
    const file = path.join(folder, 'wide 𝄞 ü.pptx');
    fs.writeFileSync(file, decks.zip(parts));
    // Status 2: the replaced bytes are told.
    const run = spawnSync(command, ['-c', '--format=jsonl', '--', file], { env: { ...process.env, LC_ALL: 'C.UTF-8' } });
    const expected = run.stdout.toString('utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line));
    assert.ok(expected[1].notes.includes('\ufffd'), 'the invalid bytes are replaced');
    const { records, problems } = reader.read(fs.readFileSync(file), { name: file });
    assert.deepStrictEqual(records, expected);
    assert.deepStrictEqual(problems.map((p) => p.kind), ['invalid_bytes']);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// The command's text under a CP932 locale, made in a folder of our own
// (LOCPATH) where localedef can; else glibc's iconv of its UTF-8 text.
function commandTextInCp932(file) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orv-cp932-'));
  try {
    const made = spawnSync('localedef', ['-c', '-f', 'WINDOWS-31J', '-i', 'ja_JP', path.join(folder, 'ja_JP.WINDOWS-31J')]);
    if (made.status !== 0 && !fs.existsSync(path.join(folder, 'ja_JP.WINDOWS-31J'))) {
      return { bytes: execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP932'], { input: commandOutput(['-c', '--', file]) }) };
    }
    const run = spawnSync(command, ['-c', '--', file], { env: { ...process.env, LOCPATH: folder, LC_ALL: 'ja_JP.WINDOWS-31J' } });
    // Its messages are Japanese in CP932 too: the line after the deck's name.
    const said = execFileSync('iconv', ['-f', 'CP932', '-t', 'UTF-8'], { input: run.stderr }).toString();
    return { bytes: run.stdout, said: said.split('\n').filter(Boolean).map((l) => l.slice(l.indexOf(`${file}: `) + file.length + 2)) };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

test('the text format in Shift_JIS is the command\'s CP932, replacements counted', async () => {
  const reader = await opening;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orv-web-'));
  try {
    // ① and ～ are CP932's own (not plain Shift_JIS); the emoji has no place.
    const file = path.join(folder, 'cp932.pptx');
    fs.writeFileSync(file, decks.deck(['①～ 日本語', 'smile 😀 ¥ \\']));
    for (const deck of [file, path.join(fixtures, 'sections-hidden.pptx')]) {
      const expected = commandTextInCp932(deck);
      const written = reader.notesFile(fs.readFileSync(deck), { encoding: 'shift_jis', name: deck, language: 'ja' });
      assert.ok(Buffer.from(written.bytes).equals(expected.bytes), deck);
      if (expected.said) assert.deepStrictEqual(written.problems.map((p) => p.message), expected.said);
    }
    const { problems } = reader.notesFile(fs.readFileSync(file), { encoding: 'shift_jis' });
    assert.deepStrictEqual(problems.map((p) => p.kind), ['characters_replaced']);
    assert.match(problems[0].message, /^1 character/);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('the catalogue gives the page its texts in either language', async () => {
  const reader = await opening;
  const key = 'ZIP書庫ではないか、途中で切れています';
  assert.strictEqual(reader.messages('en')[key], 'not a ZIP archive, or truncated');
  assert.strictEqual(reader.messages('ja')[key], key);
  assert.deepStrictEqual(Object.keys(reader.messages('ja')), Object.keys(reader.messages('en')));
});

test('hostile decks end as errors, and the reader reads the next deck', async (t) => {
  const reader = await opening;
  const next = fs.readFileSync(path.join(fixtures, 'sections-hidden.pptx'));
  const cases = [
    ['a ZIP bomb', decks.zipBomb, TooLargeError, /ppt\/notesSlides\/notesSlide1\.xml/],
    ['a 400 MiB notes part', () => decks.hugeNotesDeck(400), TooLargeError, /^part larger than can be read here: /],
  ];
  for (const [name, make, kind, message] of cases) {
    await t.test(name, () => {
      const bytes = make();
      assert.throws(() => reader.read(bytes), (e) => e instanceof kind && e instanceof OrvError &&
        e.kind === 'too_large' && message.test(e.message));
      assert.throws(() => reader.notesFile(bytes, { language: 'ja' }), /TooLargeError: このパートは読める大きさを超えています: ppt\/notesSlides\/notesSlide1\.xml$/);
      assert.strictEqual(reader.read(next).records.length, 4);
    });
  }
  // Ten thousand entries are within the command's limits: read as it reads them.
  await t.test('10,000 entries', () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orv-web-'));
    try {
      const file = path.join(folder, 'many.pptx');
      fs.writeFileSync(file, decks.manyEntries(10000));
      const expected = JSON.parse(commandOutput(['-c', '--format=jsonl', file]).toString());
      assert.deepStrictEqual(reader.read(fs.readFileSync(file), { name: file }).records, [expected]);
      assert.strictEqual(reader.read(next).records.length, 4);
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });
});
