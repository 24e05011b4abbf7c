// The chart of an answer on the page: the blocking against the number of
// lines, as SVG, with its table of numbers for those who cannot see it. A
// classic script, as page.js is: the page opens from the file system, where
// modules do not load. It defines TrunkwiseChart alone.
'use strict';

const TrunkwiseChart = (function () {
  const byId = (id) => document.getElementById(id);

  // Round steps for the line axis: at most about ten ticks.
  function lineStep(last) {
    for (const step of [1, 2, 5, 10, 20, 25, 50, 100]) {
      if (last / step <= 10) return step;
    }
    return 200;
  }

  const SVG = 'http://www.w3.org/2000/svg';
  function svgElement(name, attributes, text) {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== undefined) element.textContent = text;
    return element;
  }

  // The blocking of the answer's traffic on 1 line up to past the answer, on
  // a log scale, with the target as a dashed line and the answer marked; the
  // core gives the points, each a line count, its blocking as a number and
  // as a text, at most 500 of them, spread evenly. With callers who retry the
  // blocking is per attempt, and where every blocked caller retries the
  // fewest lines have no steady state, up to mostUnsettled: those points
  // have no number, and the chart leaves them out and says why.
  // blockingText and trafficText: the blocking and the traffic as the user
  // reads them ("0.05", "9 erlangs"); localNumber writes a number with a
  // point as the browser's language does.
  function draw({
    traffic, lineCount, blocking, target, points, answerText, blockingText, trafficText,
    answeredBlocking, perAttempt, mostUnsettled, localNumber,
  }) {
    const chart = byId('chart');
    if (!(traffic > 0)) {
      byId('chartFigure').hidden = true;
      byId('chartNote').hidden = false;
      byId('chartNote').textContent = 'No chart: the answer carries no traffic.';
      return;
    }
    const last = points[points.length - 1][0];
    // The last point always settles: the answer's lines do, and more lines
    // carry more.
    const smallest = Math.min(points[points.length - 1][1], target);
    // Twelve decades at most, below which the curve falls away for the many
    // lines past an answer; a lower target shows with the answer just below it.
    const deepest = Math.min(-12, Math.floor(Math.log10(target > 0 ? target : 1)) - 1);
    const lowestDecade = Math.max(deepest, Math.floor(Math.log10(smallest > 0 ? smallest : 1e-12)));
    // Drawn at the size it shows at, so that its text stays readable on a
    // phone as well.
    byId('chartFigure').hidden = false;
    const width = Math.max(280, Math.round(byId('chartFigure').clientWidth) || 640);
    const height = width < 480 ? 260 : 320;
    chart.setAttribute('viewBox', '0 0 ' + width + ' ' + height);
    // Room on the left for the longest name of the axis beside its numbers.
    const left = 74, right = 16, top = 16, bottom = 48;
    const x = (n) => left + (n - 1) / Math.max(1, last - 1) * (width - left - right);
    const y = (b) => top + (Math.log10(b) / lowestDecade) * (height - top - bottom);
    const drawing = document.createDocumentFragment();
    const decades = -lowestDecade;
    // A label every decade up to eight, fewer below, so that they stay apart.
    const every = Math.max(1, Math.ceil(decades / 8));
    for (let decade = 0; decade >= lowestDecade; --decade) {
      const at = y(Math.pow(10, decade));
      drawing.append(svgElement('line', { class: 'grid', x1: left, x2: width - right, y1: at, y2: at }));
      if (-decade % every === 0) {
        const label = decade >= -4 ? localNumber(Math.pow(10, decade).toFixed(-decade)) : '1e' + decade;
        drawing.append(svgElement('text', { x: left - 6, y: at + 4, 'text-anchor': 'end' }, label));
      }
    }
    const step = lineStep(last);
    for (let n = step; n <= last; n += step) {
      drawing.append(svgElement('text', { x: x(n), y: height - bottom + 18, 'text-anchor': 'middle' }, String(n)));
    }
    drawing.append(svgElement('text', { x: x(1), y: height - bottom + 18, 'text-anchor': 'middle' }, '1'));
    drawing.append(svgElement('line', { class: 'axis', x1: left, x2: width - right, y1: height - bottom, y2: height - bottom }));
    drawing.append(svgElement('line', { class: 'axis', x1: left, x2: left, y1: top, y2: height - bottom }));
    drawing.append(svgElement('text', { x: (left + width - right) / 2, y: height - 8, 'text-anchor': 'middle' }, 'lines'));
    const blockingName = perAttempt ? 'blocking per attempt' : 'blocking';
    drawing.append(svgElement('text', { x: 14, y: (top + height - bottom) / 2, 'text-anchor': 'middle',
      transform: 'rotate(-90 14 ' + (top + height - bottom) / 2 + ')' }, blockingName + ', log scale'));
    if (mostUnsettled > 0) {
      // Half a line either side of the counts, so that a single count shows.
      const from = Math.max(left, x(0.5));
      const to = Math.min(width - right, x(mostUnsettled + 0.5));
      drawing.prepend(svgElement('rect', { class: 'unsettled', x: from, y: top, width: to - from,
        height: height - top - bottom }));
    }
    const shown = points.filter(([, value]) => value !== null && value >= Math.pow(10, lowestDecade));
    drawing.append(svgElement('polyline', { class: 'curve',
      points: shown.map(([n, value]) => x(n).toFixed(1) + ',' + y(value).toFixed(1)).join(' ') }));
    const targetName = answeredBlocking ? 'answer' : 'target';
    if (target > 0) {
      drawing.append(svgElement('line', { class: 'target', x1: left, x2: width - right, y1: y(target), y2: y(target) }));
      drawing.append(svgElement('text', { x: width - right - 4, y: y(target) - 6, 'text-anchor': 'end' },
        targetName + ' ' + blockingText));
    }
    if (blocking >= Math.pow(10, lowestDecade)) {
      drawing.append(svgElement('circle', { class: 'answer', cx: x(lineCount), cy: y(blocking), r: 6 }));
      drawing.append(svgElement('text', { x: x(lineCount) + 10, y: y(blocking) + 18 },
        lineCount + (lineCount === 1 ? ' line' : ' lines')));
    }
    chart.replaceChildren(drawing);
    const unsettled = mostUnsettled > 0 ? 'No steady state at ' +
      (mostUnsettled === 1 ? '1 line' : mostUnsettled + ' lines or fewer') +
      ': every blocked caller retries and the traffic reaches the lines.' : '';
    byId('chartUnsettled').textContent = unsettled;
    byId('chartUnsettled').hidden = unsettled === '';
    const title = (perAttempt ? 'Blocking per attempt' : 'Blocking') + ' against lines at ' + trafficText;
    chart.setAttribute('aria-label', title + ', on a log scale: ' + answerText + ' with ' + lineCount +
      (lineCount === 1 ? ' line' : ' lines') + ', ' + targetName + ' ' + blockingText + '. ' +
      (unsettled ? unsettled + ' ' : '') + 'The numbers are in the table below the chart.');
    byId('chartTableCaption').textContent = title;
    byId('chartTableBlocking').textContent = blockingName;
    const body = byId('chartTable').tBodies[0];
    const rows = document.createDocumentFragment();
    points.forEach(([n, , text]) => {
      const row = document.createElement('tr');
      const head = document.createElement('th');
      head.scope = 'row';
      head.textContent = String(n);
      const cell = document.createElement('td');
      cell.textContent = text;
      row.append(head, cell);
      rows.append(row);
    });
    body.replaceChildren(rows);
    byId('chartNote').hidden = true;
    byId('chartFigure').hidden = false;
  }

  // No answer, or none to draw: the note says why.
  function clear(note) {
    byId('chartFigure').hidden = true;
    byId('chartNote').hidden = false;
    byId('chartNote').textContent = note;
  }

  return { draw, clear };
})();
