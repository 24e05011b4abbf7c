// The page's side of the main window: it shows the state that the core's
// page form holds, passes typing and presses to it, and shows the boxes a
// request asks for. Every rule (which field is unknown, what a field shows
// when its radio button changes, reading, checking, solving and writing)
// runs in the core.
'use strict';

(function () {
  const fieldIds = ['txtErlang', 'txtBlocking', 'txtLines'];
  const radioIds = ['radioErlang', 'radioBlocking', 'radioLines'];
  const fields = fieldIds.map((id) => document.getElementById(id));
  const radios = radioIds.map((id) => document.getElementById(id));
  const labels = radios.map((radio) => radio.parentElement);
  const btnCalc = document.getElementById('btnCalc');
  const btnHelp = document.getElementById('btnHelp');
  const help = document.getElementById('Form2');
  const status = document.getElementById('status');
  const OUTCOME_MESSAGE = 1;
  const OUTCOME_REPORT = 2;
  const RESULT_OK = 1;
  const RESULT_CANCEL = 2;

  let core = null;
  let boxOpen = false;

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
    return {
      start: module.cwrap('tw_start', null, ['string']),
      checked: module.cwrap('tw_checked', 'number', []),
      firstFocus: module.cwrap('tw_first_focus', 'number', []),
      enabled: module.cwrap('tw_enabled', 'number', ['number']),
      text: module.cwrap('tw_text', 'string', ['number']),
      press: module.cwrap('tw_press', null, ['number']),
      calculate: module.cwrap('tw_calculate', 'number', []),
      outcomeText: module.cwrap('tw_outcome_text', 'string', []),
      stop: module.cwrap('tw_stop', null, []),
      stopped: module.cwrap('tw_stopped', 'number', []),
      warmUp: module.cwrap('tw_warm_up', null, []),
      // With its length, so that the text arrives whole.
      type(field, value) {
        const size = module.lengthBytesUTF8(value) + 1;
        const buffer = module._malloc(size);
        module.stringToUTF8(value, buffer, size);
        module._tw_type(field, buffer, size - 1);
        module._free(buffer);
      },
    };
  }

  function render() {
    const stopped = core.stopped() !== 0;
    const checked = core.checked();
    fields.forEach((field, index) => {
      const text = core.text(index);
      if (field.value !== text) field.value = text;
      field.disabled = stopped || core.enabled(index) === 0;
    });
    radios.forEach((radio, index) => {
      radio.checked = index === checked;
      radio.disabled = stopped;
    });
    btnCalc.disabled = stopped;
    btnHelp.disabled = stopped;
    if (stopped) {
      if (help.open) help.close();
      status.textContent = 'Trunkwise has stopped. Reload the page to start it again.';
    }
  }

  function pressRadio(index) {
    if (boxOpen || core.checked() === index) return;
    core.press(index);
    render();
    radios[index].focus();
  }

  function picture(kind) {
    const shapes = kind === 'error'
      ? '<circle cx="16" cy="16" r="15" fill="#c42b1c"/>' +
        '<path d="M10 10l12 12M22 10L10 22" stroke="#fff" stroke-width="3" stroke-linecap="round"/>'
      : '<circle cx="16" cy="16" r="15" fill="#1c5fc4"/>' +
        '<circle cx="16" cy="9" r="2.2" fill="#fff"/><rect x="14" y="13" width="4" height="11" rx="1" fill="#fff"/>';
    return '<svg class="picture" viewBox="0 0 32 32" aria-hidden="true">' + shapes + '</svg>';
  }

  const buttonPictures = {
    OK: '<svg viewBox="0 0 12 12" aria-hidden="true"><path d="M1.5 6.5l3 3 6-7" fill="none" stroke="#1a7f1a" stroke-width="2"/></svg>',
    Cancel: '<svg viewBox="0 0 12 12" aria-hidden="true"><path d="M2 2l8 8M10 2l-8 8" stroke="#c42b1c" stroke-width="2"/></svg>',
  };

  // A modal box as the desktop program's: the focus starts on the first
  // button, Enter presses the focused button, the arrow keys move between
  // the buttons, Escape gives escapeResult and the close box Cancel.
  function showBox({ caption, kind, text, buttons, escapeResult }) {
    return new Promise((resolve) => {
      const before = document.activeElement;
      const box = document.createElement('dialog');
      box.className = 'box';
      box.setAttribute('role', kind === 'error' ? 'alertdialog' : 'dialog');
      box.innerHTML =
        '<div class="titlebar"><span class="caption"></span>' +
        '<button type="button" class="closebox" tabindex="-1" aria-label="Close">&#x2715;</button></div>' +
        '<div class="body">' + picture(kind) + '<p class="text"></p></div>' +
        '<div class="buttons"></div>';
      const captionId = 'boxCaption';
      const textId = 'boxText';
      box.querySelector('.caption').textContent = caption;
      box.querySelector('.caption').id = captionId;
      box.setAttribute('aria-labelledby', captionId);
      const paragraph = box.querySelector('.text');
      paragraph.id = textId;
      box.setAttribute('aria-describedby', textId);
      // The report breaks its lines with bare carriage returns.
      paragraph.textContent = text.replace(/\r\n?/g, '\n');
      const row = box.querySelector('.buttons');
      const pushButtons = buttons.map(({ label, result }) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.innerHTML = buttonPictures[label] + '<span></span>';
        const caption = button.querySelector('span');
        if (label === 'OK') caption.innerHTML = '<u>O</u>K';
        else caption.textContent = label;
        button.setAttribute('aria-label', label);
        button.addEventListener('click', () => finish(result));
        row.appendChild(button);
        return button;
      });

      let done = false;
      function finish(result) {
        if (done) return;
        done = true;
        box.close();
        box.remove();
        boxOpen = false;
        if (before && before.isConnected && !before.disabled) before.focus();
        resolve(result);
      }

      box.querySelector('.closebox').addEventListener('click', () => finish(RESULT_CANCEL));
      box.addEventListener('cancel', (event) => {
        event.preventDefault();
        finish(escapeResult);
      });
      box.addEventListener('keydown', (event) => {
        const at = pushButtons.indexOf(document.activeElement);
        if (event.key === 'Enter') {
          event.preventDefault();
          event.stopPropagation();
          finish(buttons[at >= 0 ? at : 0].result);
        } else if (event.key === 'Escape') {
          event.preventDefault();
          event.stopPropagation();
          finish(escapeResult);
        } else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight' || event.key === 'Tab') {
          event.preventDefault();
          const step = event.key === 'ArrowLeft' || (event.key === 'Tab' && event.shiftKey) ? -1 : 1;
          const from = at >= 0 ? at : 0;
          pushButtons[(from + step + pushButtons.length) % pushButtons.length].focus();
        }
      });

      document.body.appendChild(box);
      boxOpen = true;
      box.showModal();
      pushButtons[0].focus();
    });
  }

  function request() {
    if (boxOpen || core.stopped()) return;
    const outcome = core.calculate();
    render();
    const text = core.outcomeText();
    if (outcome === OUTCOME_MESSAGE) {
      showBox({
        caption: 'Information', kind: 'information', text,
        buttons: [{ label: 'OK', result: RESULT_OK }], escapeResult: RESULT_OK,
      });
    } else if (outcome === OUTCOME_REPORT) {
      showBox({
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

  function showHelp() {
    if (help.open) return;
    help.show();
    document.getElementById('Memo1').focus();
  }

  // Tab goes round the window's controls, from the last back to the first,
  // as in the window, instead of leaving the page.
  function wrapFocus(event) {
    const order = [...fields, btnCalc, btnHelp, radios[core.checked()]]
      .filter((control) => !control.disabled);
    if (order.length === 0) return;
    const first = order[0];
    const last = order[order.length - 1];
    const at = document.activeElement;
    if (!event.shiftKey && at === last) {
      event.preventDefault();
      first.focus();
    } else if (event.shiftKey && at === first) {
      event.preventDefault();
      last.focus();
    }
  }

  function connect() {
    // Whatever changed the text, typing, pasting or the browser's own
    // filling in, the core gets it.
    fields.forEach((field, index) => {
      const pass = () => core.type(index, field.value);
      field.addEventListener('input', pass);
      field.addEventListener('change', pass);
    });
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
    document.getElementById('Form2Close').addEventListener('click', () => help.close());
    // Enter anywhere in the window runs one request, and goes no further,
    // so that no button also takes it.
    document.addEventListener('keydown', (event) => {
      if (event.isComposing || event.defaultPrevented) return;
      if (boxOpen || help.contains(event.target)) return;
      if (event.key === 'Enter') {
        event.preventDefault();
        request();
      } else if (event.key === 'Tab') {
        wrapFocus(event);
      }
    });
  }

  TrunkwiseCore().then((module) => {
    core = bindCore(module);
    core.start(decimalSeparator());
    connect();
    render();
    fields[core.firstFocus()].focus();
    document.documentElement.dataset.readyMs = performance.now().toFixed(1);
    // After the first sight is on screen, long before anyone can have typed
    // a request.
    setTimeout(core.warmUp, 0);
  });
})();
