// The heat map of a call log's days: the carried traffic of every quarter
// hour, quarter hours across and days down, on canvases (a long log has tens
// of thousands of cells, too many for the page as elements); one day is drawn
// as bars instead. A classic script, as page.js is: the page opens from the
// file system, where modules do not load. It defines TrunkwiseHeatMap alone.
//
// It shows no words or numbers of its own but the hours across: every text
// comes from the heat object and the labels the page passes in, which the
// core wrote in the user's language.
'use strict';

const TrunkwiseHeatMap = (function () {
  const QUARTERS = 96;
  // Steps of shade: more than the eye tells apart on a screen, so the map
  // reads as continuous, few enough that the cells of one shade are filled
  // together.
  const LEVELS = 64;
  // Days drawn on one canvas: a canvas is printed whole on one sheet or not
  // at all, and so many rows stay within a sheet's height.
  const TILE_DAYS = 16;
  // Work in one task before the rest waits for the next, so that the page
  // answers while a very long log draws.
  const BUDGET_MS = 25;

  const PAPER = '#ffffff';
  const ZERO = '#eceef1';
  const INK = '#1b1b1b';
  const MUTED = '#4a4a4a';
  const GRID = '#d6d9dc';

  // One hue from light to dark, even in perceived lightness (OKLab), so the
  // order of the shades holds in grey, for every kind of colour vision and on
  // paper; an empty quarter hour is a neutral grey, lighter than any shade.
  const linear = (c) => (c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4));
  const gamma = (c) => (c <= 0.0031308 ? 12.92 * c : 1.055 * Math.pow(c, 1 / 2.4) - 0.055);
  function toLab(hex) {
    const [r, g, b] = [1, 3, 5].map((i) => linear(parseInt(hex.slice(i, i + 2), 16) / 255));
    const l = Math.cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const m = Math.cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const s = Math.cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return [0.2104542553 * l + 0.793617785 * m - 0.0040720468 * s,
      1.9779984951 * l - 2.428592205 * m + 0.4505937099 * s,
      0.0259040371 * l + 0.7827717662 * m - 0.808675766 * s];
  }
  function fromLab([L, a, b]) {
    const l = Math.pow(L + 0.3963377774 * a + 0.2158037573 * b, 3);
    const m = Math.pow(L - 0.1055613458 * a - 0.0638541728 * b, 3);
    const s = Math.pow(L - 0.0894841775 * a - 1.291485548 * b, 3);
    const rgb = [4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
      -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
      -0.0041960863 * l - 0.7034186147 * m + 1.707614701 * s];
    return '#' + rgb.map((c) => Math.round(Math.min(1, Math.max(0, gamma(c))) * 255)
      .toString(16).padStart(2, '0')).join('');
  }
  const SHADES = (function () {
    const light = toLab('#c6dbef'), dark = toLab('#08306b');
    const shades = [ZERO];
    for (let level = 1; level <= LEVELS; ++level) {
      const t = (level - 1) / (LEVELS - 1);
      shades.push(fromLab(light.map((v, i) => v + (dark[i] - v) * t)));
    }
    return shades;
  })();
  const levelOf = (seconds, most) => (seconds > 0 && most > 0
    ? Math.min(LEVELS, Math.max(1, Math.ceil(seconds / most * LEVELS))) : 0);

  // Diagonal strokes over the days that do not count, which show on light
  // and dark cells alike and in grey.
  function hatching(context) {
    const tile = document.createElement('canvas');
    tile.width = tile.height = 6;
    const pen = tile.getContext('2d');
    pen.strokeStyle = 'rgba(74, 74, 74, 0.75)';
    pen.lineWidth = 1.5;
    pen.beginPath();
    pen.moveTo(-1, 7);
    pen.lineTo(7, -1);
    pen.stroke();
    return context.createPattern(tile, 'repeat');
  }

  function element(name, className, text) {
    const made = document.createElement(name);
    if (className) made.className = className;
    if (text !== undefined) made.textContent = text;
    return made;
  }

  // Draws heat (the core's answer's heat) into container and returns
  // {destroy(), cellRect(day, quarter), cellAt(clientX, clientY)}: a cell's
  // rectangle in the viewport, and the {day, quarter} under a point or null.
  // cellText(day, quarter) is the core's sentence for a cell. labels: {name,
  // legend}, and where the page gives them, busiest, timeConsistent and
  // notCounted: the names of the marks, shown in the legend beside a sample
  // of each.
  function draw(container, heat, cellText, labels) {
    const days = heat.days;
    const oneDay = days.length === 1;
    const most = heat.most;
    const busiest = heat.busiest;
    const consistent = heat.timeConsistent;

    const root = element('div', 'heatmap');
    const legend = element('div', 'heatmap-legend');
    legend.append(element('span', 'heatmap-legend-name', labels.legend));
    const steps = element('ul', 'heatmap-steps');
    for (const [seconds, text] of heat.legend) {
      const step = element('li');
      const swatch = element('span', 'heatmap-swatch');
      swatch.style.background = SHADES[levelOf(seconds, most)];
      step.append(swatch, text);
      steps.append(step);
    }
    legend.append(steps);
    const keys = [['busiest', busiest], ['timeConsistent', consistent],
      ['notCounted', days.some((day) => !day.counted)]]
      .filter(([key, shown]) => shown && labels[key]);
    if (keys.length) {
      const marks = element('ul', 'heatmap-marks');
      for (const [key] of keys) {
        const mark = element('li');
        mark.append(element('span', 'heatmap-key heatmap-key-' + key), labels[key]);
        marks.append(mark);
      }
      legend.append(marks);
    }

    // One Tab stop for the whole map: the box takes the keys and scrolls
    // the days; screen readers hear each cell through the live region.
    const box = element('div', 'heatmap-box' + (oneDay ? ' heatmap-one-day' : ''));
    box.tabIndex = 0;
    box.setAttribute('role', 'application');
    box.setAttribute('aria-label', labels.name);
    const axis = element('canvas', 'heatmap-axis');
    const sheet = element('div', 'heatmap-sheet');
    const ring = element('div', 'heatmap-focus');
    if (oneDay) box.append(sheet);
    else box.append(axis, sheet);
    sheet.append(ring);
    const tip = element('div', 'heatmap-tip');
    tip.setAttribute('aria-hidden', 'true');
    tip.hidden = true;
    const readout = element('p', 'heatmap-readout');
    readout.setAttribute('aria-live', 'polite');
    root.append(legend, box, tip, readout);
    container.append(root);

    const tiles = [];
    for (let first = 0; first < (oneDay ? 1 : days.length); first += TILE_DAYS) {
      const canvas = element('canvas', 'heatmap-tile');
      canvas.setAttribute('aria-hidden', 'true');
      sheet.insertBefore(canvas, ring);
      tiles.push({ canvas, first, count: Math.min(TILE_DAYS, days.length - first) });
    }
    axis.setAttribute('aria-hidden', 'true');

    // The layout in CSS pixels, made again whenever the width changes.
    let shape = null;
    let family = '';
    const font = (size) => size + 'px ' + family;

    function layout(width) {
      family = getComputedStyle(root).fontFamily;
      const ratio = window.devicePixelRatio || 1;
      const narrow = width < 560;
      const measure = axis.getContext('2d');
      measure.font = font(12);
      let label = 0, names = null;
      if (oneDay) {
        label = Math.max(...heat.legend.map(([, text]) => measure.measureText(text).width)) + 10;
      } else {
        // Weekdays beside the dates where they leave the cells most of the width.
        const widest = (texts) => Math.max(...texts.map((text) => measure.measureText(text).width));
        names = days.map((day) => day.weekday + ' ' + day.date);
        if (widest(names) + 10 > width * 0.2) names = days.map((day) => day.date);
        label = widest(names) + 10;
      }
      label = Math.ceil(label);
      const right = width - 4;
      // Cell edges on whole device pixels: no seams and no overlaps.
      const edges = [];
      for (let q = 0; q <= QUARTERS; ++q) {
        edges.push(Math.round((label + q * (right - label) / QUARTERS) * ratio) / ratio);
      }
      const hourWidth = (right - label) / 24;
      const every = [1, 2, 3, 6].find((hours) => hours * hourWidth >= 40) || 6;
      if (oneDay) {
        const top = 10, height = narrow ? 180 : 240;
        return { ratio, width, label, edges, every, names, oneDay, top, base: top + height,
          total: top + height + 34 };
      }
      const row = narrow ? 15 : 17;
      return { ratio, width, label, edges, every, names, oneDay, row, cell: row - 6,
        axis: 24, total: days.length * row };
    }

    function sized(canvas, width, height) {
      canvas.width = Math.round(width * shape.ratio);
      canvas.height = Math.round(height * shape.ratio);
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
      const context = canvas.getContext('2d');
      context.setTransform(shape.ratio, 0, 0, shape.ratio, 0, 0);
      context.fillStyle = PAPER;
      context.fillRect(0, 0, width, height);
      return context;
    }

    // The hours along a line at y: ticks every hour, labels every few.
    function hours(context, y, up) {
      context.fillStyle = INK;
      context.font = font(12);
      context.textAlign = 'center';
      context.textBaseline = up ? 'alphabetic' : 'top';
      for (let hour = 0; hour <= 24; ++hour) {
        const x = shape.edges[hour * 4];
        const major = hour % shape.every === 0;
        const length = major ? 5 : 3;
        context.fillRect(Math.round(x * shape.ratio) / shape.ratio - 0.5, up ? y - length : y, 1, length);
        if (major && hour < 24) {
          const text = String(hour).padStart(2, '0');
          const at = Math.max(x, shape.label + context.measureText(text).width / 2);
          context.fillText(text, at, up ? y - 8 : y + 8);
        }
      }
    }

    // The time-consistent hour: a bar of ink across its four quarter hours.
    function consistentBar(context, y) {
      if (!consistent) return;
      const from = shape.edges[consistent.start];
      const to = shape.edges[Math.min(QUARTERS, consistent.start + 4)];
      context.fillStyle = INK;
      context.fillRect(from, y, to - from, 2);
    }

    // The busiest hour: a box of ink around its four cells, drawn over its
    // neighbours' edges so that it shows beside dark cells as well.
    function busiestBox(context, top, bottom) {
      const from = shape.edges[busiest.start];
      const to = shape.edges[Math.min(QUARTERS, busiest.start + 4)];
      context.strokeStyle = PAPER;
      context.lineWidth = 4;
      context.strokeRect(from - 1, top - 1, to - from + 2, bottom - top + 2);
      context.strokeStyle = INK;
      context.lineWidth = 2;
      context.strokeRect(from - 1, top - 1, to - from + 2, bottom - top + 2);
    }

    function drawAxis() {
      const context = sized(axis, shape.width, shape.axis);
      hours(context, shape.axis - 4, true);
      consistentBar(context, shape.axis - 3);
      context.fillStyle = GRID;
      context.fillRect(0, shape.axis - 1, shape.width, 1);
    }

    function drawTile(tile) {
      const { row, cell, edges } = shape;
      const context = sized(tile.canvas, shape.width, tile.count * row);
      // The cells of one shade together: setting the colour costs more than
      // filling a cell.
      const byLevel = Array.from({ length: LEVELS + 1 }, () => []);
      for (let i = 0; i < tile.count; ++i) {
        const top = i * row + 2;
        days[tile.first + i].seconds.forEach((seconds, q) => byLevel[levelOf(seconds, most)].push(q, top));
      }
      byLevel.forEach((cells, level) => {
        context.fillStyle = SHADES[level];
        for (let k = 0; k < cells.length; k += 2) {
          const q = cells[k];
          context.fillRect(edges[q], cells[k + 1], edges[q + 1] - edges[q], cell);
        }
      });
      context.font = font(12);
      context.textAlign = 'left';
      context.textBaseline = 'middle';
      let pattern = null;
      for (let i = 0; i < tile.count; ++i) {
        const day = days[tile.first + i];
        const top = i * row + 2;
        context.fillStyle = day.counted ? INK : MUTED;
        context.fillText(shape.names[tile.first + i], 2, top + cell / 2);
        if (!day.counted) {
          context.fillStyle = pattern = pattern || hatching(context);
          context.fillRect(edges[0], top, edges[QUARTERS] - edges[0], cell);
        }
        consistentBar(context, top + cell + 1);
      }
      if (busiest && busiest.day >= tile.first && busiest.day < tile.first + tile.count) {
        const top = (busiest.day - tile.first) * row + 2;
        busiestBox(context, top, top + cell);
      }
    }

    function drawBars() {
      const { edges, top, base, label } = shape;
      const context = sized(tiles[0].canvas, shape.width, shape.total);
      const y = (seconds) => base - (most > 0 ? seconds / most : 0) * (base - top);
      context.font = font(12);
      context.textAlign = 'right';
      context.textBaseline = 'middle';
      for (const [seconds, text] of heat.legend) {
        context.fillStyle = GRID;
        context.fillRect(label, Math.round(y(seconds)) - 0.5, edges[QUARTERS] - label, 1);
        context.fillStyle = INK;
        context.fillText(text, label - 6, Math.min(base - 6, Math.max(top + 6, y(seconds))));
      }
      days[0].seconds.forEach((seconds, q) => {
        if (seconds <= 0) return;
        context.fillStyle = SHADES[levelOf(seconds, most)];
        context.fillRect(edges[q], y(seconds), edges[q + 1] - edges[q], base - y(seconds));
      });
      if (!days[0].counted) {
        context.fillStyle = hatching(context);
        context.fillRect(label, top, edges[QUARTERS] - label, base - top);
      }
      context.fillStyle = INK;
      context.fillRect(label, base, edges[QUARTERS] - label, 1);
      consistentBar(context, base + 3);
      hours(context, base + 7, false);
      if (busiest) busiestBox(context, top, base);
    }

    // Drawn in the first task up to the budget, the rest in later ones.
    let pending = null;
    function paint() {
      clearTimeout(pending);
      const width = Math.floor(box.clientWidth);
      if (width <= 0) return;
      shape = layout(width);
      sheet.style.height = shape.total + 'px';
      if (shape.oneDay) {
        drawBars();
      } else {
        box.style.setProperty('--heatmap-axis', shape.axis + 'px');
        drawAxis();
        const next = (index) => {
          const started = performance.now();
          for (let done = 0; index < tiles.length; ++index, ++done) {
            if (done > 0 && performance.now() - started > BUDGET_MS) {
              pending = setTimeout(() => next(index));
              return;
            }
            drawTile(tiles[index]);
          }
        };
        next(0);
      }
      placeRing();
    }

    // A cell's rectangle within the sheet; one day's cell is its whole column.
    function sheetRect(day, quarter) {
      const x = shape.edges[quarter], width = shape.edges[quarter + 1] - x;
      if (shape.oneDay) return { x, y: shape.top, width, height: shape.base - shape.top };
      return { x, y: day * shape.row + 2, width, height: shape.cell };
    }

    function cellRect(day, quarter) {
      if (!shape || day < 0 || day >= days.length || quarter < 0 || quarter >= QUARTERS) return null;
      const at = sheet.getBoundingClientRect();
      const rect = sheetRect(day, quarter);
      return new DOMRect(at.left + rect.x, at.top + rect.y, rect.width, rect.height);
    }

    // The cell under a point of the viewport, or null; a point in the gap
    // below a day's cells belongs to that day.
    function cellAt(clientX, clientY) {
      if (!shape) return null;
      const at = sheet.getBoundingClientRect();
      const x = clientX - at.left, y = clientY - at.top;
      const { edges } = shape;
      if (x < edges[0] || x >= edges[QUARTERS]) return null;
      let quarter = Math.min(QUARTERS - 1, Math.floor((x - edges[0]) / (edges[QUARTERS] - edges[0]) * QUARTERS));
      while (quarter > 0 && x < edges[quarter]) --quarter;
      while (quarter < QUARTERS - 1 && x >= edges[quarter + 1]) ++quarter;
      if (shape.oneDay) return y >= shape.top - 4 && y <= shape.base + 4 ? { day: 0, quarter } : null;
      const day = Math.floor(y / shape.row);
      return day >= 0 && day < days.length ? { day, quarter } : null;
    }

    // The cell the keys move, first the busiest hour's start.
    const focus = busiest ? { day: busiest.day, quarter: busiest.start } : { day: 0, quarter: 0 };
    function placeRing() {
      const rect = sheetRect(focus.day, focus.quarter);
      ring.style.left = rect.x - 3 + 'px';
      ring.style.top = rect.y - 3 + 'px';
      ring.style.width = rect.width + 6 + 'px';
      ring.style.height = rect.height + 6 + 'px';
    }
    function say() {
      if (!days.length) return;
      const text = cellText(focus.day, focus.quarter);
      if (readout.textContent !== text) readout.textContent = text;
    }
    function moveTo(day, quarter) {
      focus.day = Math.max(0, Math.min(days.length - 1, day));
      focus.quarter = Math.max(0, Math.min(QUARTERS - 1, quarter));
      if (!shape) return;
      placeRing();
      ring.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      say();
    }

    function onKey(event) {
      if (event.altKey || event.metaKey) return;
      const { day, quarter } = focus;
      const moves = {
        ArrowLeft: [day, quarter - 1], ArrowRight: [day, quarter + 1],
        ArrowUp: [day - 1, quarter], ArrowDown: [day + 1, quarter],
        Home: event.ctrlKey ? [0, quarter] : [day, 0],
        End: event.ctrlKey ? [days.length - 1, quarter] : [day, QUARTERS - 1],
        PageUp: [day - 7, quarter], PageDown: [day + 7, quarter],
      };
      const move = moves[event.key];
      if (!move) return;
      event.preventDefault();
      moveTo(...move);
    }

    function onPointerMove(event) {
      const cell = cellAt(event.clientX, event.clientY);
      if (!cell) {
        tip.hidden = true;
        return;
      }
      const text = cellText(cell.day, cell.quarter);
      if (tip.textContent !== text) tip.textContent = text;
      tip.hidden = false;
      // Above the pointer, within the map's width.
      const at = root.getBoundingClientRect();
      const left = Math.max(0, Math.min(at.width - tip.offsetWidth, event.clientX - at.left - tip.offsetWidth / 2));
      tip.style.left = left + 'px';
      tip.style.top = event.clientY - at.top - tip.offsetHeight - 12 + 'px';
    }
    const onPointerLeave = () => { tip.hidden = true; };
    function onClick(event) {
      const cell = cellAt(event.clientX, event.clientY);
      if (cell) moveTo(cell.day, cell.quarter);
    }
    // Tabbed to, the map shows its cell; clicked, the click picks the cell,
    // and scrolling first would move the cell from under the pointer.
    let pressed = false;
    const onPointerDown = () => { pressed = true; };
    function onFocus() {
      if (!pressed && shape) ring.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      pressed = false;
      say();
    }

    box.addEventListener('keydown', onKey);
    box.addEventListener('pointermove', onPointerMove);
    box.addEventListener('pointerleave', onPointerLeave);
    box.addEventListener('click', onClick);
    box.addEventListener('pointerdown', onPointerDown);
    box.addEventListener('focus', onFocus);

    // Drawn again at each new width; the height follows from the width.
    let drawnWidth = -1, frame = 0;
    const watcher = new ResizeObserver(() => {
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(() => {
        if (Math.floor(box.clientWidth) === drawnWidth) return;
        drawnWidth = Math.floor(box.clientWidth);
        paint();
      });
    });
    drawnWidth = Math.floor(box.clientWidth);
    paint();
    watcher.observe(box);

    return {
      destroy() {
        watcher.disconnect();
        cancelAnimationFrame(frame);
        clearTimeout(pending);
        root.remove();
      },
      cellRect,
      cellAt,
    };
  }

  return { draw };
})();
