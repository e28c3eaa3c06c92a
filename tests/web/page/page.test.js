// The notes page in Debian's chromium, headless: decks picked, dropped and
// taken from folders give the command's own files, byte for byte; hostile
// decks are reported while the rest go on; nothing is requested from
// anywhere but the page's origin, and nothing at all once it has loaded.
//
//   ORV_PAGE_DIR=OUT/page ORV_COMMAND=build/orvindalmquessa node --test page.test.js
//
// ORV_SCREENSHOT names where the screenshot goes (default: beside the page),
// the Japanese page's beside it (NAME-ja.png).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

const pageDir = path.resolve(process.env.ORV_PAGE_DIR || '');
const command = path.resolve(process.env.ORV_COMMAND || '');
const screenshot = path.resolve(process.env.ORV_SCREENSHOT || path.join(pageDir, '..', 'page-screenshot.png'));
const fixtures = path.resolve(__dirname, '../../fixtures');
const python = '/usr/bin/python3';
const FORMATS = { text: '.txt', jsonl: '.jsonl', markdown: '.md' };

const decks = fs.readdirSync(fixtures).filter((name) => name.endsWith('.pptx')).sort();
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'orv-page-test-'));

// What the command writes for a deck, run where the deck is (or in `cwd`,
// the deck named from there).
function commandOutput(deck, format, extra = [], cwd = path.dirname(deck)) {
  try {
    return execFileSync(command, ['-c', `--format=${format}`, ...extra, path.relative(cwd, deck)],
      { cwd, env: { ...process.env, LC_ALL: 'C.UTF-8' }, maxBuffer: 1 << 28 });
  } catch (error) {
    if (error.status === 2) return error.stdout; // reported problems, notes written
    throw error;
  }
}

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.json': 'application/json' };
function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let server, origin, browser;

test.before(async () => {
  server = await serve(pageDir);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
});

test.after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// A page of its own context whose every request is watched: one for
// anywhere but the origin is refused and remembered, as is any request at
// all once the page said it is ready.
async function openPage(locale = 'en-US') {
  const context = await browser.newContext({ locale, acceptDownloads: true, viewport: { width: 1100, height: 1300 } });
  const watch = { foreign: [], late: [], seen: [], ready: false };
  await context.route('**/*', (route) => {
    const url = route.request().url();
    watch.seen.push(url);
    if (!url.startsWith(origin + '/')) {
      watch.foreign.push(url);
      return route.abort();
    }
    if (watch.ready) watch.late.push(url);
    return route.continue();
  });
  // Object URLs the page makes, so that their release can be checked.
  await context.addInitScript(() => {
    const live = (window.__liveObjectUrls = new Set());
    const create = URL.createObjectURL;
    const revoke = URL.revokeObjectURL;
    URL.createObjectURL = (blob) => {
      const url = create(blob);
      live.add(url);
      return url;
    };
    URL.revokeObjectURL = (url) => {
      live.delete(url);
      revoke(url);
    };
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(origin + '/');
  await page.waitForSelector('body[data-ready="true"]');
  watch.ready = true;
  return { context, page, watch, errors };
}

async function finishCleanly({ context, page, watch, errors }) {
  assert.deepEqual(watch.foreign, [], 'requests beyond the page');
  assert.deepEqual(watch.late, [], 'requests after the page loaded');
  assert.deepEqual(errors, []);
  // Nothing of a deck stays in the browser.
  await page.waitForTimeout(1200);
  const kept = await page.evaluate(async () => ({
    local: localStorage.length,
    session: sessionStorage.length,
    databases: (await indexedDB.databases()).length,
    caches: (await caches.keys()).length,
    objectUrls: window.__liveObjectUrls.size,
  }));
  assert.deepEqual(kept, { local: 0, session: 0, databases: 0, caches: 0, objectUrls: 0 });
  await context.close();
}

async function waitFinished(page) {
  await page.waitForSelector('body[data-state="finished"]', { timeout: 120000 });
}

const deckSection = (page, name) => page.locator('section.deck').filter({
  has: page.locator('h2', { hasText: new RegExp(`^${name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`) }) });

async function download(page, trigger) {
  // Chromium drops a download that comes moments after another from the same
  // page (its guard against pages that download by themselves); a person
  // never clicks that fast.
  await page.waitForTimeout(300);
  const [saved] = await Promise.all([page.waitForEvent('download'), trigger()]);
  return { name: saved.suggestedFilename(), bytes: fs.readFileSync(await saved.path()) };
}

test('decks picked and dropped give the command\'s notes files', async () => {
  const session = await openPage();
  const { page, watch } = session;
  // The page's own files were all asked for through the watched route,
  // the worker's included.
  assert.ok(watch.seen.some((url) => url.endsWith('/worker.js')), watch.seen.join(' '));
  assert.ok(watch.seen.some((url) => url.endsWith('.wasm')), watch.seen.join(' '));

  const [first, ...rest] = decks;
  await page.setInputFiles('#files', rest.map((name) => path.join(fixtures, name)));
  // One deck through a real drop on the drop zone.
  const bytes = [...fs.readFileSync(path.join(fixtures, first))];
  await page.evaluate(({ name, bytes }) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], name));
    document.getElementById('drop-zone').dispatchEvent(
      new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, { name: first, bytes });
  await waitFinished(page);
  assert.equal(await page.locator('section.deck').count(), decks.length);
  assert.equal(await page.locator('section.deck.failed').count(), 0);

  // The notes shown are the records, slide by slide.
  const expected = fs.readFileSync(path.join(fixtures, 'sections-hidden.pptx.expected.jsonl'), 'utf8')
    .trim().split('\n').map((line) => JSON.parse(line));
  const shown = deckSection(page, 'sections-hidden.pptx').locator('.slide');
  assert.equal(await shown.count(), expected.length);
  for (const [i, record] of expected.entries()) {
    const item = shown.nth(i);
    const heading = await item.textContent();
    assert.match(heading, new RegExp(`^Slide ${record.slide} `));
    if (record.title) assert.ok(heading.includes(record.title), heading);
    // Under the heading of its section, its notes after it.
    const group = item.locator('xpath=parent::div[contains(@class, "section-group")]/h3[@class="section"]');
    if (record.section) assert.equal(await group.textContent(), `Section: ${record.section}`);
    if (record.notes) assert.equal(await item.locator('xpath=following-sibling::p[1]').textContent(), record.notes);
  }
  const hidden = expected.filter((record) => record.hidden).length;
  assert.ok(hidden > 0);
  await page.check('#skip-hidden');
  assert.equal(await shown.filter({ visible: true }).count(), expected.length - hidden);
  await page.uncheck('#skip-hidden');

  // Every deck's file in every format, as the command writes it.
  for (const [format, suffix] of Object.entries(FORMATS)) {
    await page.selectOption('#format', format);
    for (const name of decks) {
      const saved = await download(page, () => deckSection(page, name).locator('button.save').click());
      assert.equal(saved.name, name + suffix);
      assert.ok(saved.bytes.equals(commandOutput(path.join(fixtures, name), format)), `${name} ${format}`);
    }
  }
  // Hidden slides left out, and a text file in Shift_JIS.
  await page.check('#skip-hidden');
  const skipped = await download(page, () => deckSection(page, 'sections-hidden.pptx').locator('button.save').click());
  assert.ok(skipped.bytes.equals(commandOutput(path.join(fixtures, 'sections-hidden.pptx'), 'markdown', ['--skip-hidden'])));
  await page.uncheck('#skip-hidden');
  await page.selectOption('#format', 'text');
  await page.selectOption('#encoding', 'shift_jis');
  const japanese = await download(page, () => deckSection(page, 'sections-hidden.pptx').locator('button.save').click());
  const utf8 = commandOutput(path.join(fixtures, 'sections-hidden.pptx'), 'text').toString('utf8');
  const cp932 = execFileSync(python, ['-c',
    'import sys; sys.stdout.buffer.write(sys.stdin.read().encode("cp932", "replace"))'], { input: utf8 });
  assert.ok(japanese.bytes.equals(cp932));
  await finishCleanly(session);
});

