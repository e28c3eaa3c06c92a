// The page: decks dropped or picked are read in a worker, their notes shown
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
  // Decks handed to the worker at a time: it reads the next ones while the
  // reader works on one.
  const IN_FLIGHT = 4;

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
  let reading = 0;
  let worker = null;
  let nextDeck = 1;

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
        deck.state = 'failed';
        deck.error = { kind: 'not_a_deck', message: '' };
        fill(deck);
      } else waiting.push(deck);
    }
    updateProgress();
    pump();
  }

  function pump() {
    if (!worker || !worker.everReady) return;
    while (reading < IN_FLIGHT && waiting.length) {
      const deck = waiting.shift();
      reading++;
      worker.ask('read', { file: deck.file, name: deck.path }).then(
        (answer) => {
          deck.state = 'done';
          deck.records = answer.records;
          deck.problems = answer.problems || [];
        },
        (error) => {
          deck.state = 'failed';
          deck.error = error;
        },
      ).then(() => {
        reading--;
        fill(deck);
        updateProgress();
        pump();
      });
    }
  }

  // ---- showing them --------------------------------------------------------

  let placing = null;
  // Each deck has its place on the page in the order given, from the start;
  // the places are put on the page once a frame, so that a thousand decks
  // cost a few layouts, not a thousand.
  function place(deck) {
    if (!placing) {
      placing = document.createDocumentFragment();
      requestAnimationFrame(() => {
        $('decks').append(placing);
        placing = null;
        updateProgress();
      });
    }
    const section = element('section', 'deck waiting');
    const headingId = `deck-${deck.id}`;
    section.setAttribute('aria-labelledby', headingId);
    const heading = element('h2', null, deck.path);
    heading.id = headingId;
    section.append(heading, element('p', 'pending', T('待っています…')));
    deck.section = section;
    placing.append(section);
  }

  function fill(deck) {
    const section = deck.section;
    const headingId = `deck-${deck.id}`;
    section.lastChild.remove();
    section.classList.remove('waiting');

    if (deck.state === 'failed') {
      section.classList.add('failed');
      const reason = element('p', 'reason', REASONS[deck.error.kind] || REASONS.other);
      const detail = deck.error.message || REFUSED[deck.error.detail];
      if (detail) reason.append(element('span', 'detail', detail));
      section.append(reason);
      return;
    }

    const save = element('button', 'save', T('ノートを保存'));
    save.type = 'button';
    save.dataset.deck = String(deck.id);
    save.setAttribute('aria-describedby', headingId);
    const parts = [save];

    if (deck.problems.length) {
      const list = element('ul', 'problems');
      for (const problem of deck.problems) list.append(element('li', null, problem.message));
      parts.push(list);
    }

    if (!deck.records.length) parts.push(element('p', 'empty', T('スライドがありません')));
    else {
      const slides = element('ol', 'slides');
      for (const record of deck.records) slides.append(slideItem(record));
      parts.push(slides);
    }
    section.append(...parts);
  }

  function slideItem(record) {
    const item = element('li', record.hidden ? 'slide is-hidden' : 'slide');
    const heading = element('h3', null, T('スライド {number}', { number: record.slide }));
    heading.append(element('span', 'title', record.title === null ? T('(タイトルなし)') : record.title));
    if (record.hidden) heading.append(element('span', 'flag', T('非表示')));
    item.append(heading);
    if (record.section !== null) item.append(element('p', 'section', T('セクション: {name}', { name: record.section })));
    if (record.notes === null) item.append(element('p', 'missing', T('(ノートの部品が見つかりません)')));
    else if (record.notes === '') item.append(element('p', 'empty', T('(ノートなし)')));
    else item.append(element('p', 'notes', record.notes));
    return item;
  }

  let lastAnnounced = 0;
  function updateProgress() {
    const total = decks.length;
    const done = decks.filter((deck) => deck.state !== 'waiting').length;
    const failed = decks.filter((deck) => deck.state === 'failed').length;
    const bar = $('progress');
    bar.max = Math.max(total, 1);
    bar.value = done;
    const finished = total > 0 && done === total && !placing;
    $('save-all').disabled = !decks.some((deck) => deck.state === 'done');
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
      const answer = await worker.ask('file', { file: deck.file, name: deck.path, format, encoding, skipHidden });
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
      const answer = await worker.ask('zip', { decks: chosen, format, encoding, skipHidden }, (progress) => {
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
      $('progress').value = decks.filter((deck) => deck.state !== 'waiting').length;
    }
  }

  function clear() {
    decks.length = 0;
    waiting.length = 0;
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
      if (event.dataTransfer) dropped(event.dataTransfer);
    });
    $('pick-folder').addEventListener('click', () => folder.click());
    files.addEventListener('change', () => picked(files, false));
    folder.addEventListener('change', () => picked(folder, true));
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
  worker = new ReaderWorker(
    () => {
      document.body.dataset.ready = 'true';
      pump();
    },
    () => {
      $('no-worker').hidden = false;
      document.body.dataset.ready = 'broken';
    },
  );
})();
