// The npm package as a user gets it: the tarball installed offline into an
// empty folder and required from there, against the command on every
// fixture deck and on the files that are no deck.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const fs = require('node:fs');
const os = require('node:os');
const { execFileSync, spawnSync } = require('node:child_process');
const { webOut, command, fixtures, fixtureDecks, commandOutput } = require('./support.js');
const decks = require('./decks.js');

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orv-npm-'));
test.after(() => fs.rmSync(folder, { recursive: true, force: true }));

const tarball = fs.readdirSync(webOut).find((name) => /^orvindalmquessa-.*\.tgz$/.test(name));
execFileSync('npm', ['install', '--offline', '--no-audit', '--no-fund', '--silent', path.join(webOut, tarball)],
             { cwd: folder, stdio: 'ignore' });
const installed = path.join(folder, 'node_modules/orvindalmquessa');
// By its name, from the folder it was installed into, as its users require it.
const orv = require('node:module').createRequire(path.join(folder, 'index.js'))('orvindalmquessa');

test('read and text equal the command\'s JSON Lines and notes file on every fixture deck', async (t) => {
  for (const deck of fixtureDecks) {
    const file = path.join(fixtures, deck);
    await t.test(deck, () => {
      for (const skipHidden of [false, true]) {
        const hidden = skipHidden ? ['--skip-hidden'] : [];
        const lines = commandOutput(['-c', '--format=jsonl', ...hidden, '--', file]).toString('utf8');
        assert.deepStrictEqual(orv.read(file, { skipHidden }), lines.split('\n').filter(Boolean).map((l) => JSON.parse(l)));
        assert.ok(Buffer.from(orv.text(file, { skipHidden })).equals(commandOutput(['-c', ...hidden, '--', file])));
      }
      // Bytes read in place give the same, named "-" as the command's standard input names a deck.
      assert.deepStrictEqual(orv.read(fs.readFileSync(file)), orv.read(file, { name: '-' }));
    });
  }
});

// The command's reason for a file that is no deck: its line after the name.
function commandReason(file) {
  const run = spawnSync(command, ['-c', '--', file], { env: { ...process.env, LC_ALL: 'C.UTF-8' } });
  return run.stderr.toString().trim().slice(`orvindalmquessa: ${file}: `.length);
}

test('a file that is no deck throws its class with the command\'s reason', () => {
  const base = fs.readFileSync(path.join(fixtures, 'sections-hidden.pptx'));
  const cases = [
    ['empty.pptx', Buffer.alloc(0), orv.NotADeckError, 'not_a_deck'],
    ['text.pptx', Buffer.from('not a deck at all'), orv.NotADeckError, 'not_a_deck'],
    ['encrypted.pptx', decks.compoundFile('EncryptionInfo', 'EncryptedPackage'), orv.EncryptedDeckError, 'encrypted'],
    ['legacy.pptx', decks.compoundFile('PowerPoint Document'), orv.LegacyDeckError, 'legacy'],
    ['damaged.pptx', decks.damaged(base), orv.DamagedDeckError, 'damaged'],
  ];
  for (const [name, bytes, kind, kindName] of cases) {
    const file = path.join(folder, name);
    fs.writeFileSync(file, bytes);
    const reason = commandReason(file);
    for (const call of [orv.read, orv.text]) {
      assert.throws(() => call(file), (e) => e instanceof kind && e instanceof orv.OrvError &&
        e.kind === kindName && e.message === reason && e.deck === file, name);
    }
  }
  assert.throws(() => orv.read(path.join(folder, 'missing.pptx')), { code: 'ENOENT' });
});

test('a deck that gives notes with problems tells them as warnings', async () => {
  const warnings = [];
  const listen = (warning) => warnings.push(warning);
  process.on('warning', listen);
  try {
    // The deck's notes relationship names a part the archive does not hold.
    const bytes = decks.zip(decks.deckParts(['gone']).filter((e) => !e.name.startsWith('ppt/notesSlides/')));
    assert.strictEqual(orv.read(bytes, { name: 'gone.pptx' })[0].notes, null);
    await new Promise((resolve) => setImmediate(resolve));
  } finally {
    process.off('warning', listen);
  }
  assert.deepStrictEqual(warnings.map((w) => [w.name, w.code, w.message]), [[
    'OrvindalmquessaWarning', 'ORV_NOTES_PART_MISSING',
    'gone.pptx: linked notes part missing or unreadable: ppt/notesSlides/notesSlide1.xml']]);
});

test('the ES module, the declarations and the package\'s exports name the same things', async () => {
  fs.writeFileSync(path.join(folder, 'probe.mjs'), "export * from 'orvindalmquessa';\n");
  const esm = await import(path.join(folder, 'probe.mjs'));
  const names = Object.keys(orv).sort();
  assert.deepStrictEqual(Object.keys(esm).sort(), names);
  const declared = fs.readFileSync(path.join(installed, 'index.d.ts'), 'utf8')
    .matchAll(/^export (?:declare )?(?:function|class) (\w+)/gm);
  assert.deepStrictEqual([...new Set([...declared].map((m) => m[1]))].sort(), names);
  assert.deepStrictEqual(JSON.parse(fs.readFileSync(path.join(installed, 'package.json'))).dependencies, undefined);
});