function makeDecks(what, folder) {
  fs.mkdirSync(folder, { recursive: true });
  return execFileSync(python, [path.join(__dirname, 'make-decks.py'), what,
    path.join(fixtures, 'sections-hidden.pptx'), folder]).toString().trim().split('\n');
}

// Unpacks a ZIP file: {name: bytes}; also checks every CRC and that each
// name is flagged as UTF-8.
function unzip(file) {
  const out = execFileSync(python, ['-c', `
import base64, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    assert all(i.flag_bits & 0x800 and i.compress_type == zipfile.ZIP_STORED for i in z.infolist())
    print(json.dumps({i.filename: base64.b64encode(z.read(i)).decode() for i in z.infolist()}))
`, file]);
  return Object.fromEntries(Object.entries(JSON.parse(out)).map(([k, v]) => [k, Buffer.from(v, 'base64')]));
}

test('a folder gives a ZIP of notes files in its own structure', async () => {
  const root = path.join(scratch, 'talks');
  const layout = { 'talks/2023/intro.pptx': 'sections-hidden.pptx', 'talks/2023/日本語 デッキ.pptx': 'powerpoint-style.pptx',
    'talks/q3.pptx': 'zip64.pptx', 'talks/readme.txt': null, 'talks/~$q3.pptx': null };
  for (const [name, source] of Object.entries(layout)) {
    fs.mkdirSync(path.join(scratch, path.dirname(name)), { recursive: true });
    if (source) fs.copyFileSync(path.join(fixtures, source), path.join(scratch, name));
    else fs.writeFileSync(path.join(scratch, name), 'no deck');
  }
  // Large decks, read in part, and one read whole for what comes before it.
  for (const made of makeDecks('large', path.join(root, 'large')))
    layout[path.relative(scratch, made)] = 'made';
  const session = await openPage();
  const { page } = session;
  await page.setInputFiles('#folder', root);
  await waitFinished(page);
  await page.selectOption('#format', 'jsonl');
  const saved = await download(page, () => page.click('#save-all'));
  const zipFile = path.join(scratch, 'notes.zip');
  fs.writeFileSync(zipFile, saved.bytes);
  const entries = unzip(zipFile);
  const decksIn = Object.keys(layout).filter((name) => layout[name]);
  assert.deepEqual(Object.keys(entries).sort(), decksIn.map((name) => name + '.jsonl').sort());
  // The command's JSON Lines run from the folder above, as the page names them.
  for (const name of decksIn)
    assert.ok(entries[name + '.jsonl'].equals(commandOutput(path.join(scratch, name), 'jsonl', [], scratch)), name);
  await finishCleanly(session);
});

