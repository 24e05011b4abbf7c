#!/usr/bin/env python3
"""The heat map of a call log's days (web/heat_map.js) in a real browser,
drawn on the page from made-up days: its cells, marks, keys, widths and print.

Usage: heat_map_test.py PATH/TO/index.html
axe-core comes from tests/web/node_modules (npm ci in tests/web).
"""

import datetime
import os
import sys
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

import page_test
import planner_test
from planner_test import PlannerCase

WEEKDAYS = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]
LABELS = {"name": "Quarter hours by day", "legend": "Carried traffic in erlangs",
          "busiest": "busiest hour", "timeConsistent": "time-consistent hour",
          "notCounted": "not counted"}


def heat(count, seconds, busiest=None, consistent=None, uncounted=(), legend=None):
    """A heat object as the core gives it, from seconds(day, quarter)."""
    first = datetime.date(2024, 3, 4)
    days = [{"date": (first + datetime.timedelta(days=d)).isoformat(),
             "weekday": WEEKDAYS[d % 7], "counted": d not in uncounted,
             "seconds": [seconds(d, q) for q in range(96)]} for d in range(count)]
    most = max(max(day["seconds"]) for day in days)
    if legend is None:
        legend = [[0, "0.000"], [most // 2, "%.3f" % (most // 2 / 900)], [most, "%.3f" % (most / 900)]]
    return {"days": days, "most": most, "legend": legend,
            "busiest": {"day": busiest[0], "start": busiest[1]} if busiest else None,
            "timeConsistent": {"start": consistent} if consistent is not None else None}


def checkerboard(d, q):
    return 1800 if (d + q) % 2 else 0


# The page's own helpers for the tests below, installed with each map:
# pixels are read from whichever canvas lies under a point of the page,
# scrolled into view or not.
HELPERS = """
window.heatPixel = (x, y) => {
  const canvas = [...document.querySelectorAll('#heatTest canvas')].find((c) => {
    const r = c.getBoundingClientRect();
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  });
  if (!canvas) return [255, 255, 255];
  const r = canvas.getBoundingClientRect();
  const scale = canvas.width / r.width;
  return [...canvas.getContext('2d').getImageData(
    Math.floor((x - r.left) * scale), Math.floor((y - r.top) * scale), 1, 1).data].slice(0, 3);
};
// Dark: an outline or mark of ink, or a cell at the top of the scale.
window.heatDark = (x, y) => heatPixel(x, y).reduce((a, b) => a + b) < 3 * 96;
"""


class HeatMapCase(PlannerCase):
    query = "?mode=planner"

    def draw(self, heat_, labels=LABELS):
        self.driver.execute_script(HELPERS + """
            document.getElementById('heatTest')?.remove();
            const container = document.createElement('div');
            container.id = 'heatTest';
            document.querySelector('main').prepend(container);
            window.heatCalls = [];
            window.heatMap = TrunkwiseHeatMap.draw(container, arguments[0], (day, quarter) => {
              heatCalls.push([day, quarter]);
              return 'day ' + day + ', quarter ' + quarter;
            }, arguments[1]);""", heat_, labels)
        self.wait_painted()

    def wait_painted(self):
        """Until every canvas is drawn to the box's width: a long map draws
        its last days in tasks of their own, and a new width in the next
        frame."""
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script("""
            const box = document.querySelector('#heatTest .heatmap-box');
            return [...box.querySelectorAll('canvas')].every((c) =>
              c.style.width === box.clientWidth + 'px');"""))

    def rects(self, days):
        """Every cell's rectangle, day by day: [left, top, right, bottom]."""
        return self.driver.execute_script("""
            return arguments[0].map((d) => Array.from({length: 96}, (_, q) => {
              const r = heatMap.cellRect(d, q);
              return [r.left, r.top, r.right, r.bottom];
            }));""", list(days))

    def dark(self, points):
        return self.driver.execute_script(
            "return arguments[0].map(([x, y]) => heatDark(x, y))", points)

    def box(self):
        return self.driver.execute_script("""
            const box = document.querySelector('#heatTest .heatmap-box');
            const r = box.getBoundingClientRect();
            return {left: r.left + box.clientLeft, right: r.left + box.clientLeft + box.clientWidth,
                    top: r.top, bottom: r.bottom, scrollWidth: box.scrollWidth,
                    clientWidth: box.clientWidth, scrollHeight: box.scrollHeight,
                    clientHeight: box.clientHeight};""")

    def readout(self):
        return self.driver.execute_script(
            "return document.querySelector('#heatTest .heatmap-readout').textContent")

    def ring(self):
        return self.driver.execute_script("""
            const r = document.querySelector('#heatTest .heatmap-focus').getBoundingClientRect();
            return [r.left, r.top, r.right, r.bottom];""")

    def widen(self, width, scale=1):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": 800, "deviceScaleFactor": scale, "mobile": width < 500})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})


class Cells(HeatMapCase):
    # days, page width, device pixels per CSS pixel
    LAYOUTS = [(31, 1100, 1), (196, 1100, 1), (196, 360, 1), (31, 360, 2)]

    def test_one_cell_per_quarter_hour_per_day_at_every_width(self):
        for count, width, scale in self.LAYOUTS:
            with self.subTest(days=count, width=width, scale=scale):
                self.widen(width, scale)
                self.draw(heat(count, checkerboard))
                box = self.box()
                self.assertLessEqual(box["scrollWidth"], box["clientWidth"])
                rects = self.rects(range(count))
                for day, row in enumerate(rects):
                    self.assertGreaterEqual(row[0][0], box["left"])
                    self.assertLessEqual(row[-1][2], box["right"])
                    for (_, top, right, bottom), following in zip(row, row[1:]):
                        self.assertEqual(following[0], right)
                        self.assertEqual([following[1], following[3]], [top, bottom])
                    if day:
                        self.assertGreaterEqual(row[0][1], rects[day - 1][0][3])
                # Drawn at the screen's own pixels, not stretched.
                self.assertEqual(self.driver.execute_script("""
                    return [...document.querySelectorAll('#heatTest canvas')].filter((c) =>
                      c.width !== Math.round(c.getBoundingClientRect().width * devicePixelRatio)
                      || c.height !== Math.round(c.getBoundingClientRect().height * devicePixelRatio))
                      .length;"""), 0)
                # Each cell's middle has its own day's and quarter hour's shade.
                shaded = self.driver.execute_script("""
                    return arguments[0].map((row) => row.map(([l, t, r, b]) =>
                        heatDark((l + r) / 2, (t + b) / 2) ? 1 : 0).join(''));""", rects)
                self.assertEqual(shaded, ["".join(str((d + q) % 2) for q in range(96))
                                          for d in range(count)])

    def test_shades_darken_with_the_traffic_as_the_legend_says(self):
        legend = [[0, "0.000"], [400, "0.444"], [800, "0.889"]]
        self.draw(heat(2, lambda d, q: q * 10 if d == 0 else [0, 400, 800][q % 3], legend=legend))
        colours = self.driver.execute_script("""
            return [0, 1].map((d) => Array.from({length: 96}, (_, q) => {
              const r = heatMap.cellRect(d, q);
              return heatPixel(r.left + r.width / 2, r.top + r.height / 2);
            }));""")
        lightness = [sum(colour) for colour in colours[0]]
        self.assertEqual(lightness, sorted(lightness, reverse=True))
        # Nothing, and the least traffic, differ plainly; the most is darkest.
        self.assertGreater(lightness[0] - lightness[1], 40)
        self.assertGreater(lightness[1] - lightness[95], 300)
        swatches = self.driver.execute_script("""
            return [...document.querySelectorAll('#heatTest .heatmap-steps li')].map((li) =>
              [li.textContent, getComputedStyle(li.querySelector('.heatmap-swatch')).backgroundColor]);""")
        self.assertEqual(swatches, [[text, "rgb(%d, %d, %d)" % tuple(colours[1][q])]
                                    for q, (_, text) in enumerate(legend)])

    def test_days_that_do_not_count_are_hatched(self):
        self.draw(heat(7, lambda d, q: 900, uncounted=(5, 6)))
        kinds = self.driver.execute_script("""
            return [0, 1, 2, 3, 4, 5, 6].map((d) => {
              const first = heatMap.cellRect(d, 0), last = heatMap.cellRect(d, 95);
              const seen = new Set();
              for (let x = first.left + 1; x < last.right - 1; x += 1)
                seen.add(heatPixel(x, first.top + first.height / 2).join());
              return seen.size;});""")
        self.assertEqual([kind > 1 for kind in kinds], [False] * 5 + [True] * 2)


class Marks(HeatMapCase):
    # days, busiest day and start, time-consistent start, page width
    CASES = [(1, 0, 30, 60, 1100), (31, 4, 36, 72, 1100), (196, 195, 92, 0, 360),
             (196, 32, 0, 88, 1100)]

    def test_busiest_hour_outlined_and_time_consistent_hour_on_every_day(self):
        for count, day, start, consistent, width in self.CASES:
            with self.subTest(days=count, busiest=(day, start), consistent=consistent, width=width):
                self.widen(width)
                self.draw(heat(count, lambda d, q: 300 if q % 5 else 0,
                               busiest=(day, start), consistent=consistent))
                rects = self.rects(range(count))
                hour = range(start, start + 4)
                # The outline's sides, drawn over the neighbours' edges, cover
                # all of a narrow neighbour: the next but one is outside.
                outside = [q for q in (start - 2, start + 5) if 0 <= q < 96]
                # Just above each cell: the outline's top edge, or nothing.
                above = lambda d, q: [(rects[d][q][0] + rects[d][q][2]) / 2, rects[d][q][1] - 0.5]
                self.assertEqual(self.dark([above(day, q) for q in hour]), [True] * 4)
                self.assertEqual(self.dark([above(day, q) for q in outside]), [False] * len(outside))
                others = [d for d in (day - 1, day + 1) if 0 <= d < count]
                self.assertEqual(self.dark([above(d, q) for d in others for q in hour]),
                                 [False] * 4 * len(others))
                # Its sides, half a pixel beyond the first and last cells.
                middle = (rects[day][start][1] + rects[day][start][3]) / 2
                self.assertEqual(self.dark([[rects[day][start][0] - 0.5, middle],
                                            [rects[day][start + 3][2] + 0.5, middle]]), [True, True])
                # Below every day's cells, a mark under the time-consistent
                # hour's four quarter hours alone; the outline's edges lie
                # there too, beside the busiest hour.
                marked = self.driver.execute_script("""
                    return arguments[0].map((row) => row.map(([l, t, r, b]) => {
                      for (let y = b + 1.5; y < b + 5; y += 1)
                        if (heatDark((l + r) / 2, y)) return '1';
                      return '0';}));""", rects)
                near = lambda d, q: d in (day - 1, day) and start - 1 <= q <= start + 4
                self.assertEqual(
                    ["".join("?" if near(d, q) else mark for q, mark in enumerate(row))
                     for d, row in enumerate(marked)],
                    ["".join("?" if near(d, q) else "1" if consistent <= q < consistent + 4 else "0"
                             for q in range(96)) for d in range(count)])

    def test_a_map_with_no_busiest_or_consistent_hour_marks_none(self):
        self.draw(heat(3, lambda d, q: 0))
        rects = self.rects(range(3))
        points = [[(l + r) / 2, y] for row in rects for l, t, r, b in row for y in (t - 0.5, b + 1.5)]
        self.assertNotIn(True, self.dark(points))
        self.assertEqual(self.driver.execute_script(
            "return document.querySelectorAll('#heatTest .heatmap-marks').length"), 0)

    def test_one_day_is_bars_as_high_as_its_traffic(self):
        self.draw(heat(1, lambda d, q: [0, 450, 900][q % 3], busiest=(0, 40), consistent=8))
        rects = self.rects([0])[0]
        # The bars' tops at the middle of the column's height and at its top.
        lit = self.driver.execute_script("""
            return arguments[0].map(([l, t, r, b]) => [0.25, 0.75].map((f) =>
              heatPixel((l + r) / 2, t + (b - t) * f).reduce((a, c) => a + c) < 700 ? 1 : 0).join(''));""",
            rects)
        self.assertEqual(lit, [["00", "01", "11"][q % 3] for q in range(96)])


class Keyboard(HeatMapCase):
    # key, with Ctrl, and the cell it moves to from where the one before left it
    MOVES = [
        (Keys.ARROW_RIGHT, False, (10, 41)), (Keys.ARROW_DOWN, False, (11, 41)),
        (Keys.ARROW_UP, False, (10, 41)), (Keys.ARROW_LEFT, False, (10, 40)),
        (Keys.END, False, (10, 95)), (Keys.ARROW_RIGHT, False, (10, 95)),
        (Keys.HOME, False, (10, 0)), (Keys.ARROW_LEFT, False, (10, 0)),
        (Keys.PAGE_DOWN, False, (17, 0)), (Keys.PAGE_UP, False, (10, 0)),
        (Keys.PAGE_UP, False, (3, 0)), (Keys.PAGE_UP, False, (0, 0)), (Keys.ARROW_UP, False, (0, 0)),
        (Keys.END, True, (195, 0)), (Keys.ARROW_DOWN, False, (195, 0)),
        (Keys.PAGE_DOWN, False, (195, 0)), (Keys.HOME, True, (0, 0)),
    ]

    def focus_cell(self, day, quarter):
        x, y = self.driver.execute_script("""
            document.querySelector('#heatTest .heatmap-box').scrollTop = 0;
            scrollTo(0, 0);
            const r = heatMap.cellRect(arguments[0], arguments[1]);
            return [r.left + r.width / 2, r.top + r.height / 2];""", day, quarter)
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "left",
                "buttons": 1 if kind == "mousePressed" else 0, "clickCount": 1})

    def assert_at(self, day, quarter):
        self.assertEqual(self.readout(), "day %d, quarter %d" % (day, quarter))
        left, top, right, bottom = self.ring()
        cell = self.rects([day])[0][quarter]
        self.assertTrue(left < cell[0] and top < cell[1] and right > cell[2] and bottom > cell[3],
                        (cell, (left, top, right, bottom)))
        # In view: below the hours that stay at the box's top, within the box.
        box = self.box()
        axis = self.driver.execute_script(
            "return document.querySelector('#heatTest .heatmap-axis').getBoundingClientRect().bottom")
        self.assertGreaterEqual(cell[1], axis)
        self.assertLessEqual(cell[3], box["bottom"])
        self.assertLessEqual(cell[3], self.driver.execute_script("return innerHeight"))

    def test_keys_move_a_visible_cell_and_read_it_out(self):
        self.draw(heat(196, checkerboard, busiest=(98, 36)))
        # The map sits before the calculator, whose first field has the focus.
        for _ in range(40):
            ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB) \
                .key_up(Keys.SHIFT).perform()
            if self.driver.execute_script("return document.activeElement.matches('#heatTest *')"):
                break
        # The first cell is the busiest hour's start.
        self.assert_at(98, 36)
        self.focus_cell(10, 40)
        self.assert_at(10, 40)
        for key, ctrl, (day, quarter) in self.MOVES:
            with self.subTest(key=key, ctrl=ctrl, to=(day, quarter)):
                if ctrl:
                    ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(key) \
                        .key_up(Keys.CONTROL).perform()
                else:
                    self.keys(key)
                self.assert_at(day, quarter)

    def test_one_tab_stop_named_by_the_page(self):
        self.draw(heat(31, checkerboard, busiest=(3, 40)))
        stops = self.driver.execute_script("""
            return [...document.querySelectorAll('#heatTest *')].filter((e) => e.tabIndex >= 0)
              .map((e) => [e.getAttribute('role'), e.getAttribute('aria-label'), e.tabIndex]);""")
        self.assertEqual(stops, [["application", "Quarter hours by day", 0]])
        self.assertEqual(self.driver.execute_script("""
            return [...document.querySelectorAll('#heatTest [aria-live]')].map((e) =>
              [e.className, e.getAttribute('aria-live')]);"""), [["heatmap-readout", "polite"]])
        self.driver.execute_script("document.querySelector('#heatTest .heatmap-box').focus()")
        self.keys(Keys.TAB)
        self.assertFalse(self.driver.execute_script(
            "return document.activeElement.matches('#heatTest *')"))

    def test_one_day_moves_across_only(self):
        self.draw(heat(1, checkerboard, busiest=(0, 50)))
        self.driver.execute_script("document.querySelector('#heatTest .heatmap-box').focus()")
        self.assertEqual(self.readout(), "day 0, quarter 50")
        for key, expected in ((Keys.ARROW_DOWN, 50), (Keys.ARROW_RIGHT, 51), (Keys.HOME, 0),
                              (Keys.PAGE_DOWN, 0), (Keys.END, 95)):
            self.keys(key)
            self.assertEqual(self.readout(), "day 0, quarter %d" % expected)

    def test_hovering_shows_the_cell_text_and_leaving_hides_it(self):
        self.draw(heat(31, checkerboard))
        x, y = self.driver.execute_script("""
            const r = heatMap.cellRect(5, 60);
            return [r.left + r.width / 2, r.top + r.height / 2];""")
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        tip = lambda: self.driver.execute_script("""
            const tip = document.querySelector('#heatTest .heatmap-tip');
            return tip.hidden ? null : tip.textContent;""")
        self.assertEqual(tip(), "day 5, quarter 60")
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": 1, "y": 1})
        self.assertIsNone(tip())
        self.assertEqual(self.driver.execute_script("return heatMap.cellAt(arguments[0], arguments[1])",
                                                    x, y), {"day": 5, "quarter": 60})


