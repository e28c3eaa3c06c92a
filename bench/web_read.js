// Reads every deck below a folder (sorted, as the command's -r takes them)
// through the npm package, for bench/run-web-bench.sh:
//   node bench/web_read.js PACKAGE_FOLDER DECK_FOLDER read|jsonl|records
// read: read() per deck, the records counted (what a program does with
// them is its own); jsonl: the notes file in JSON Lines per deck
// (notesFile), written to standard output as the command writes it;
// records: read()'s records written as JSON Lines, to compare with it.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const [packageFolder, folder, how] = process.argv.slice(2);
const orv = require(path.resolve(packageFolder));

function decksBelow(dir) {
  const found = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const full = `${dir}/${entry.name}`;
    if (entry.isDirectory()) found.push(...decksBelow(full));
    else if (entry.name.endsWith('.pptx')) found.push(full);
  }
  return found;
}

let records = 0;
for (const deck of decksBelow(folder)) {
  if (how === 'jsonl') fs.writeSync(1, orv.notesFile(deck, { format: 'jsonl' }).bytes);
  else if (how === 'records') fs.writeSync(1, orv.read(deck).map((r) => `${JSON.stringify(r)}\n`).join(''));
  else records += orv.read(deck).length;
}
if (how === 'read') process.stderr.write(`${records} records\n`);
