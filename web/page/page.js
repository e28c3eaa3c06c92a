// The page: decks dropped or picked are read in workers, their notes shown
// slide by slide and saved as files. Nothing is sent anywhere and nothing of
// a deck is stored: the decks stay File handles, the notes live in the page.
'use strict';

(function () {
  const language = /^ja(-|$)/i.test(navigator.language || '') ? 'ja' : 'en';
  const ENGLISH = self.ORV_PAGE_ENGLISH || {};

  // The page's texts are written in Japanese; their English comes from the
  // program's catalogue (po/en.po), turned into ORV_PAGE_ENGLISH by the build.
  function T(japanese, values) {
    let text = language === 'ja' ? japanese : ENGLISH[japanese] || japanese;
    if (values) text = text.replace(/\{(\w+)\}/g, (whole, key) => (key in values ? String(values[key]) : whole));
    return text;
  }

  const DECK_NAME = /\.(pptx|pptm|ppsx|ppsm|potx|potm)$/i;
  // Office's owner files and macOS's resource forks carry a deck's name but
  // are no decks; in a folder they are passed over, as the command does.
  const NOT_A_DECK_IN_FOLDER = /^(~\$|\._)/;
  const SUFFIX = { text: '.txt', jsonl: '.jsonl', markdown: '.md' };
  const MEDIA_TYPE = { text: 'text/plain', jsonl: 'application/x-ndjson', markdown: 'text/markdown' };
  // Workers, each with a reader of its own: one a processor, two at least,
  // so that one reads files while another works (and at most four: each
  // holds its module's memory). Decks go to them in batches (a message per
  // deck would cost the page more than the worker), a new one when a
  // worker has few left.
  const WORKERS = Math.min(4, Math.max(2, navigator.hardwareConcurrency || 2));
  const BATCH = 16;
  const LOW = 6;

  const REASONS = {
    not_a_deck: T('PowerPointの資料(.pptx)ではありません'),
    encrypted: T('パスワードで保護(暗号化)されています'),
    legacy: T('古い形式のPowerPointファイル(.ppt)です'),
    damaged: T('ファイルが壊れています'),
    too_large: T('大きすぎて読めません'),
    other: T('読めませんでした'),
  };

  const REFUSED = {
    entries: T('部品の数が多すぎます(このページでは1万個まで)'),
    part: T('展開すると大きすぎる部品があります'),
    notes: T('ノートが大きすぎてこのページには表示できません'),
  };

  const $ = (id) => document.getElementById(id);
  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  // ---- the worker ----------------------------------------------------------

  class ReaderWorker {
    constructor(onReady, onBroken) {
      this.onReady = onReady;
      this.onBroken = onBroken;
      this.reading = 0;
      this.pending = new Map();
      this.nextId = 1;
      this.everReady = false;
      this.start();
    }

    start() {
      this.worker = new Worker('worker.js');
      this.worker.onmessage = (event) => this.answer(event.data);
      // The worker catches every deck's failure itself: an error here means
      // it could not start or was lost, and a lost one is started again so
      // that the decks after the one it was reading still go.
      this.worker.onerror = (event) => {
        event.preventDefault();
        if (this.everReady) this.restart();
        else this.onBroken();
      };
    }

    restart() {
      this.worker.terminate();
      const lost = [...this.pending.values()];
      this.pending.clear();
      for (const request of lost) request.reject({ kind: 'other', message: '' });
      this.start();
    }

    answer(message) {
      if ('ready' in message) {
        if (message.ready) {
          this.everReady = true;
          this.onReady();
        } else this.onBroken();
        return;
      }
      const request = this.pending.get(message.id);
      if (!request) return;
      if (message.progress) return request.onProgress && request.onProgress(message.progress);
      this.pending.delete(message.id);
      if (message.error) request.reject(message.error);
      else request.resolve(message);
    }

    ask(type, fields, onProgress) {
      const id = this.nextId++;
      return new Promise((resolve, reject) => {
        this.pending.set(id, { resolve, reject, onProgress });
        this.worker.postMessage({ type, id, language, ...fields });
      });
    }
  }

  // ---- the decks -----------------------------------------------------------

  const decks = [];
  const waiting = [];
  const workers = [];
  let nextDeck = 1;

  // A worker for a deck's file or the ZIP: the one with least to do.
  function idlest() {
    const ready = workers.filter((worker) => worker.everReady);
    return ready.reduce((best, worker) => (worker.reading < best.reading ? worker : best), ready[0]);
  }

  function options() {
    return {
      format: $('format').value,
      encoding: $('encoding').value,
      skipHidden: $('skip-hidden').checked,
    };
  }

  function notesName(path, format) {
    return path.slice(path.lastIndexOf('/') + 1) + SUFFIX[format];
  }

  function add(found) {
    for (const { file, path, named } of found) {
      const deck = { id: nextDeck++, file, path, state: 'waiting' };
      decks.push(deck);
      place(deck);
      if (named && !DECK_NAME.test(path)) {
        fail(deck, { kind: 'not_a_deck', message: '' });
        show(deck);
      } else waiting.push(deck);
    }
    updateProgress();
    pump();
  }

  function pump() {
    for (const worker of workers) {
      if (worker.everReady && worker.reading <= LOW && waiting.length) read(worker, waiting.splice(0, BATCH));
    }
  }

  function read(worker, batch) {
    const open = new Map(batch.map((deck) => [deck.id, deck]));
    const answered = (deck) => {
      open.delete(deck.id);
      worker.reading--;
      show(deck);
    };
    worker.reading += batch.length;
    const decksOf = batch.map((deck) => ({ id: deck.id, file: deck.file, name: deck.path }));
    worker.ask('read', { decks: decksOf }, (answer) => {
      const deck = open.get(answer.deck);
      if (!deck) return;
      if (answer.error) fail(deck, answer.error);
      else {
        deck.state = 'done';
        deck.records = unpacked(answer.records);
        deck.problems = answer.problems || [];
      }
      answered(deck);
      pump();
    }).catch((error) => {
      // The worker was lost on the deck it was reading: that deck fails, and
      // the rest of its batch goes to the next worker free.
      const [lost, ...rest] = open.values();
      if (lost) {
        fail(lost, error);
        answered(lost);
      }
      worker.reading -= rest.length;
      waiting.unshift(...rest);
      pump();
    });
  }

  // The records as the reader packs them (reader.js: readPacked; the
  // deck's name first, then RECORD_COLUMNS numbers a record: slide, slide
  // id, hidden, and start and length of title, section and notes).
  const RECORD_COLUMNS = 9;
  function unpacked({ text, rows }) {
    const field = (i) => (rows[i + 1] < 0 ? null : text.slice(rows[i], rows[i] + rows[i + 1]));
    const records = [];
    for (let i = 1; i < rows.length; i += RECORD_COLUMNS)
      records.push({ slide: rows[i], hidden: rows[i + 2] === 1, title: field(i + 3), section: field(i + 5), notes: field(i + 7) });
    return records;
  }

  function fail(deck, error) {
    deck.state = 'failed';
    deck.error = error;
  }

  // ---- showing them --------------------------------------------------------

  // Each deck has its place on the page in the order given, from the start,
  // and is filled in when read. The page changes a few times a second, not
  // at every deck, so that a thousand decks cost a few layouts.
  const SHOW_EVERY = 200;
  let placing = [];
  let filling = [];
  let showing = 0;
  let lastShown = 0;
  let done = 0;
  let failed = 0;

  function place(deck) {
    const section = element('section', 'deck waiting');
    section.setAttribute('aria-labelledby', `deck-${deck.id}`);
    const heading = element('h2', null, deck.path);
    heading.id = `deck-${deck.id}`;
    section.append(heading, element('p', 'pending', T('待っています…')));
    deck.section = section;
    placing.push(section);
    later();
  }

  function show(deck) {
    if (deck.cleared) return;
    done++;
    if (deck.state === 'failed') failed++;
    filling.push(deck);
    later();
  }

  function later() {
    if (showing) return;
    const wait = Math.max(0, lastShown + SHOW_EVERY - performance.now());
    showing = setTimeout(() => requestAnimationFrame(flush), wait);
  }

  function flush() {
    showing = 0;
    lastShown = performance.now();
    $('decks').append(...placing);
    placing = [];
    for (const deck of filling) fill(deck);
    filling = [];
    updateProgress();
  }

  function fill(deck) {
    const box = deck.section;
    box.lastChild.remove();
    box.classList.remove('waiting');

    if (deck.state === 'failed') {
      box.classList.add('failed');
      const reason = element('p', 'reason', REASONS[deck.error.kind] || REASONS.other);
      const detail = deck.error.message || REFUSED[deck.error.detail];
      if (detail) reason.append(element('span', 'detail', detail));
      box.append(reason);
      return;
    }

    const content = document.createDocumentFragment();
    const save = element('button', 'save', T('ノートを保存'));
    save.type = 'button';
    save.dataset.deck = String(deck.id);
    save.setAttribute('aria-describedby', `deck-${deck.id}`);
    content.append(save);

    if (deck.problems.length) {
      const list = element('ul', 'problems');
      for (const problem of deck.problems) list.append(element('li', null, problem.message));
      content.append(list);
    }

    if (!deck.records.length) content.append(element('p', 'empty', T('スライドがありません')));
    // The slides in runs of one section, each run under its section's
    // heading; a slide is its heading and its notes (two elements: a deck
    // of a thousand slides is common).
    let slides = null;
    let section;
    for (const record of deck.records) {
      if (!slides || record.section !== section) {
        section = record.section;
        slides = element('div', 'section-group');
        if (section !== null) slides.append(element('h3', 'section', SECTION.before + section + SECTION.after));
        content.append(slides);
      }
      slideItems(slides, record, section === null ? 'h3' : 'h4');
    }
    box.append(content);
  }

  // Texts around a value, filled in for every slide.
  function around(text, key) {
    const [before, after] = text.split(`{${key}}`);
    return { before, after };
  }
  const SLIDE = around(T('スライド {number}'), 'number');
  const SECTION = around(T('セクション: {name}'), 'name');
  const NO_TITLE = T('(タイトルなし)');
  const HIDDEN = T('非表示');
  const NOTES_MISSING = T('(ノートの部品が見つかりません)');
  const NO_NOTES = T('(ノートなし)');

  function slideItems(parent, record, level) {
    const hidden = record.hidden ? ' is-hidden' : '';
    let title = `${SLIDE.before}${record.slide}${SLIDE.after}  ${record.title === null ? NO_TITLE : record.title}`;
    if (record.hidden) title += `  (${HIDDEN})`;
    const heading = element(level, 'slide' + hidden, title);
    let notes;
    if (record.notes === null) notes = element('p', 'missing' + hidden, NOTES_MISSING);
    else if (record.notes === '') notes = element('p', 'empty' + hidden, NO_NOTES);
    else notes = element('p', 'notes' + hidden, record.notes);
    parent.append(heading, notes);
  }

  let lastAnnounced = 0;
  function updateProgress() {
    const total = decks.length;
    const bar = $('progress');
    bar.max = Math.max(total, 1);
    bar.value = done;
    const finished = total > 0 && done === total && !showing;
    $('save-all').disabled = done === failed;
    $('clear').disabled = total === 0;
    document.body.dataset.state = total === 0 ? 'empty' : finished ? 'finished' : 'reading';
    // The live region speaks at most twice a second, and always at the end.
    const now = performance.now();
    if (!finished && now - lastAnnounced < 500) return;
    lastAnnounced = now;
    let text = total ? T('{done} / {total} 件の資料を読みました', { done, total }) : '';
    if (failed) text += ' ' + T('({failed} 件は読めませんでした)', { failed });
    $('status').textContent = text;
  }

  // ---- saving --------------------------------------------------------------

  function save(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = element('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    // The download has its own hold on the data by now.
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  async function saveDeck(deck) {
    const { format, encoding, skipHidden } = options();
    try {
      const answer = await idlest().ask('file', { file: deck.file, name: deck.path, format, encoding, skipHidden });
      save(new Blob([answer.bytes], { type: MEDIA_TYPE[format] }), notesName(deck.path, format));
    } catch (error) {
      $('alert').textContent = `${deck.path}: ${REASONS[error.kind] || REASONS.other}`;
    }
  }

  async function saveAll() {
    const { format, encoding, skipHidden } = options();
    const used = new Set();
    const chosen = decks.filter((deck) => deck.state === 'done').map((deck) => {
      let entry = deck.path + SUFFIX[format];
      for (let n = 2; used.has(entry); n++) entry = `${deck.path} (${n})${SUFFIX[format]}`;
      used.add(entry);
      return { id: deck.id, file: deck.file, name: deck.path, entry };
    });
    const button = $('save-all');
    button.disabled = true;
    $('status').textContent = T('ZIPファイルを作っています…');
    try {
      const answer = await idlest().ask('zip', { decks: chosen, format, encoding, skipHidden }, (progress) => {
        $('progress').max = progress.total;
        $('progress').value = progress.done;
      });
      save(answer.blob, 'notes.zip');
      $('status').textContent = answer.failed.length
        ? T('ZIPファイルを保存しました({failed} 件は入っていません)', { failed: answer.failed.length })
        : T('ZIPファイルを保存しました');
    } catch (error) {
      $('alert').textContent = REASONS[error.kind] || REASONS.other;
    } finally {
      button.disabled = false;
      $('progress').max = Math.max(decks.length, 1);
      $('progress').value = done;
    }
  }

  function clear() {
    for (const deck of decks) deck.cleared = true;
    decks.length = 0;
    waiting.length = 0;
    placing = [];
    filling = [];
    done = 0;
    failed = 0;
    $('decks').replaceChildren();
    $('alert').textContent = '';
    lastAnnounced = 0;
    updateProgress();
  }

  // ---- finding decks -------------------------------------------------------

  // The entries of a dropped folder, all of them: a reader gives them a
  // batch at a time.
  async function folderEntries(folder) {
    const reader = folder.createReader();
    const all = [];
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (!batch.length) break;
      all.push(...batch);
    }
    return all.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  }

  async function walk(entry, named, found) {
    if (entry.isFile) {
      if (!named && (!DECK_NAME.test(entry.name) || NOT_A_DECK_IN_FOLDER.test(entry.name))) return;
      const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
      found.push({ file, path: entry.fullPath.replace(/^\/+/, ''), named });
    } else if (entry.isDirectory) {
      for (const child of await folderEntries(entry)) await walk(child, false, found);
    }
  }

  // The moment the page was given its files, for whoever times the page
  // from there (bench/page-bench.js): how long the browser took to hand
  // them over is not the page's.
  function given(event) {
    performance.clearMarks('orv-files-given');
    performance.mark('orv-files-given', { startTime: event.timeStamp });
  }

  async function dropped(dataTransfer) {
    // The entries must be taken before the first wait: the drop's data is
    // gone once its event is over.
    const items = [...dataTransfer.items].filter((item) => item.kind === 'file');
    const entries = items.map((item) => (item.webkitGetAsEntry ? item.webkitGetAsEntry() : null));
    const files = items.map((item) => item.getAsFile());
    const found = [];
    for (let i = 0; i < items.length; i++) {
      if (entries[i]) {
        try {
          await walk(entries[i], true, found);
        } catch {
          if (files[i]) found.push({ file: files[i], path: files[i].name, named: true });
        }
      } else if (files[i]) found.push({ file: files[i], path: files[i].name, named: true });
    }
    add(found);
  }

  function picked(input, fromFolder) {
    const found = [];
    for (const file of input.files) {
      const path = fromFolder && file.webkitRelativePath ? file.webkitRelativePath : file.name;
      if (fromFolder && (!DECK_NAME.test(file.name) || NOT_A_DECK_IN_FOLDER.test(file.name))) continue;
      found.push({ file, path, named: !fromFolder });
    }
    found.sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
    input.value = '';
    add(found);
  }

  // ---- the page's own texts and controls -----------------------------------

  function putTexts() {
    document.documentElement.lang = language;
    document.title = T('資料のノートを取り出す') + ' — Orvindalmquessa';
    const texts = {
      heading: T('資料のノートを取り出す'),
      lead: T('PowerPointの資料(.pptx)から発表者ノートを取り出し、ファイルに保存します。'),
      privacy: T('資料はこのコンピュータの中だけで読まれ、どこにも送られず、保存もされません。'),
      'drop-title': T('ここに資料かフォルダをドロップ'),
      'drop-hint': T('またはここを押して(Enterキーでも)資料を選びます'),
      'pick-folder': T('フォルダを選ぶ'),
      'settings-heading': T('保存の形式'),
      'format-label': T('形式'),
      'format-text': T('ノートファイル(.txt)'),
      'format-jsonl': T('JSON Lines(.jsonl)'),
      'format-markdown': T('Markdown(.md)'),
      'encoding-label': T('文字コード'),
      'skip-hidden-label': T('非表示のスライドを除く'),
      'save-all': T('すべてのノートをZIPで保存'),
      clear: T('一覧を消す'),
      'progress-label': T('進み具合'),
      'decks-heading': T('ノート'),
      'no-worker': T('このブラウザではこのページを使えません(Web WorkerとWebAssemblyが必要です)。'),
    };
    for (const [id, text] of Object.entries(texts)) $(id).textContent = text;
  }

  function wire() {
    const zone = $('drop-zone');
    const files = $('files');
    const folder = $('folder');
    zone.addEventListener('click', () => files.click());
    zone.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        files.click();
      }
    });
    // A drop anywhere on the page counts, so that a near miss does not
    // make the browser open the deck itself.
    document.addEventListener('dragover', (event) => {
      event.preventDefault();
      zone.classList.add('over');
    });
    document.addEventListener('dragleave', (event) => {
      if (!event.relatedTarget) zone.classList.remove('over');
    });
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      zone.classList.remove('over');
      given(event);
      if (event.dataTransfer) dropped(event.dataTransfer);
    });
    $('pick-folder').addEventListener('click', () => folder.click());
    files.addEventListener('change', (event) => {
      given(event);
      picked(files, false);
    });
    folder.addEventListener('change', (event) => {
      given(event);
      picked(folder, true);
    });
    $('skip-hidden').addEventListener('change', (event) => {
      $('decks').classList.toggle('skip-hidden', event.target.checked);
    });
    $('format').addEventListener('change', (event) => {
      $('encoding').disabled = event.target.value === 'jsonl';
    });
    $('save-all').addEventListener('click', saveAll);
    $('clear').addEventListener('click', clear);
    $('decks').addEventListener('click', (event) => {
      const button = event.target.closest('button.save');
      if (!button) return;
      const deck = decks.find((d) => String(d.id) === button.dataset.deck);
      if (deck) saveDeck(deck);
    });
  }

  putTexts();
  if (typeof Worker === 'undefined' || typeof WebAssembly === 'undefined') {
    $('no-worker').hidden = false;
    return;
  }
  wire();
  updateProgress();
  for (let i = 0; i < WORKERS; i++) {
    workers.push(new ReaderWorker(
      () => {
        if (workers.every((worker) => worker.everReady)) document.body.dataset.ready = 'true';
        pump();
      },
      () => {
        $('no-worker').hidden = false;
        document.body.dataset.ready = 'broken';
      },
    ));
  }
})();