class Page(HeatMapCase):
    def test_redrawn_to_a_new_width(self):
        self.draw(heat(31, checkerboard))
        wide = self.rects([30])[0][95][2] - self.rects([30])[0][0][0]
        self.widen(360)
        self.wait_painted()
        box = self.box()
        row = self.rects([30])[0]
        self.assertLess(row[95][2] - row[0][0], wide)
        self.assertLessEqual(row[95][2], box["right"])
        self.assertLessEqual(box["scrollWidth"], box["clientWidth"])

    def test_printed_whole_in_its_colours(self):
        self.draw(heat(196, checkerboard, busiest=(40, 40), consistent=44))
        self.assertGreater(self.box()["scrollHeight"], self.box()["clientHeight"])
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.setEmulatedMedia", {"media": ""})
        box = self.box()
        self.assertLessEqual(box["scrollHeight"], box["clientHeight"])
        last = self.rects([195])[0]
        self.assertLessEqual(last[95][3], box["bottom"])
        self.assertLessEqual(last[95][2], box["right"])
        printed = self.driver.execute_script("""
            const map = document.querySelector('#heatTest .heatmap');
            const seen = (s) => getComputedStyle(map.querySelector(s)).display !== 'none';
            return [getComputedStyle(map).printColorAdjust,
                    ['.heatmap-legend', '.heatmap-box', '.heatmap-readout'].filter(seen)];""")
        self.assertEqual(printed, ["exact", [".heatmap-legend", ".heatmap-box"]])

    def test_axe_finds_nothing(self):
        for count in (1, 31):
            with self.subTest(days=count):
                self.draw(heat(count, checkerboard, busiest=(0, 40), consistent=20, uncounted=(2,)))
                self.driver.execute_script("document.querySelector('#heatTest .heatmap-box').focus()")
                self.assertEqual(self.axe_violations(), [])

    def test_destroy_leaves_the_container_empty(self):
        self.draw(heat(31, checkerboard))
        self.driver.execute_script("heatMap.destroy()")
        self.widen(360)
        self.driver.execute_async_script(
            "requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")
        self.assertEqual(self.driver.execute_script(
            "return document.getElementById('heatTest').childElementCount"), 0)