test('hostile decks are reported and the other decks go on', async () => {
  const [big, bomb, many] = makeDecks('hostile', scratch);
  // A file of 1.1 GB, nothing of it on disk.
  const huge = path.join(scratch, 'huge.pptx');
  fs.closeSync(fs.openSync(huge, 'w'));
  fs.truncateSync(huge, 1100 * 1024 * 1024);
  const session = await openPage();
  const { page } = session;
  const good = path.join(fixtures, 'powerpoint-style.pptx');
  await page.setInputFiles('#files', [big, bomb, many, huge, good]);
  await waitFinished(page);
  // Refused before they are unpacked: a part of 400 MB, 10,000 entries; and
  // a file too large to read at all.
  for (const [file, why] of [[big, /^Too large to read.*unpacked/], [many, /^Too large to read.*10,000/],
    [huge, /^Too large to read$/]]) {
    const section = deckSection(page, path.basename(file));
    assert.equal(await section.getAttribute('class'), 'deck failed', file);
    assert.match(await section.locator('.reason').textContent(), why);
  }
  // A part that inflates beyond the size it claims is cut short by the
  // reader, which says so; the rest of the deck is there.
  const lying = deckSection(page, path.basename(bomb));
  assert.match(await lying.locator('.problems').textContent(), /size/);
  assert.ok((await lying.locator('.slide').count()) > 0);
  assert.ok((await deckSection(page, 'powerpoint-style.pptx').locator('.slide').count()) > 0);
  await page.screenshot({ path: screenshot });
  // The page still reads decks afterwards.
  await page.click('#clear');
  await page.setInputFiles('#files', [good]);
  await waitFinished(page);
  assert.equal(await page.locator('section.deck:not(.failed)').count(), 1);
  await finishCleanly(session);
});

test('in Japanese under a Japanese browser, reasons from the reader included', async () => {
  const session = await openPage('ja-JP');
  const { page } = session;
  assert.equal(await page.locator('h1').textContent(), '資料のノートを取り出す');
  assert.equal(await page.getAttribute('html', 'lang'), 'ja');
  const notDeck = path.join(scratch, 'メモ.pptx');
  fs.writeFileSync(notDeck, 'これは資料ではありません');
  await page.setInputFiles('#files', [notDeck, path.join(fixtures, 'sections-hidden.pptx')]);
  await waitFinished(page);
  const reason = deckSection(page, 'メモ.pptx').locator('.reason');
  assert.match(await reason.textContent(), /^PowerPointの資料/);
  // The reader's own reason, in Japanese too.
  assert.match(await reason.locator('.detail').textContent(), /[\u3040-\u30ff\u4e00-\u9fff]/);
  assert.match(await page.locator('#status').textContent(), /2 \/ 2 件/);
  assert.match(await page.locator('.slide').first().textContent(), /^スライド 1/);
  await page.screenshot({ path: screenshot.replace(/(\.png)?$/, '-ja.png') });
  await finishCleanly(session);
});

test('keyboard alone: Tab reaches the drop zone, Enter or Space picks decks, focus shows', async () => {
  // A fresh page for each key: Chromium may hold a page's next file chooser
  // back while it still counts the last one open.
  for (const key of ['Enter', ' ']) {
    const session = await openPage();
    const { page } = session;
    // Playwright catches file choosers once something listens for them, and
    // starting that takes a moment: it starts here, well before the key.
    page.on('filechooser', () => {});
    // A file chooser opens only for the page in front.
    await page.bringToFront();
    const order = [];
    for (let i = 0; i < 5; i++) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.id));
    }
    // The drop zone first, then the controls in reading order.
    assert.deepEqual(order, ['drop-zone', 'pick-folder', 'format', 'encoding', 'skip-hidden']);
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'drop-zone');
    const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
    assert.notEqual(outline, 'none');
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press(key)]);
    assert.ok(chooser.isMultiple());
    await chooser.setFiles(path.join(fixtures, 'sections-hidden.pptx'));
    await waitFinished(page);
    // The deck's save button comes after the controls, and saves on Enter.
    while (!(await page.evaluate(() => document.activeElement.matches('button.save')))) await page.keyboard.press('Tab');
    const saved = await download(page, () => page.keyboard.press(key));
    assert.equal(saved.name, 'sections-hidden.pptx.txt');
    await finishCleanly(session);
  }
});
