#!/usr/bin/env node
// Writes the English of the page's texts, taken from the program's catalogue,
// as the script the page loads (ORV_PAGE_ENGLISH: Japanese text -> English).
// Only the texts the page's sources name go in, and each must be there.
//
//   node web/page/make-messages.js po/en.po web/page/page.js OUT/page/messages-en.js
'use strict';
const fs = require('fs');

function unquote(literal) {
  return JSON.parse(literal.replace(/\\([^"\\nrt])/g, '$1'));
}

// msgid/msgstr pairs of a PO file, continued lines joined; fuzzy entries
// are no translation.
function catalogue(text) {
  const entries = new Map();
  let fuzzy = false;
  let field = null;
  let entry = {};
  const flush = () => {
    if (entry.msgid && entry.msgstr && !fuzzy) entries.set(entry.msgid, entry.msgstr);
    entry = {};
    fuzzy = false;
    field = null;
  };
  for (const line of text.split('\n')) {
    if (line.startsWith('#,') && line.includes('fuzzy')) fuzzy = true;
    const start = /^(msgid|msgstr) (".*")\s*$/.exec(line);
    if (start) {
      if (start[1] === 'msgid') {
        flush();
        if (line.startsWith('#,')) fuzzy = true;
      }
      field = start[1];
      entry[field] = unquote(start[2]);
    } else if (/^".*"\s*$/.test(line) && field) entry[field] += unquote(line.trim());
    else if (line.trim() === '' && field === 'msgstr') flush();
  }
  flush();
  return entries;
}

// The first argument of every T('…') of the page.
function texts(source) {
  const found = new Set();
  for (const match of source.matchAll(/\bT\(\s*'((?:[^'\\]|\\.)*)'/g))
    found.add(JSON.parse('"' + match[1].replace(/\\'/g, "'").replace(/"/g, '\\"') + '"'));
  return found;
}

const [poPath, outPath, ...sources] = [process.argv[2], process.argv[process.argv.length - 1],
  ...process.argv.slice(3, -1)];
const english = catalogue(fs.readFileSync(poPath, 'utf8'));
const table = {};
const missing = [];
for (const source of sources)
  for (const text of texts(fs.readFileSync(source, 'utf8'))) {
    if (english.has(text)) table[text] = english.get(text);
    else missing.push(text);
  }
if (missing.length) {
  console.error(`make-messages: no English in ${poPath} for:\n  ${missing.join('\n  ')}`);
  process.exit(1);
}
fs.writeFileSync(outPath,
  '// Made from the program\'s catalogue by web/page/make-messages.js.\n' +
  `self.ORV_PAGE_ENGLISH = ${JSON.stringify(table, null, 1)};\n`);
