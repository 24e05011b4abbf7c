// The desktop program's message boxes on the page: modal, with its pictures
// and buttons. A classic script, as page.js is: the page opens from the
// file system, where modules do not load. It defines TrunkwiseBox alone.
'use strict';

const TrunkwiseBox = (function () {
  const RESULT_OK = 1;
  const RESULT_CANCEL = 2;
  let open = false;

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
  function show({ caption, kind, text, buttons, escapeResult }) {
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
        open = false;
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
      open = true;
      box.showModal();
      pushButtons[0].focus();
    });
  }

  return { RESULT_OK, RESULT_CANCEL, show, isOpen: () => open };
})();
