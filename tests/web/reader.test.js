// web/js/reader.js over the built module, against the command on the
// fixture decks.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const fs = require('node:fs');
const { webOut, fixtures, fixtureDecks, commandOutput } = require('./support.js');

const page = path.join(webOut, 'page');
const { OrvReader } = require(path.join(page, 'reader.js'));
const opening = OrvReader.open(path.join(page, 'orvindalmquessa-core.wasm'));

function deckBytes(name) {
  return fs.readFileSync(path.join(fixtures, name));
}

test('every fixture deck reads as the command writes it', async (t) => {
  const reader = await opening;
  for (const deck of fixtureDecks) {
    const file = path.join(fixtures, deck);
    const bytes = deckBytes(deck);
    await t.test(deck, () => {
      for (const skipHidden of [false, true]) {
        const args = ['-c', '--format=jsonl', ...(skipHidden ? ['--skip-hidden'] : []), '--', file];
        const lines = commandOutput(args).toString('utf8').split('\n').filter(Boolean);
        const expected = lines.map((line) => ({ ...JSON.parse(line), deck }));
        assert.deepStrictEqual(reader.read(bytes, { skipHidden, name: deck }).records, expected);
      }
      for (const [format, args] of [['text', []], ['markdown', ['--format=markdown']]]) {
        const written = reader.notesFile(bytes, { format, name: file }).bytes;
        assert.deepStrictEqual(Buffer.from(written), commandOutput(['-c', ...args, '--', file]), format);
      }
    });
  }
});
