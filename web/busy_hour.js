// The planner's busy hour from call logs. The files chosen or dropped are
// read where they lie, in slices, into the core as they arrive, on the
// page's own thread, which gets the processor back between slices; a gzip
// file is inflated by the browser on the way. Nothing is sent anywhere. The
// core reads, sums, checks and words every figure, as the command line's
// busy-hour does; the script streams the bytes, arranges what the core
// answers, keeps the options in the page's address and carries a load's
// offered traffic into the calculator the way a user types it.
'use strict';

const TrunkwiseBusyHour = (() => {
  const byId = (id) => document.getElementById(id);
  const section = byId('busyHourSection');
  const fileInput = byId('busyFiles');
  const readButton = byId('busyRead');
  const outcome = byId('busyOutcome');
  const progress = byId('busyProgress');
  // The core's options by the contract's names, the fields that hold them,
  // the names a refusal gives them and the names the address gives them.
  const optionFields = {
    format: { id: 'busyFormat', name: 'Layout' },
    blocking: { id: 'busyBlocking', name: 'Blocking target' },
    retry: { id: 'busyRetry', name: 'Callers who retry' },
    shift: { id: 'busyShift', name: 'Clock shift' },
    from: { id: 'busyFrom', name: 'First day' },
    to: { id: 'busyTo', name: 'Last day' },
    days: { id: 'busyDays', name: 'Days that count' },
    'high-days': { id: 'busyHighDays', name: 'High days' },
    'normal-days': { id: 'busyNormalDays', name: 'Normal days' },
    columns: { id: 'busyColumns', name: 'Columns' },
    'trunk-side': { id: 'busyTrunkSide', name: 'Trunk side' },
    blocked: { id: 'busyBlocked', name: 'Blocked rule' },
    exclude: { id: 'busyExclude', name: 'Leave out' },
  };
  // The trunk filter is one rule, COLUMN=REGEX, in two fields.
  const trunkColumn = byId('busyTrunkColumn');
  const trunkPattern = byId('busyTrunkPattern');
  const skipBad = byId('busySkipBad');
  // The address's names: the section's own, apart from the calculator's.
  const prefix = 'bh-';
  const addressFields = {
    ...Object.fromEntries(Object.entries(optionFields).map(([name, { id }]) => [name, byId(id)])),
    column: trunkColumn,
    pattern: trunkPattern,
  };
  // The numbers a user types with the language's separator, which the
  // address writes with a point.
  const decimalOptions = ['blocking', 'retry'];
  const dayWords = { all: 'every day', 'with-calls': 'the days with calls', weekdays: 'Monday to Friday' };
  const sideWords = {
    channel: 'channel, for calls coming in', dstchannel: 'dstchannel, for calls going out',
  };

  let core = null;
  let contract = null;
  let separator = '.';
  // The texts an empty field stands for, and the choices made at first.
  let defaults = null;
  // The reading under way: {cancelled, begun, finishing, reader, before}.
  let reading = null;
  // The answer on screen, its loads and its heat map.
  let shown = null;
  let heatMap = null;
  // The cell texts of the heat map on screen, kept once a new reading
  // begins, which drops the session that words them.
  let cellTexts = null;
  const downloads = {};

  const feedBytes = 1 << 16;

  function bind(module) {
    const json = (name, args) => {
      const call = module.cwrap(name, 'string', args);
      return (...values) => JSON.parse(call(...values));
    };
    // Texts go in as UTF-8 with their length, so that they arrive whole.
    const withText = (text, call) => {
      const size = module.lengthBytesUTF8(text) + 1;
      const buffer = module._malloc(size);
      module.stringToUTF8(text, buffer, size);
      try {
        return call(buffer, size - 1);
      } finally {
        module._free(buffer);
      }
    };
    const file = json('tw_busy_file', ['number', 'number']);
    const feed = json('tw_busy_feed', ['number', 'number']);
    // One buffer in the core's memory for every slice, grown as a slice
    // needs.
    let buffer = 0;
    let capacity = 0;
    return {
      option: (number, text) => withText(text, (bytes, length) =>
        module._tw_busy_option(number, bytes, length)),
      skipBad: (on) => module._tw_busy_skip_bad(on ? 1 : 0),
      begin: json('tw_busy_begin', []),
      file: (name) => withText(name, file),
      // A slice goes in in pieces of at most feedBytes, which the core's
      // memory holds beside what it keeps of the log.
      feed(bytes) {
        let reply = null;
        for (let at = 0; at < bytes.length; at += feedBytes) {
          const piece = bytes.subarray(at, at + feedBytes);
          if (piece.length > capacity) {
            if (buffer) module._free(buffer);
            capacity = piece.length;
            buffer = module._malloc(capacity);
          }
          // The view is taken afresh: a grown memory has a new one.
          module.HEAPU8.set(piece, buffer);
          reply = feed(buffer, piece.length);
          if (reply.error) break;
        }
        return reply || { ok: true };
      },
      endFile: json('tw_busy_end_file', []),
      finish: json('tw_busy_finish', []),
      download: json('tw_busy_download', ['number', 'number']),
      cell: json('tw_busy_cell', ['number', 'number']),
      reset: module.cwrap('tw_busy_reset', null, []),
    };
  }

  function say(text, refused) {
    outcome.textContent = text;
    outcome.classList.toggle('refused', refused);
  }

  function named(numbers, number) {
    return Object.keys(numbers).find((name) => numbers[name] === number);
  }

  function fillChoices(select, names, words) {
    for (const name of names) {
      const label = words[name] ? words[name] : name;
      select.add(new Option(label, name));
    }
  }

  // The rules a field holds, one a line.
  function rules(text) {
    return text.split('\n').map((rule) => rule.trim()).filter((rule) => rule !== '');
  }

  // The options as typed go to the core; an empty field leaves the core's
  // default. Returns the core's refusal, or null.
  function setOptions() {
    const numbers = contract.busyHourOptions;
    for (const [name, { id }] of Object.entries(optionFields)) {
      const text = byId(id).value;
      if (name === 'exclude') {
        for (const rule of rules(text)) core.option(numbers.exclude, rule);
      } else if (text.trim() !== '') {
        core.option(numbers[name], text);
      }
    }
    if (trunkColumn.value.trim() !== '' || trunkPattern.value !== '') {
      core.option(numbers.match, trunkColumn.value.trim() + '=' + trunkPattern.value);
    }
    core.skipBad(skipBad.checked);
    const reply = core.begin();
    return reply.refused === undefined ? null : reply;
  }

  function clearInvalid() {
    for (const field of Object.values(addressFields)) field.removeAttribute('aria-invalid');
  }

  function refuse(option, reason) {
    let field = null;
    let name = null;
    const optionName = named(contract.busyHourOptions, option);
    if (optionName === 'match') {
      field = trunkColumn.value.trim() === '' ? trunkColumn : trunkPattern;
      name = field === trunkColumn ? 'Trunk column' : 'Trunk pattern';
    } else if (optionFields[optionName]) {
      field = byId(optionFields[optionName].id);
      name = optionFields[optionName].name;
    }
    clearAnswer();
    say(name ? name + ': ' + reason : reason, true);
    if (!field) return;
    if (field.closest('details')) field.closest('details').open = true;
    field.setAttribute('aria-invalid', 'true');
    field.focus();
  }

  // A log the core refuses: its file, line and reason in the command line's
  // words, and where the layout is unknown, where to name it.
  function refuseLog(error) {
    clearAnswer();
    say(error.message + (error.layoutUnknown ? '; choose one under Layout' : ''), true);
    if (error.layoutUnknown) byId('busyFormat').focus();
  }

  // The bytes of a file as they arrive, inflated where the file is gzip,
  // with count(bytes) told of each slice of the file's own bytes.
  async function byteStream(file, count) {
    const head = new Uint8Array(await file.slice(0, 2).arrayBuffer());
    const counted = file.stream().pipeThrough(new TransformStream({
      transform(chunk, controller) {
        count(chunk.byteLength);
        controller.enqueue(chunk);
      },
    }));
    if (head[0] === 0x1f && head[1] === 0x8b) {
      return { stream: counted.pipeThrough(new DecompressionStream('gzip')), gzip: true };
    }
    return { stream: counted, gzip: false };
  }

  const pause = () => new Promise((resume) => { setTimeout(resume); });
  // The work between pauses: well under the 50 ms a browser calls long.
  const sliceMs = 30;

  // The heat map on screen keeps its words while a new reading runs, and
  // after one cancelled; read out of the session in slices, before it goes.
  async function keepCellTexts(current) {
    if (!heatMap || cellTexts) return;
    const texts = [];
    let start = performance.now();
    for (let day = 0; day < shown.heat.days.length; ++day) {
      for (let quarter = 0; quarter < 96; ++quarter) texts.push(core.cell(day, quarter).text);
      if (performance.now() - start > sliceMs) {
        await pause();
        if (current.cancelled) return;
        start = performance.now();
      }
    }
    cellTexts = texts;
  }

  function cellText(day, quarter) {
    return cellTexts ? cellTexts[day * 96 + quarter] : core.cell(day, quarter).text;
  }

  // Reads the files in order into a new session and shows its answer, or
  // why there is none. The section stays as it was until the answer comes.
  async function read(files) {
    if (reading || files.length === 0) return;
    // begun: the session of the answer before is gone.
    const current = {
      cancelled: false,
      begun: false,
      reader: null,
      before: { text: outcome.textContent, refused: outcome.classList.contains('refused') },
    };
    reading = current;
    const started = performance.now();
    section.dataset.reading = '';
    readButton.disabled = true;
    fileInput.disabled = true;
    clearInvalid();
    let total = 0;
    for (const file of files) total += file.size;
    progress.max = Math.max(total, 1);
    progress.value = 0;
    byId('busyReading').hidden = false;
    say('Reading ' + [...files].map((file) => file.name).join(', ') + '…', false);
    await keepCellTexts(current);
    await keepDownloads(current);
    if (current.cancelled) return;
    current.begun = true;
    core.reset();
    const refused = setOptions();
    if (refused) {
      end(current);
      refuse(refused.option, refused.refused);
      return;
    }
    let done = 0;
    const count = (bytes) => {
      done += bytes;
      progress.value = done;
    };
    let sliceStart = performance.now();
    for (const file of files) {
      let reply = core.file(file.name);
      if (reply.error) return failed(current, reply.error);
      const { stream, gzip } = await byteStream(file, count);
      if (current.cancelled) return;
      current.reader = stream.getReader();
      for (;;) {
        let chunk;
        try {
          chunk = await current.reader.read();
        } catch (error) {
          if (current.cancelled) return;
          const reason = gzip ? 'damaged gzip data' : String(error.message);
          return failed(current, { message: file.name + ': ' + reason, layoutUnknown: false });
        }
        if (current.cancelled) return;
        if (chunk.done) break;
        reply = core.feed(chunk.value);
        if (reply.error) {
          current.reader.cancel().catch(() => {});
          return failed(current, reply.error);
        }
        if (performance.now() - sliceStart > sliceMs) {
          await pause();
          if (current.cancelled) return;
          sliceStart = performance.now();
        }
      }
      reply = core.endFile();
      if (reply.error) return failed(current, reply.error);
    }
    const reply = core.finish();
    if (reply.error) {
      failed(current, reply.error);
    } else if (reply.refused !== undefined) {
      end(current);
      refuse(reply.option, reply.refused);
      core.reset();
    } else {
      // The answer is coming: nothing left to cancel.
      current.finishing = true;
      byId('busyReading').hidden = true;
      await show(reply.answer, [...files].map((file) => file.name));
      end(current);
      document.documentElement.dataset.busyReadMs = (performance.now() - started).toFixed(0);
    }
  }

  function failed(current, error) {
    end(current);
    refuseLog(error);
    core.reset();
  }

  // The reading is over, one way or another.
  function end(current) {
    if (reading !== current) return;
    reading = null;
    delete section.dataset.reading;
    byId('busyReading').hidden = true;
    readButton.disabled = fileInput.files.length === 0;
    fileInput.disabled = false;
  }

  // Stops the reading at once and leaves the section as it was, the answer
  // before it included.
  function cancel() {
    const current = reading;
    if (!current || current.finishing) return;
    current.cancelled = true;
    if (current.reader) current.reader.cancel().catch(() => {});
    if (current.begun) core.reset();
    end(current);
    say(current.before.text, current.before.refused);
    readButton.focus();
  }

  function clearAnswer() {
    if (heatMap) heatMap.destroy();
    heatMap = null;
    cellTexts = null;
    shown = null;
    byId('busyAnswer').hidden = true;
    byId('busyHeat').replaceChildren();
    byId('busySized').textContent = '';
    for (const address of Object.values(downloads)) URL.revokeObjectURL(address);
    for (const name of Object.keys(downloads)) delete downloads[name];
  }

  function list(element, texts) {
    element.replaceChildren(...texts.map((text) => {
      const item = document.createElement('li');
      item.textContent = text;
      return item;
    }));
    element.hidden = texts.length === 0;
  }

  // The answer, its heat map and its downloads, each in a task of its own.
  async function show(answer, names) {
    await pause();
    clearAnswer();
    shown = answer;
    const report = document.createDocumentFragment();
    for (const [label, text] of answer.report) {
      const term = document.createElement('dt');
      term.textContent = label;
      const detail = document.createElement('dd');
      detail.textContent = text;
      report.append(term, detail);
    }
    byId('busyReport').replaceChildren(report);
    list(byId('busyWarnings'), answer.warnings.map((text) => 'warning: ' + text));
    showLoads(answer);
    list(byId('busyNotes'), answer.notes);
    byId('busyAnswer').hidden = false;
    // The heat map is a script of its own, heat_map.js, which a page may lack.
    if (answer.heat && typeof TrunkwiseHeatMap !== 'undefined') {
      await pause();
      heatMap = TrunkwiseHeatMap.draw(byId('busyHeat'), answer.heat, cellText,
        { name: 'Quarter hours by day', legend: 'Carried traffic in erlangs',
          busiest: 'the busiest hour', timeConsistent: 'the time-consistent hour',
          notCounted: 'a day that does not count' });
    }
    offerDownloads();
    byId('busyDownload').hidden = false;
    say('Read ' + names.join(', ') + '.', false);
  }

  function showLoads(answer) {
    const table = byId('busyLoads');
    const head = document.createElement('tr');
    for (const text of [...answer.table.header, 'in the calculator']) {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = text;
      head.append(cell);
    }
    table.tHead.replaceChildren(head);
    const rows = answer.table.rows.map((cells, index) => {
      const load = answer.loads[index];
      const row = document.createElement('tr');
      const name = document.createElement('th');
      name.scope = 'row';
      name.id = 'busyLoad' + index;
      name.textContent = cells[0];
      row.append(name);
      for (const text of cells.slice(1)) {
        const cell = document.createElement('td');
        cell.textContent = text;
        row.append(cell);
      }
      const sizing = document.createElement('td');
      sizing.className = 'sizing';
      if (load.offeredFill !== null && load.lines !== null) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'secondary';
        button.textContent = 'Size with this traffic';
        button.setAttribute('aria-describedby', name.id);
        button.addEventListener('click', () => sizeWith(load, answer, button));
        sizing.append(button);
      } else if (load.note) {
        sizing.textContent = load.note;
      }
      row.append(sizing);
      return row;
    });
    table.tBodies[0].replaceChildren(...rows);
  }

  // Under a decimal comma a spreadsheet reads the point's CSV wrongly, so
  // those languages get a second download of each, as the tables do. The
  // link's id, which CSV and whether with the language's separator.
  const downloadLinks = [
    ['busyQuarterCsv', 0, 0], ['busyDailyCsv', 1, 0],
    ['busyQuarterCsvLocal', 0, 1], ['busyDailyCsvLocal', 1, 1],
  ];

  function offerDownloads() {
    for (const [id, , local] of downloadLinks) {
      const link = byId(id);
      link.hidden = local === 1 && separator !== ',';
      link.href = '#';
    }
  }

  // A long log's quarter hours take the core a good part of a second, so
  // each CSV is made when its link is first pressed; the press then
  // downloads it.
  function makeDownload(id) {
    if (downloads[id]) return;
    const [, which, local] = downloadLinks.find(([linkId]) => linkId === id);
    const { csv, name } = core.download(which, local);
    downloads[id] = URL.createObjectURL(new Blob([csv], { type: 'text/csv' }));
    const link = byId(id);
    link.href = downloads[id];
    link.download = local ? name.replace(/\.csv$/, '-spreadsheet.csv') : name;
  }

  // The downloads on screen not made yet are made before a new reading
  // drops the session they come from, each in a task of its own.
  async function keepDownloads(current) {
    if (!shown) return;
    for (const [id] of downloadLinks) {
      if (byId(id).hidden || downloads[id]) continue;
      await pause();
      if (current.cancelled) return;
      makeDownload(id);
    }
  }

  // The load's offered traffic, rounded up to six decimals, the target and
  // the retry share go into the calculator as a user types them, with Lines
  // as the unknown, and the calculator answers.
  function sizeWith(load, answer, button) {
    const typeInto = (id, text) => {
      const field = byId(id);
      field.value = text;
      field.dispatchEvent(new Event('input', { bubbles: true }));
    };
    const lines = byId('radioLines');
    if (!lines.checked) {
      lines.checked = true;
      lines.dispatchEvent(new Event('change', { bubbles: true }));
    }
    typeInto('txtErlang', load.offeredFill);
    typeInto('txtBlocking', answer.target);
    typeInto('txtRetry', answer.retry);
    byId('btnCalc').click();
    button.focus();
    const sized = byId('busySized');
    const refusal = byId('calcAlert').textContent;
    const planned = byId('txtLines').value;
    let text = load.name + ': the calculator now holds its offered traffic, ' + load.offeredFill +
      ' erlangs, ';
    if (refusal !== '') {
      text += 'and refuses it: ' + refusal;
    } else if (planned === String(load.lines)) {
      text += 'and answers ' + planned + (planned === '1' ? ' line' : ' lines') +
        ', as the table does.';
    } else {
      text += 'and answers ' + planned + (planned === '1' ? ' line' : ' lines') + '; the table\'s ' +
        load.lines + (load.lines === 1 ? ' line is' : ' lines are') +
        ' for the exact offered traffic, which ' + load.offeredFill + ' rounds up.';
    }
    const link = document.createElement('a');
    link.href = '#Form1';
    link.textContent = 'Go to the calculator';
    sized.replaceChildren(text + ' ', link);
  }

  // The options in the page's address, each default left out; the
  // calculator's names stay as they are.
  function writeAddress() {
    const query = new URLSearchParams(location.search);
    for (const name of [...query.keys()]) {
      if (name.startsWith(prefix)) query.delete(name);
    }
    for (const [name, field] of Object.entries(addressFields)) {
      if (field.tagName === 'SELECT') {
        if (field.value !== defaults[name]) query.set(prefix + name, field.value);
      } else if (name === 'exclude') {
        for (const rule of rules(field.value)) query.append(prefix + name, rule);
      } else if (field.value !== '') {
        const text = decimalOptions.includes(name) ? field.value.replace(separator, '.') : field.value;
        query.set(prefix + name, text);
      }
    }
    if (skipBad.checked) query.set(prefix + 'skip-bad', '1');
    const search = query.toString();
    history.replaceState(null, '', (search ? '?' + search : location.pathname) + location.hash);
  }

  // An address with the section's options fills its fields.
  function openAddress() {
    const query = new URLSearchParams(location.search);
    for (const [name, field] of Object.entries(addressFields)) {
      if (!query.has(prefix + name)) continue;
      if (name === 'exclude') {
        field.value = query.getAll(prefix + name).join('\n');
      } else if (field.tagName === 'SELECT') {
        if ([...field.options].some((option) => option.value === query.get(prefix + name))) {
          field.value = query.get(prefix + name);
        }
      } else {
        const text = query.get(prefix + name);
        field.value = decimalOptions.includes(name) ? text.replace('.', separator) : text;
      }
    }
    skipBad.checked = query.get(prefix + 'skip-bad') === '1';
    if (['high-days', 'normal-days', 'columns', 'trunk-side', 'blocked', 'exclude', 'skip-bad']
      .some((name) => query.has(prefix + name))) {
      byId('busyMore').open = true;
    }
  }

  function connect() {
    fileInput.addEventListener('change', () => {
      readButton.disabled = fileInput.files.length === 0;
      read(fileInput.files);
    });
    readButton.addEventListener('click', () => read(fileInput.files));
    byId('busyCancel').addEventListener('click', cancel);
    for (const [id] of downloadLinks) byId(id).addEventListener('click', () => makeDownload(id));
    const fields = [...Object.values(addressFields), skipBad];
    for (const field of fields) {
      field.addEventListener('input', writeAddress);
      field.addEventListener('change', writeAddress);
    }
    // Enter in a field reads the logs again with its options.
    section.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || event.isComposing || event.target.tagName !== 'INPUT') return;
      if (event.target.type === 'file' || event.target.type === 'checkbox') return;
      event.preventDefault();
      if (!readButton.disabled) readButton.click();
    });
    // Files dropped anywhere on the section are chosen and read.
    section.addEventListener('dragover', (event) => {
      if (!event.dataTransfer.types.includes('Files')) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
      section.classList.add('dropping');
    });
    section.addEventListener('dragleave', (event) => {
      if (!section.contains(event.relatedTarget)) section.classList.remove('dropping');
    });
    section.addEventListener('drop', (event) => {
      section.classList.remove('dropping');
      if (event.dataTransfer.files.length === 0) return;
      event.preventDefault();
      if (reading) return;
      fileInput.files = event.dataTransfer.files;
      readButton.disabled = false;
      read(fileInput.files);
    });
  }

  // From page.js, once the core runs: the core's module, its contract and
  // the language's separator. Returns the section's part of the page's
  // rendering: a stopped program reads nothing, and a section the mode
  // hides reads no further.
  function start(module, given) {
    core = bind(module);
    contract = given.contract;
    separator = given.separator;
    fillChoices(byId('busyFormat'), contract.logFormats, {});
    fillChoices(byId('busyDays'), contract.countedDays, dayWords);
    fillChoices(byId('busyTrunkSide'), contract.trunkSides, sideWords);
    // Text by text, so that the defaults the core gives, written with the
    // separator already, stay.
    for (const hint of section.querySelectorAll('.unit')) {
      for (const text of hint.childNodes) {
        if (text.nodeType !== Node.TEXT_NODE) continue;
        text.textContent = text.textContent.replace(/(\d)\.(\d)/g, '$1' + separator + '$2');
      }
    }
    defaults = contract.busyHourDefaults;
    for (const span of section.querySelectorAll('[data-busy-default]')) {
      span.textContent = defaults[span.dataset.busyDefault];
    }
    for (const name of ['format', 'days', 'trunk-side']) byId(optionFields[name].id).value = defaults[name];
    openAddress();
    connect();
    return {
      render: ({ stopped }) => {
        if (section.hidden) cancel();
        readButton.disabled = stopped || reading !== null || fileInput.files.length === 0;
        fileInput.disabled = stopped || reading !== null;
      },
    };
  }

  return { start };
})();
