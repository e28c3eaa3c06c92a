#!/usr/bin/env node
// Writes the English of the page's texts, taken from the program's catalogue
// as the module built in beside the page has it (msgfmt compiled it from
// po/en.po), as the script the page loads (ORV_PAGE_ENGLISH: Japanese text
// -> English). Only the texts the page's sources name go in, and each must
// be there.
//
//   node web/page/make-messages.js OUT/page web/page/page.js OUT/page/messages-en.js
'use strict';
const fs = require('fs');
const path = require('path');

function catalogue(moduleDir) {
  const { OrvReader } = require(path.resolve(moduleDir, 'reader.js'));
  const wasm = fs.readFileSync(path.join(moduleDir, 'orvindalmquessa-core.wasm'));
  return new Map(Object.entries(OrvReader.openSync(wasm).messages('en')));
}

function texts(source) {
  const found = new Set();
  for (const match of source.matchAll(/\bT\(\s*'((?:[^'\\]|\\.)*)'/g))
    found.add(JSON.parse('"' + match[1].replace(/\\'/g, "'").replace(/"/g, '\\"') + '"'));
  return found;
}

const [moduleDir, outPath, ...sources] = [process.argv[2], process.argv[process.argv.length - 1],
  ...process.argv.slice(3, -1)];
const english = catalogue(moduleDir);
const table = {};
const missing = [];
for (const source of sources)
  for (const text of texts(fs.readFileSync(source, 'utf8'))) {
    if (english.has(text)) table[text] = english.get(text);
    else missing.push(text);
  }
if (missing.length) {
  console.error(`make-messages: no English in the catalogue for:\n  ${missing.join('\n  ')}`);
  process.exit(1);
}
fs.writeFileSync(outPath,
  '// Made from the program\'s catalogue by web/page/make-messages.js.\n' +
  `self.ORV_PAGE_ENGLISH = ${JSON.stringify(table, null, 1)};\n`);
