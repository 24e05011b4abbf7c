// The page's side of the calculator and of the planner around it. The
// calculator answers in one of two modes, kept in the page's address: by
// the planner's rule (the default), where a refusal and the answer's
// sentence appear beside the form and the address holds the request; or, with
// "Answer as the desktop window does", as the window, with the boxes a
// request asks for. The core holds each mode's form; the script shows it.
// Around it the script shows the figures and the chart of each answer, the
// traffic from calls, the bandwidth of the lines and the tables, each section
// showing itself for the form; the message boxes and the chart are scripts
// of their own (message_box.js, chart.js). Every rule (which field is
// unknown, reading, checking, solving, writing, the traffic from calls and
// where it goes, the check figures, the bandwidth and its options, the table
// cells, whether callers retry, what a request lacks) runs in the core; the
// script only arranges what the core returns.
'use strict';

(function () {
  const fieldIds = { erlang: 'txtErlang', blocking: 'txtBlocking', lines: 'txtLines' };
  const radioIds = { erlang: 'radioErlang', blocking: 'radioBlocking', lines: 'radioLines' };
  // The fields as the page orders them, for the keyboard.
  const pageFields = Object.values(fieldIds).map((id) => document.getElementById(id));
  // The fields, radio buttons and labels by the core's numbers of their
  // quantities, which the contract gives.
  const fields = [];
  const radios = [];
  const labels = [];
  const btnCalc = document.getElementById('btnCalc');
  const btnHelp = document.getElementById('btnHelp');
  const help = document.getElementById('Form2');
  const status = document.getElementById('status');
  const calculator = document.getElementById('Form1');
  const byId = (id) => document.getElementById(id);
  const { RESULT_OK, RESULT_CANCEL } = TrunkwiseBox;

  let core = null;
  // The core's numbers for its enums, by name, and the page's table limits.
  let contract = null;
  // The form as last shown.
  let form = null;
  let separator = '.';
  let windowMode = new URLSearchParams(location.search).get('mode') === 'window';
  const windowModeBox = byId('windowMode');
  const alertLine = byId('calcAlert');
  // The planner's fields by the names of its request's fields, which the
  // address uses too.
  const queryNames = { erlang: 'traffic', blocking: 'blocking', lines: 'lines' };
  const plannerFields = {
    traffic: { id: 'txtErlang', name: 'BHT (Erl.)' },
    blocking: { id: 'txtBlocking', name: 'Blocking' },
    lines: { id: 'txtLines', name: 'Lines' },
    retry: { id: 'txtRetry', name: 'Blocked callers who retry' },
  };
  // The planner's alone: the window knows no retries.
  const retryField = byId('txtRetry');
  // The "Unknown" radio buttons' names in the planner's mode, where they do
  // not sit beside their fields.
  const radioNames = { erlang: 'BHT unknown', blocking: 'Blocking unknown', lines: 'Lines unknown' };
  // Each mode's range hints; the window's stand in the page as it loads.
  const hints = { window: {}, planner: {} };

  // The separator the browser's language writes numbers with, as the desktop
  // program reads its locale's: once, at start.
  function decimalSeparator() {
    try {
      const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
      const decimal = parts.find((part) => part.type === 'decimal');
      return decimal ? decimal.value : '.';
    } catch (error) {
      return '.';
    }
  }

  function bindCore(module) {
    const json = (call) => (...args) => JSON.parse(call(...args));
    return {
      start: module.cwrap('tw_start', null, ['string', 'number']),
      contract: json(module.cwrap('tw_contract', 'string', [])),
      state: json(module.cwrap('tw_state', 'string', [])),
      press: module.cwrap('tw_press', null, ['number']),
      calculate: json(module.cwrap('tw_calculate', 'string', [])),
      stop: module.cwrap('tw_stop', null, []),
      mode: json(module.cwrap('tw_mode', 'string', ['number'])),
      plan: json(module.cwrap('tw_plan', 'string', [])),
      open: module.cwrap('tw_open', null, ['number', 'string', 'string', 'string', 'string']),
      warmUp: module.cwrap('tw_warm_up', null, []),
      useAsBht: json(module.cwrap('tw_use_as_bht', 'string', ['string', 'string'])),
      tableDefaults: json(module.cwrap('tw_table_defaults', 'string', [])),
      table: json(module.cwrap('tw_table', 'string',
        ['number', 'string', 'string', 'string', 'string', 'string'])),
      tableCsv: json(module.cwrap('tw_table_csv', 'string', [])),
      tableCsvLocal: json(module.cwrap('tw_table_csv_local', 'string', [])),
      bandwidthChoices: json(module.cwrap('tw_bandwidth_choices', 'string', [])),
      bandwidth: json(module.cwrap('tw_bandwidth', 'string',
        ['string', 'string', 'string', 'string', 'number'])),
      // With its length, so that the text arrives whole. True when it
      // changed a text of the planner's, which takes any answer away.
      type(field, value) {
        return withText(value, (buffer, length) => module._tw_type(field, buffer, length));
      },
      typeRetry(value) {
        return withText(value, (buffer, length) => module._tw_type_retry(buffer, length));
      },
    };

    function withText(value, call) {
      const size = module.lengthBytesUTF8(value) + 1;
      const buffer = module._malloc(size);
      module.stringToUTF8(value, buffer, size);
      const result = call(buffer, size - 1);
      module._free(buffer);
      return result === 1;
    }
  }

  function placeControls() {
    for (const [name, number] of Object.entries(contract.quantity)) {
      fields[number] = byId(fieldIds[name]);
      radios[number] = byId(radioIds[name]);
      labels[number] = radios[number].parentElement;
    }
  }

  // The text of the field of the quantity named.
  function fieldText(name) {
    return fields[contract.quantity[name]].value;
  }

  // The sections beside the calculator, each of which shows itself for the
  // form: {render(state)}.
  const sections = [];

  // The form the core holds for the mode, and the sections for it.
  function render(state = core.state()) {
    form = state;
    const stopped = state.stopped;
    state.fields.forEach(({ text, enabled }, index) => {
      const field = fields[index];
      if (field.value !== text) field.value = text;
      field.disabled = stopped || !enabled;
    });
    if (!windowMode && retryField.value !== state.retry) retryField.value = state.retry;
    radios.forEach((radio, index) => {
      radio.checked = index === state.checked;
      radio.disabled = stopped;
    });
    btnCalc.disabled = stopped;
    btnHelp.disabled = stopped;
    for (const section of sections) section.render(state);
    if (stopped) {
      if (help.open) help.close();
      status.textContent = 'Trunkwise has stopped. Reload the page to start it again.';
    }
  }

  function pressRadio(index) {
    if (TrunkwiseBox.isOpen() || form.checked === index) return;
    core.press(index);
    clearAnswer();
    render();
    radios[index].focus();
  }

  function request() {
    if (windowMode) windowRequest();
    else plannerRequest();
  }

  function windowRequest() {
    if (TrunkwiseBox.isOpen() || form.stopped) return;
    const reply = core.calculate();
    status.textContent = '';
    render(reply.form);
    if (reply.check) {
      showCheck(reply.check);
    } else {
      hideCheck();
    }
    const { outcome, text } = reply;
    if (outcome === contract.outcome.message) {
      TrunkwiseBox.show({
        caption: 'Information', kind: 'information', text,
        buttons: [{ label: 'OK', result: RESULT_OK }], escapeResult: RESULT_OK,
      });
    } else if (outcome === contract.outcome.report) {
      TrunkwiseBox.show({
        caption: 'Trunkwise', kind: 'error', text,
        buttons: [{ label: 'OK', result: RESULT_OK }, { label: 'Cancel', result: RESULT_CANCEL }],
        escapeResult: RESULT_CANCEL,
      }).then((result) => {
        if (result === RESULT_OK) return;
        core.stop();
        render();
      });
    }
  }

  // A number with a point as the browser's language writes it.
  function localNumber(text) {
    return text.replace('.', separator);
  }

  function count(number, one, many) {
    return number + ' ' + (number === '1' ? one : many);
  }

  // The answer as a sentence, from the values the core read and the texts
  // it answered with, the blocking it gives as a percentage too. With
  // callers who retry the traffic is the fresh traffic and the blocking the
  // blocking per attempt, and the sentence says so.
  function sentence(unknown, answer) {
    const traffic = localNumber(answer.values.traffic);
    const target = localNumber(answer.values.blocking);
    const lines = answer.values.lines;
    const retries = answer.check.perAttempt;
    const erlangs = count(traffic, 'erlang', 'erlangs') +
      (retries ? ' with a retry share of ' + localNumber(answer.values.retry) : '');
    const blocking = retries ? 'a blocking per attempt' : 'a blocking';
    const blocks = (value) => value + ', or ' + answer.percent + ' %' + (retries ? ', per attempt' : '');
    if (unknown === contract.quantity.lines) {
      return erlangs + (traffic === '1' ? ' needs ' : ' need ') + count(lines, 'line', 'lines') +
        ' for ' + blocking + ' of at most ' + target + '; on ' + count(lines, 'line', 'lines') +
        (traffic === '1' ? ' it blocks ' : ' they block ') + blocks(answer.blockingOnLines) + '.';
    }
    if (unknown === contract.quantity.blocking) {
      return erlangs + ' on ' + count(lines, 'line', 'lines') +
        (traffic === '1' ? ' blocks ' : ' block ') + blocks(answer.text) + '.';
    }
    return count(lines, 'line', 'lines') + (lines === '1' ? ' carries' : ' carry') +
      ' at most ' + erlangs + ' within ' + blocking + ' of ' + target +
      (answer.defaultStep ? '' : ', in steps of ' + localNumber(answer.step) + ' erlangs') + '.';
  }

  // The request in the address, with fixed names and point decimals, so
  // that the link reopens the answer in any language.
  function requestQuery(unknown, values) {
    const query = new URLSearchParams();
    const unknownName = named(contract.quantity, unknown);
    query.set('unknown', queryNames[unknownName]);
    for (const name of Object.keys(contract.quantity)) {
      if (name !== unknownName) query.set(queryNames[name], values[queryNames[name]]);
    }
    if (values.retry !== '0') query.set('retry', values.retry);
    for (const [name, value] of Object.entries(bandwidthChoices())) {
      if (value !== bandwidthDefaults[name]) query.set(name, value);
    }
    query.set('mode', 'planner');
    return query;
  }

  // The busy hour's options, which the section keeps in the address under
  // names of their own, stay.
  function setAddress(query) {
    for (const [name, value] of new URLSearchParams(location.search)) {
      if (name.startsWith('bh-')) query.append(name, value);
    }
    history.replaceState(null, '', '?' + query.toString() + location.hash);
  }

  function modeAddress() {
    setAddress(new URLSearchParams({ mode: windowMode ? 'window' : 'planner' }));
  }

  // Typing, a new unknown or a refusal leaves no answer that might pass for
  // the new request's; the core has emptied the unknown's field.
  function clearAnswer() {
    if (windowMode) return;
    answeredValues = null;
    byId('calcAnswer').textContent = '';
    byId('calcAnswerRow').hidden = true;
    byId('linkCopied').textContent = '';
    byId('linkText').hidden = true;
    hideCheck();
    if (new URLSearchParams(location.search).has('unknown')) modeAddress();
  }

  function clearInvalid() {
    for (const each of [...fields, retryField]) each.removeAttribute('aria-invalid');
  }

  // field: the planner's field refused, by the core's number, or null.
  function refuse(field, reason) {
    clearInvalid();
    if (field === null) {
      say(alertLine, reason, true);
      return;
    }
    const { id, name } = plannerFields[named(contract.plannerField, field)];
    say(alertLine, name + ': ' + reason, true);
    byId(id).setAttribute('aria-invalid', 'true');
    byId(id).focus();
  }

  function plannerRequest() {
    const reply = core.plan();
    clearInvalid();
    if (reply.refused !== undefined) {
      clearAnswer();
      render();
      refuse(reply.field, reply.refused);
      return;
    }
    say(alertLine, '', false);
    render();
    byId('calcAnswer').textContent = sentence(form.checked, reply);
    byId('calcAnswerRow').hidden = false;
    byId('linkCopied').textContent = '';
    byId('linkText').hidden = true;
    answeredValues = reply.values;
    setAddress(requestQuery(form.checked, reply.values));
    const texts = {
      erlang: localNumber(reply.values.traffic),
      blocking: localNumber(reply.values.blocking),
      lines: reply.values.lines,
      retry: reply.values.retry === '0' ? '' : localNumber(reply.values.retry),
    };
    if (form.checked === contract.quantity.blocking) texts.blocking = reply.text;
    showCheck(reply.check, texts);
  }

  // The clipboard wants a user's press and a focused page; where it refuses,
  // the link stands selected in a field for the user to copy.
  function copyLink() {
    const copied = byId('linkCopied');
    const showLink = () => {
      const text = byId('linkText');
      text.value = location.href;
      text.hidden = false;
      text.focus();
      text.select();
      copied.textContent = 'The link is selected: copy it with Ctrl+C.';
    };
    if (!navigator.clipboard) {
      showLink();
      return;
    }
    navigator.clipboard.writeText(location.href)
      .then(() => { copied.textContent = 'Link copied.'; }, showLink);
  }

  // Each mode's hints, controls and help. The window's mode keeps the
  // window's order of focus, Tab going round the calculator, its help window
  // in the middle of the page and its names; the planner's goes in reading
  // order, the "Unknown" buttons first, named by their quantities, with its
  // own help below the form.
  function showMode() {
    windowModeBox.checked = windowMode;
    document.body.classList.toggle('planner', !windowMode);
    const names = hints[windowMode ? 'window' : 'planner'];
    for (const [id, text] of Object.entries(names)) byId(id).textContent = text;
    for (const [name, number] of Object.entries(contract.quantity)) {
      if (windowMode) radios[number].removeAttribute('aria-label');
      else radios[number].setAttribute('aria-label', radioNames[name]);
    }
    byId('Memo1').hidden = !windowMode;
    byId('plannerHelp').hidden = windowMode;
    byId('Form2Caption').textContent = windowMode ? 'Trunkwise Help' : 'Trunkwise Planner Help';
    say(alertLine, '', false);
    status.textContent = '';
    clearInvalid();
    byId('GroupBox4').hidden = windowMode;
    byId('busyHourSection').hidden = windowMode;
    byId('busyHourNav').hidden = windowMode;
    byId('calcAnswerRow').hidden = true;
    byId('calcAnswer').textContent = '';
    const radioGroup = calculator.querySelector('.radios');
    if (windowMode) {
      btnHelp.after(radioGroup);
      document.body.insertBefore(help, document.querySelector('script'));
    } else {
      byId('GroupBox1').before(radioGroup);
      byId('status').after(help);
    }
    hideCheck();
  }

  // The other mode takes over what is typed; the status line names each
  // field whose text the window does not take, and a retry share it leaves
  // aside.
  function switchMode() {
    windowMode = windowModeBox.checked;
    const dropped = core.mode(windowMode ? 1 : 0);
    if (help.open) help.close();
    showMode();
    render();
    const notes = dropped.map(([field, text]) => {
      const name = plannerFields[queryNames[named(contract.quantity, field)]].name;
      if (field === form.checked) {
        return name + ' is empty: the window starts with ' + name + ' as the unknown.';
      }
      const shown = form.fields[field].text;
      return name + (shown === '' ? ' is empty' : ' shows ' + shown) +
        ': the window does not take "' + text + '".';
    });
    if (windowMode && form.retry !== '') {
      notes.push('Blocked callers who retry keeps "' + form.retry +
        '" for the planner: the window knows no retries.');
    }
    status.textContent = notes.join(' ');
    modeAddress();
  }

  // An address with a request opens with its answer, the values written
  // with the browser's separator, and the bandwidth's choices it gives.
  function openRequest() {
    const query = new URLSearchParams(location.search);
    if (windowMode || !query.has('unknown')) return;
    const unknownName = Object.keys(queryNames).find((name) => queryNames[name] === query.get('unknown'));
    if (unknownName === undefined) return;
    const local = (name) => (query.get(name) || '').replace('.', separator);
    core.open(contract.quantity[unknownName], ...['erlang', 'blocking', 'lines'].map((name) =>
      (name === unknownName ? '' : local(queryNames[name]))), local('retry'));
    for (const name of ['codec', 'ptime', 'link']) {
      const select = bandwidthInputs[name];
      if ([...select.options].some((option) => option.value === query.get(name))) {
        select.value = query.get(name);
      }
    }
    bandwidthInputs.srtp.checked = query.get('srtp') === '1';
    showLinkCounts();
    render();
    plannerRequest();
  }

  function showHelp() {
    if (help.open) return;
    helpOpener = document.activeElement;
    help.show();
    byId(windowMode ? 'Memo1' : 'plannerHelp').focus();
  }

  // Escape closes the planner's help and returns to where it was opened;
  // the window's help ignores it, as the window's does.
  let helpOpener = null;
  function helpKey(event) {
    if (windowMode || event.key !== 'Escape') return;
    event.preventDefault();
    help.close();
    if (helpOpener && helpOpener.isConnected && !helpOpener.disabled) helpOpener.focus();
    else btnHelp.focus();
  }

  // Tab goes round the calculator's controls, from the last back to the
  // first, as in the window. Shift+Tab from the first leaves the calculator,
  // so the rest of the page stays in reach from the keyboard.
  function wrapFocus(event) {
    if (!windowMode) return;
    const order = [...pageFields, btnCalc, btnHelp, radios[form.checked]]
      .filter((control) => !control.disabled);
    if (order.length === 0) return;
    if (!event.shiftKey && document.activeElement === order[order.length - 1]) {
      event.preventDefault();
      order[0].focus();
    }
  }

  // Enter in a section's fields presses its button.
  function enterPresses(section, button) {
    section.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || event.isComposing || event.target.tagName !== 'INPUT') return;
      if (event.target.type === 'radio') return;
      event.preventDefault();
      if (!button.disabled) button.click();
    });
  }

  function say(paragraph, text, refused) {
    paragraph.textContent = text;
    paragraph.classList.toggle('refused', refused);
  }

  const callInputs = {
    calls: { field: byId('callsCount'), name: 'Calls in the busy hour' },
    holding: { field: byId('holdingTime'), name: 'Average holding time' },
  };
  // A stopped program takes no more requests, from any section.
  sections.push({ render: ({ stopped }) => { byId('btnUseBht').disabled = stopped; } });

  // What the contract names by the number the core gave.
  function named(numbers, number) {
    return Object.keys(numbers).find((name) => numbers[name] === number);
  }

  // The core writes the traffic into the BHT field of the mode's form, as
  // if the user had typed it, so the request reads and checks it as any
  // other.
  function useAsBht() {
    const outcome = byId('callsOutcome');
    const reply = core.useAsBht(callInputs.calls.field.value, callInputs.holding.field.value);
    if (reply.refused !== undefined) {
      const input = callInputs[named(contract.callInput, reply.input)];
      say(outcome, input.name + ': ' + reply.refused, true);
      input.field.focus();
      return;
    }
    if (!reply.written) {
      say(outcome, 'BHT (Erl.) is the unknown: mark Blocking or Lines as the unknown first, ' +
        'then use the traffic of ' + reply.traffic + ' erlangs.', true);
      return;
    }
    clearAnswer();
    render();
    say(outcome, 'Wrote ' + reply.traffic + ' into BHT (Erl.)' +
      (reply.rounded ? ', rounded to 6 decimals' : '') + '.', false);
  }

  function hideCheck() {
    followAnswer('');
    byId('checkFigures').replaceChildren();
    byId('checkFor').textContent =
      'After each answer: the blocking nearby, the carried and the lost traffic and how busy a line is on average.';
    TrunkwiseChart.clear('After each answer: the blocking against the number of lines for its traffic.');
  }

  // A term and its value for each pair of name and value.
  function figureList(pairs) {
    const list = document.createDocumentFragment();
    for (const [name, value] of pairs) {
      const term = document.createElement('dt');
      term.textContent = name;
      const detail = document.createElement('dd');
      detail.textContent = value;
      list.append(term, detail);
    }
    return list;
  }

  // texts: the traffic, blocking, lines and retry share (empty for none) to
  // name, as the user reads them.
  function showCheck(check, texts = {
    erlang: fieldText('erlang'), blocking: fieldText('blocking'), lines: fieldText('lines'), retry: '',
  }) {
    const start = performance.now();
    bandwidthFollows = true;
    followAnswer(String(check.lines));
    const answeredBlocking = form.checked === contract.quantity.blocking;
    byId('checkFor').textContent = 'For ' + trafficWords(texts) + ', a blocking ' +
      (answeredBlocking ? 'of ' : 'target of ') + texts.blocking +
      (check.perAttempt ? ' per attempt' : '') + ' and ' + texts.lines +
      (texts.lines === '1' ? ' line:' : ' lines:');
    byId('checkFigures').replaceChildren(figureList(check.figures));
    TrunkwiseChart.draw({
      traffic: check.traffic, lineCount: check.lines, blocking: check.blocking, target: check.target,
      points: check.curve, answerText: check.answerText, blockingText: texts.blocking,
      trafficText: trafficWords(texts), answeredBlocking, perAttempt: check.perAttempt,
      mostUnsettled: check.mostUnsettled, localNumber,
    });
    document.documentElement.dataset.chartMs = (performance.now() - start).toFixed(2);
  }

  // "9 erlangs", or "100 erlangs with a retry share of 0.5".
  function trafficWords(texts) {
    return texts.erlang + ' erlangs' + (texts.retry ? ' with a retry share of ' + texts.retry : '');
  }

  const bandwidthInputs = {
    lines: byId('bandwidthLines'),
    codec: byId('bandwidthCodec'),
    ptime: byId('bandwidthPtime'),
    link: byId('bandwidthLink'),
    srtp: byId('bandwidthSrtp'),
  };
  // The options' names by the contract's names for them.
  const bandwidthOptionNames = {
    lines: 'Trunk lines', codec: 'Codec', ptime: 'Packet time', link: 'Link overhead',
  };
  const linkCounts = {};
  sections.push({
    render: ({ stopped }) => {
      Object.values(bandwidthInputs).forEach((input) => { input.disabled = stopped; });
    },
  });
  // The choices by the names the address gives them, and their defaults,
  // which it leaves out.
  let bandwidthDefaults = null;
  function bandwidthChoices() {
    const choices = {
      codec: bandwidthInputs.codec.value,
      ptime: bandwidthInputs.ptime.value,
      link: bandwidthInputs.link.value,
    };
    if (bandwidthInputs.srtp.checked) choices.srtp = '1';
    return choices;
  }
  // The values of the planner's answer on screen, for its address.
  let answeredValues = null;
  // Whether the bandwidth's lines are the answer's, not a count typed since.
  let bandwidthFollows = true;

  // The choices are the core's, each default chosen at first.
  function fillBandwidthChoices() {
    const choices = core.bandwidthChoices();
    const { codec, ptime, link } = choices;
    bandwidthDefaults = { codec, ptime, link };
    const add = (select, value, label, chosen) => {
      select.add(new Option(label, value, chosen, chosen));
    };
    for (const { name, kbit, others } of choices.codecs) {
      const also = others.length > 0 ? ' (' + others.join(', ') + ')' : '';
      add(bandwidthInputs.codec, name, name + also + ', ' + kbit + ' kbit/s', name === codec);
    }
    for (const milliseconds of choices.ptimes) {
      add(bandwidthInputs.ptime, milliseconds, milliseconds + ' ms', milliseconds === ptime);
    }
    for (const { name, bytes, counts } of choices.links) {
      add(bandwidthInputs.link, name, name + ', ' + bytes + ' bytes', name === link);
      linkCounts[name] = counts;
    }
    showLinkCounts();
  }

  function showLinkCounts() {
    byId('bandwidthLinkHint').textContent = linkCounts[bandwidthInputs.link.value] +
      '; published tables disagree on what a link adds';
  }

  // The kbit/s for the lines and for a call go in the status line, which
  // screen readers read out; the figures behind them below it.
  function showBandwidth() {
    const outcome = byId('bandwidthOutcome');
    const figures = byId('bandwidthFigures');
    const lines = bandwidthInputs.lines.value.trim();
    figures.hidden = true;
    if (lines === '') {
      say(outcome, '', false);
      return;
    }
    const reply = core.bandwidth(bandwidthInputs.lines.value, bandwidthInputs.codec.value,
      bandwidthInputs.ptime.value, bandwidthInputs.link.value,
      bandwidthInputs.srtp.checked ? 1 : 0);
    if (reply.refused !== undefined) {
      say(outcome, bandwidthOptionNames[named(contract.bandwidthOption, reply.option)] + ': ' +
        reply.refused, true);
      return;
    }
    const { total, perCall, totalMbit } = reply;
    say(outcome, lines + (lines === '1' ? ' line: ' : ' lines: ') + total + ' kbit/s' +
      (totalMbit ? ' (' + totalMbit + ' Mbit/s)' : '') + ' in each direction, ' + perCall +
      ' kbit/s a call.', false);
    figures.replaceChildren(figureList(reply.figures));
    figures.hidden = false;
  }

  // The lines of the answer on screen, the answer's own or those typed for
  // it, are the count the bandwidth is for, and go with the answer; a count
  // the user types stays until the next answer.
  function followAnswer(lines) {
    if (!bandwidthFollows || bandwidthInputs.lines.value === lines) return;
    bandwidthInputs.lines.value = lines;
    showBandwidth();
  }

  // A choice made while an answer is on screen goes into its address.
  function chooseBandwidth() {
    showBandwidth();
    if (!windowMode && answeredValues) setAddress(requestQuery(form.checked, answeredValues));
  }

  // Each table option's field and its label.
  const tableOptionFields = {
    lines: { id: 'tableLines', name: 'Table lines' },
    linesFor: { id: 'tableTraffic', name: 'Table traffic values' },
    blocking: { id: 'tableTargets', name: 'Table targets' },
    step: { id: 'tableStep', name: 'Table step' },
    retry: { id: 'tableRetry', name: 'Table retry' },
  };
  sections.push({ render: ({ stopped }) => { byId('btnMakeTable').disabled = stopped; } });
  let csvAddress = null;
  // A spreadsheet set to a decimal comma reads the point's CSV wrongly, so
  // those languages get a second download, as trunkwise-cli table
  // --csv-locale writes it.
  let csvLocalAddress = null;

  // No table beside a refusal, where it would pass for the one refused: the
  // one shown before goes, with its download.
  function clearTable() {
    byId('tableScroll').hidden = true;
    byId('tableDownload').hidden = true;
    byId('table').tHead.replaceChildren();
    byId('table').tBodies[0].replaceChildren();
    if (csvAddress) URL.revokeObjectURL(csvAddress);
    if (csvLocalAddress) URL.revokeObjectURL(csvLocalAddress);
    csvAddress = null;
    csvLocalAddress = null;
    byId('tableCsv').href = '#';
    byId('tableCsvLocal').href = '#';
  }

  // The hint states the limits the core applies for the page, and the
  // planner's help its ranges; the help's own numbers are written as the
  // browser's language writes them.
  function fillPageLimits() {
    for (const span of document.querySelectorAll('[data-page-limit]')) {
      span.textContent = localNumber(String(contract.pageLimits[span.dataset.pageLimit]));
    }
    const helpText = document.createTreeWalker(byId('plannerHelp'), NodeFilter.SHOW_TEXT);
    while (helpText.nextNode()) {
      helpText.currentNode.nodeValue =
        helpText.currentNode.nodeValue.replace(/(\d)\.(\d)/g, '$1' + separator + '$2');
    }
    for (const span of document.querySelectorAll('[data-planner-range]')) {
      span.textContent = contract.plannerRanges[span.dataset.plannerRange];
    }
  }

  function showTableKind() {
    const reverse = byId('tableByTraffic').checked;
    byId('tableLinesRow').hidden = reverse;
    byId('tableStepRow').hidden = reverse;
    byId('tableTrafficRow').hidden = !reverse;
  }

  // The hints say how the core splits a list under the browser's separator.
  function fillTableDefaults() {
    const { lines, targets, step, listSeparators } = core.tableDefaults();
    byId('tableLines').value = lines;
    byId('tableTargets').value = targets.replaceAll('.', separator);
    byId('tableStep').value = step.replace('.', separator);
    for (const span of document.querySelectorAll('[data-list-separators]')) {
      span.textContent = listSeparators;
    }
  }

  function escapeHtml(text) {
    return text.replace(/[&<>]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;' })[c]);
  }

  // The cells come with a point, as the CSV has them; the page shows them
  // with the browser language's separator.
  function makeTable() {
    const start = performance.now();
    const reverse = byId('tableByTraffic').checked;
    const outcome = byId('tableOutcome');
    const reply = core.table(reverse ? 1 : 0, byId('tableLines').value, byId('tableTraffic').value,
      byId('tableTargets').value, byId('tableStep').value, byId('tableRetry').value);
    if (reply.refused !== undefined) {
      clearTable();
      const refused = tableOptionFields[named(contract.tableOption, reply.option)];
      say(outcome, refused.name + ': ' + reply.refused, true);
      byId(refused.id).focus();
      return;
    }
    const local = (text) => escapeHtml(separator === '.' ? text : text.replaceAll('.', separator));
    const { header, rows, retries } = reply;
    byId('table').tHead.innerHTML = '<tr>' + header.map((text) =>
      '<th scope="col">' + local(text) + '</th>').join('') + '</tr>';
    byId('table').tBodies[0].innerHTML = rows.map((cells) =>
      '<tr><th scope="row">' + local(cells[0]) + '</th>' +
        cells.slice(1).map((cell) => '<td>' + local(cell) + '</td>').join('') + '</tr>').join('');
    // The caption says what the retry share, which the header names,
    // changes.
    const fresh = retries ? 'fresh ' : '';
    const target = retries ? 'target for the blocking per attempt' : 'blocking target';
    byId('tableCaption').textContent = (reverse
      ? 'Lines for each ' + fresh + 'traffic value (rows, erlangs) and ' + target + ' (columns)'
      : (retries ? 'Fresh traffic' : 'Traffic') + ' in erlangs for each number of lines (rows) and ' +
        target + ' (columns)') + (retries ? ', with blocked callers retrying' : '');
    if (csvAddress) URL.revokeObjectURL(csvAddress);
    csvAddress = URL.createObjectURL(new Blob([core.tableCsv()], { type: 'text/csv' }));
    byId('tableCsv').href = csvAddress;
    if (csvLocalAddress) URL.revokeObjectURL(csvLocalAddress);
    csvLocalAddress = null;
    byId('tableCsvLocal').hidden = separator !== ',';
    if (separator === ',') {
      csvLocalAddress = URL.createObjectURL(new Blob([core.tableCsvLocal()], { type: 'text/csv' }));
      byId('tableCsvLocal').href = csvLocalAddress;
    }
    byId('tableDownload').hidden = false;
    byId('tableScroll').hidden = false;
    byId('tableScroll').scrollTop = 0;
    say(outcome, rows.length + (rows.length === 1 ? ' row.' : ' rows.'), false);
    document.documentElement.dataset.tableMs = (performance.now() - start).toFixed(1);
  }

  // The hints write their numbers as the fields take them.
  function fillHints() {
    for (const [name, number] of Object.entries(contract.quantity)) {
      const id = fields[number].getAttribute('aria-describedby');
      hints.window[id] = byId(id).textContent;
      hints.planner[id] = contract.plannerHints[name];
    }
    hints.planner[retryField.getAttribute('aria-describedby')] = contract.plannerHints.retry;
    if (separator === '.') return;
    // Text by text, so that the parts the script fills in later stay.
    for (const hint of document.querySelectorAll('.unit')) {
      for (const text of hint.childNodes) {
        if (text.nodeType !== Node.TEXT_NODE) continue;
        text.textContent = text.textContent.replace(/(\d)\.(\d)/g, '$1' + separator + '$2');
      }
    }
    for (const names of Object.values(hints)) {
      for (const id of Object.keys(names)) {
        names[id] = names[id].replace(/(\d)\.(\d)/g, '$1' + separator + '$2');
      }
    }
  }

  function connect() {
    // Whatever changed the text, typing, pasting or the browser's own
    // filling in, the core gets it.
    const passed = (field, answerGone) => {
      if (!answerGone) return;
      field.removeAttribute('aria-invalid');
      clearAnswer();
      render();
    };
    fields.forEach((field, index) => {
      const pass = () => passed(field, core.type(index, field.value));
      field.addEventListener('input', pass);
      field.addEventListener('change', pass);
      // In the planner's mode a text the program wrote, such as an answer
      // left in a field that became an input, is more likely typed over than
      // into: the click or tap that focuses the field selects it whole, as
      // Tab does; the next one places the caret.
      let selectOnClick = false;
      field.addEventListener('pointerdown', () => {
        selectOnClick = !windowMode && document.activeElement !== field && form.fields[index].written;
      });
      field.addEventListener('click', () => {
        if (selectOnClick) field.select();
        selectOnClick = false;
      });
    });
    const passRetry = () => passed(retryField, core.typeRetry(retryField.value));
    retryField.addEventListener('input', passRetry);
    retryField.addEventListener('change', passRetry);
    windowModeBox.addEventListener('change', switchMode);
    byId('btnCopyLink').addEventListener('click', copyLink);
    help.addEventListener('keydown', helpKey);
    // The check moves on the press, as in the window, not on the release.
    labels.forEach((label, index) => {
      label.addEventListener('pointerdown', (event) => {
        if (event.button === 0 && !radios[index].disabled) pressRadio(index);
      });
    });
    radios.forEach((radio, index) => {
      radio.addEventListener('change', () => {
        if (radio.checked) pressRadio(index);
      });
    });
    btnCalc.addEventListener('click', request);
    btnHelp.addEventListener('click', showHelp);
    byId('btnUseBht').addEventListener('click', useAsBht);
    enterPresses(byId('callsSection'), byId('btnUseBht'));
    byId('btnMakeTable').addEventListener('click', makeTable);
    enterPresses(byId('tablesSection'), byId('btnMakeTable'));
    byId('tableByLines').addEventListener('change', showTableKind);
    byId('tableByTraffic').addEventListener('change', showTableKind);
    const typeLines = () => {
      bandwidthFollows = false;
      showBandwidth();
    };
    bandwidthInputs.lines.addEventListener('input', typeLines);
    bandwidthInputs.lines.addEventListener('change', typeLines);
    for (const choice of [bandwidthInputs.codec, bandwidthInputs.ptime, bandwidthInputs.srtp]) {
      choice.addEventListener('change', chooseBandwidth);
    }
    bandwidthInputs.link.addEventListener('change', () => {
      showLinkCounts();
      chooseBandwidth();
    });
    document.getElementById('Form2Close').addEventListener('click', () => {
      help.close();
      if (!windowMode && helpOpener && helpOpener.isConnected) helpOpener.focus();
    });
    // In the window's mode Enter anywhere in the calculator runs one
    // request, and goes no further, so that no button also takes it. In the
    // planner's it does so from the fields and the "Unknown" buttons, and a
    // focused button takes Enter itself. Elsewhere on the page Enter keeps
    // its usual meaning.
    const plannerEnter = [...fields, retryField, ...radios, document.body];
    document.addEventListener('keydown', (event) => {
      if (event.isComposing || event.defaultPrevented) return;
      if (event.key === 'Escape' && help.open && !TrunkwiseBox.isOpen()) {
        helpKey(event);
        return;
      }
      if (TrunkwiseBox.isOpen() || help.contains(event.target)) return;
      if (!calculator.contains(event.target) && event.target !== document.body) return;
      if (event.key === 'Enter') {
        if (!windowMode && !plannerEnter.includes(event.target)) return;
        event.preventDefault();
        request();
      } else if (event.key === 'Tab') {
        wrapFocus(event);
      }
    });
  }

  TrunkwiseCore().then((module) => {
    core = bindCore(module);
    separator = decimalSeparator();
    core.start(separator, windowMode ? 1 : 0);
    contract = core.contract();
    placeControls();
    fillHints();
    connect();
    fillTableDefaults();
    fillBandwidthChoices();
    fillPageLimits();
    sections.push(TrunkwiseBusyHour.start(module, { contract, separator }));
    showMode();
    render();
    fields[contract.firstFocus].focus();
    openRequest();
    document.documentElement.dataset.readyMs = performance.now().toFixed(1);
    // After the first sight is on screen, long before anyone can have typed
    // a request.
    setTimeout(core.warmUp, 0);
  });
})();
