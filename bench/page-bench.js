// The page's side of bench/run-page-bench.sh: PAGE_DIR COMMAND BATCH RUNS.
'use strict';
const fs = require('fs');
const path = require('path');
const http = require('http');
const { spawnSync } = require('child_process');
const { chromium } = require('playwright-core');

const [pageDir, command, batch, runsText] = process.argv.slice(2);
const runs = Number(runsText) || 3;
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm' };

function decksBelow(folder) {
  const found = [];
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) found.push(...decksBelow(full));
    else if (entry.name.endsWith('.pptx')) found.push(full);
  }
  return found.sort();
}

// The floor of any page: the decks' bytes read through the browser, by two
// workers reading four files each at a time, and nothing done with them.
const FLOOR = `<input type="file" multiple id="files"><script>
const source = 'onmessage = async (e) => { let i = 0; await Promise.all([0, 1, 2, 3].map(async () => {' +
  ' while (i < e.data.length) await e.data[i++].arrayBuffer(); })); postMessage(0); };';
window.readAll = () => Promise.all([0, 1].map((k) => new Promise((resolve) => {
  const worker = new Worker(URL.createObjectURL(new Blob([source])));
  worker.onmessage = resolve;
  worker.postMessage([...document.getElementById('files').files].filter((f, i) => i % 2 === k));
})));
</script>`;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const decks = decksBelow(batch);
  const weight = fs.readdirSync(pageDir).reduce((sum, name) => sum + fs.statSync(path.join(pageDir, name)).size, 0);

  const server = http.createServer((request, response) => {
    if (request.url === '/floor.html') return response.writeHead(200, { 'content-type': 'text/html' }).end(FLOOR);
    const file = path.join(pageDir, request.url === '/' ? 'index.html' : decodeURIComponent(request.url));
    if (!file.startsWith(pageDir) || !fs.existsSync(file)) return response.writeHead(404).end();
    response.writeHead(200, { 'content-type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });

  const pageTimes = [];
  const wallTimes = [];
  const commandTimes = [];
  const floorTimes = [];
  for (let run = 0; run < runs; run++) {
    // The command first, its output thrown away as the page's is kept.
    let start = process.hrtime.bigint();
    const result = spawnSync(command, ['-j', '1', '-c', '--format=jsonl', ...decks],
      { cwd: batch, stdio: ['ignore', 'ignore', 'inherit'] });
    commandTimes.push(Number(process.hrtime.bigint() - start) / 1e9);
    if (result.status !== 0) throw new Error(`the command ended with ${result.status}`);

    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForSelector('body[data-ready="true"]');
    // The end is watched from inside the page: polling it from here would
    // cost the page's thread as much as some of its work. The page's time
    // runs from the moment it is given the files (the input's change event,
    // which the page marks) to all notes shown: the clock from here would
    // add the harness handing a thousand paths to the browser (about 1.5 s
    // of setInputFiles), which a user's drop does not cost, as it gives the
    // page its files at once. That wall clock is printed beside it.
    const finished = page.evaluate(() => new Promise((resolve) => {
      new MutationObserver(() => {
        // Shown means laid out and painted too.
        if (document.body.dataset.state !== 'finished') return;
        requestAnimationFrame(() => setTimeout(() => {
          const given = performance.getEntriesByName('orv-files-given').pop();
          resolve(given ? performance.now() - given.startTime : NaN);
        }));
      }).observe(document.body, { attributes: true, attributeFilter: ['data-state'] });
    }));
    start = process.hrtime.bigint();
    await page.setInputFiles('#files', decks);
    const inPage = await finished;
    wallTimes.push(Number(process.hrtime.bigint() - start) / 1e9);
    if (!(inPage > 0)) throw new Error('the page marked no moment it was given the files');
    pageTimes.push(inPage / 1000);
    const shown = await page.locator('section.deck:not(.failed)').count();
    if (shown !== decks.length) throw new Error(`${shown} of ${decks.length} decks shown`);
    await page.goto(`http://127.0.0.1:${server.address().port}/floor.html`);
    await page.setInputFiles('#files', decks);
    start = process.hrtime.bigint();
    await page.evaluate(() => window.readAll());
    floorTimes.push(Number(process.hrtime.bigint() - start) / 1e9);
    await context.close();
    console.error(`run ${run + 1}: page ${pageTimes[run].toFixed(2)} s (wall ${wallTimes[run].toFixed(2)} s), command ${commandTimes[run].toFixed(2)} s, ` +
      `bytes alone ${floorTimes[run].toFixed(2)} s`);
  }
  await browser.close();
  server.close();

  const ratio = median(pageTimes) / median(commandTimes);
  console.log(`${decks.length} decks, medians of ${runs} runs`);
  console.log(`page (given until all notes shown)    ${median(pageTimes).toFixed(2)} s`);
  console.log(`  with the harness handing the files  ${median(wallTimes).toFixed(2)} s (for reference)`);
  console.log(`command -j 1 -c --format=jsonl        ${median(commandTimes).toFixed(2)} s`);
  console.log(`ratio page/command                    ${ratio.toFixed(2)}x (target <= 3x)`);
  console.log(`the decks' bytes alone, read in a page  ${median(floorTimes).toFixed(2)} s ` +
    `(${(median(floorTimes) / median(commandTimes)).toFixed(2)}x the command)`);
  console.log(`page weight                           ${weight} bytes (target <= 1048576)`);
  process.exitCode = ratio <= 3 && weight <= 1048576 ? 0 : 1;
}

main().catch((error) => {
  console.error(error);
  process.exit(2);
});