class PageGerman(HeatMapCase):
    language = "de-DE"

    def test_shows_the_texts_it_is_given(self):
        labels = {"name": "Viertelstunden nach Tag", "legend": "Getragener Verkehr in Erlang",
                  "busiest": "Hauptverkehrsstunde", "timeConsistent": "zeitkonsistente Stunde",
                  "notCounted": "nicht gezählt"}
        legend = [[0, "0,000"], [900, "1,000"], [2110, "2,345"]]
        self.draw(heat(7, lambda d, q: 2110 if q == 40 else 0, busiest=(1, 40), consistent=40,
                       uncounted=(6,), legend=legend), labels)
        shown = self.driver.execute_script("""
            const map = document.querySelector('#heatTest .heatmap');
            return [map.querySelector('.heatmap-legend').innerText.split(/\\s+/).join(' '),
                    map.querySelector('.heatmap-box').getAttribute('aria-label')];""")
        self.assertEqual(shown, ["Getragener Verkehr in Erlang 0,000 1,000 2,345 "
                                 "Hauptverkehrsstunde zeitkonsistente Stunde nicht gezählt",
                                 "Viertelstunden nach Tag"])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    page_test.PAGE = os.path.abspath(sys.argv.pop(1))
    if not os.path.exists(page_test.PAGE):
        sys.exit("No page at %s: build it with tools/build-web.sh" % page_test.PAGE)
    if not os.path.exists(planner_test.AXE):
        sys.exit("No axe-core at %s: run npm ci in tests/web" % planner_test.AXE)
    unittest.main(verbosity=2)
