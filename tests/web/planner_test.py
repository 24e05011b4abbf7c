#!/usr/bin/env python3
"""The planner around the calculator in a real browser: the page as a web
tool, traffic from calls, the check figures, the chart and the tables.

Usage: planner_test.py [--shard=I/N] PATH/TO/index.html PATH/TO/trunkwise-cli
With --shard, only every Nth test from the Ith (from 0) runs, so that CTest
can run the shards side by side.
axe-core comes from tests/web/node_modules (npm ci in tests/web). The CSV
download is compared byte for byte with what trunkwise-cli prints.
"""

import decimal
import os
import re
import subprocess
import sys
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.select import Select
from selenium.webdriver.support.ui import WebDriverWait

import page_test
from page_test import PageCase

AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                   "node_modules", "axe-core", "axe.min.js")
CLI = None

EXPLAINED_14 = [
    ["blocking with 13 lines", "0.054393"],
    ["blocking with 14 lines", "0.033785"],
    ["blocking with 15 lines", "0.019868"],
    ["carried traffic in erlangs", "8.6959"],
    ["lost traffic in erlangs", "0.30407"],
    ["mean occupancy per line", "0.62114"],
]


def comma(rows):
    return [[name, value.replace(".", ",")] for name, value in rows]


class PlannerCase(PageCase):
    def named(self, name):
        """The control whose accessible name, as Chromium computes it for
        assistive technology, is name."""
        # Asking Chromium for each control's name costs a round trip; the
        # page first leaves out, in one script, the controls whose texts lack
        # a word of the name, which no name can be computed without.
        for element in self.driver.execute_script("""
                const words = arguments[0].split(/\\s+/);
                const text = (e) => [e.getAttribute('aria-label'), e.title, e.value,
                    e.placeholder, e.textContent, ...[...(e.labels || [])].map((l) => l.textContent),
                    ...(e.getAttribute('aria-labelledby') || '').split(/\\s+/)
                        .map((id) => document.getElementById(id)?.textContent)].join(' ');
                return [...document.querySelectorAll('input:not([type=radio]), button, a')]
                    .filter((e) => words.every((word) => text(e).includes(word)));""", name):
            if element.is_displayed() and element.accessible_name == name:
                return element
        raise AssertionError("nothing named %r" % name)

    def answer(self, traffic="9", blocking="0.05"):
        self.type_into("txtErlang", traffic)
        self.type_into("txtBlocking", blocking)
        self.element("txtBlocking").send_keys(Keys.ENTER)

    def figures(self):
        return self.driver.execute_script("""
            const terms = [...document.querySelectorAll('#checkFigures dt')];
            return terms.map((dt) => [dt.textContent, dt.nextElementSibling.textContent]);""")

    def axe_violations(self):
        with open(AXE, encoding="utf-8") as source:
            self.driver.execute_script(source.read())
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document, {runOnly: {type: 'tag', values:
                ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice']}})
              .then((result) => done(result.violations.map((v) =>
                  v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))))
              .catch((error) => done(['axe failed: ' + error]));""")

    def phone(self, width=360):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": 740, "deviceScaleFactor": 1, "mobile": True})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})

    def overflow(self, scope):
        """How far the page scrolls sideways, and the elements within scope
        that reach past its width outside a table's own scrolling box."""
        return self.driver.execute_script("""
            const width = document.documentElement.clientWidth;
            return [document.documentElement.scrollWidth - width,
                [...document.querySelectorAll(arguments[0])]
                    .filter((e) => e.getBoundingClientRect().right > width + 0.5
                            && !e.closest('.table-scroll'))
                    .map((e) => e.tagName + '#' + e.id)];""", scope)


class WebTool(PlannerCase):
    def test_a_page_with_a_heading_units_and_a_favicon(self):
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "h1").text, "Trunkwise Planner")
        self.assertIn("cleared", self.driver.find_element(By.CSS_SELECTOR, ".intro p").text)
        units = [self.element(id_).text for id_ in ("Unit1", "Unit2", "Unit3")]
        self.assertEqual(units, ["busy hour traffic in erlangs, 0.1 to 180",
                                 "a fraction from 0.001 to 0.999",
                                 "lines, a whole number from 1 to 180"])
        for id_ in ("txtErlang", "txtBlocking", "txtLines", "callsCount"):
            with self.subTest(field=id_):
                self.assertEqual(self.element(id_).get_attribute("inputmode"), "decimal")
        icon = self.driver.find_element(By.CSS_SELECTOR, "link[rel='icon']").get_attribute("href")
        self.assertTrue(os.path.isfile(icon[len("file://"):]), icon)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, ".titlebar #Form1Caption"), [])

    def test_no_positive_tabindex(self):
        self.assertEqual(self.driver.execute_script(
            "return [...document.querySelectorAll('[tabindex]')].filter((e) => e.tabIndex > 0)"
            ".map((e) => e.id)"), [])

    def test_axe_finds_nothing_at_first_sight_and_with_everything_shown(self):
        self.assertEqual(self.axe_violations(), [])
        self.answer()
        self.driver.execute_script("document.querySelector('#chartFigure details').open = true")
        self.element("btnMakeTable").click()
        self.element("btnHelp").click()
        self.assertEqual(self.axe_violations(), [])

    def test_fits_a_phone_without_sideways_scrolling(self):
        for width in (360, 1100):
            with self.subTest(width=width):
                if width < 500:
                    self.phone(width)
                self.answer()
                self.element("btnMakeTable").click()
                self.assertEqual(self.overflow("body *"), [0, []])

    def test_keyboard_reaches_every_section(self):
        # Shift+Tab from the first field leaves the calculator backwards.
        self.element("txtErlang").click()
        ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT) \
            .perform()
        self.assertEqual(self.focused(), "windowMode")
        # The links lead into each section; Tab goes on from there.
        for link, first in (("Traffic from calls", "callsCount"), ("Tables", "tableByLines")):
            with self.subTest(link=link):
                self.driver.find_element(By.LINK_TEXT, link).send_keys(Keys.ENTER)
                self.keys(Keys.TAB)
                self.assertEqual(self.focused(), first)
        # Enter in the calls fields presses Use as BHT, not Calc.
        self.type_into("callsCount", "180")
        self.type_into("holdingTime", "3 min")
        self.element("holdingTime").send_keys(Keys.ENTER)
        self.assertEqual(self.texts(), ["9", "0.001", ""])
        self.assertEqual(self.boxes(), [])


class TrafficFromCalls(PlannerCase):
    """In the window's mode; the planner's classes below run the same tests."""
    separator = "."

    # calls, holding time, what BHT then shows, what the page says.
    CASES = [
        ("180", "180", "9", "Wrote 9 into BHT (Erl.)."),
        ("180", "180 s", "9", "Wrote 9 into BHT (Erl.)."),
        ("180", "3 min", "9", "Wrote 9 into BHT (Erl.)."),
        ("180", "0.05 h", "9", "Wrote 9 into BHT (Erl.)."),
        ("180", "3:00", "9", "Wrote 9 into BHT (Erl.)."),
        ("250", "200", "13.888889", "Wrote 13.888889 into BHT (Erl.), rounded to 6 decimals."),
        ("1", "360", "0.1", "Wrote 0.1 into BHT (Erl.)."),
    ]

    def use(self, calls, holding):
        for name, text in (("Calls in the busy hour", calls), ("Average holding time", holding)):
            field = self.named(name)
            field.clear()
            field.send_keys(text)
        self.named("Use as BHT").click()
        return self.element("callsOutcome").text

    def test_each_form_of_holding_time(self):
        for calls, holding, bht, said in self.CASES:
            with self.subTest(calls=calls, holding=holding):
                self.assertEqual(self.use(calls, holding), said)
                self.assertEqual(self.texts()[0], bht)

    def test_the_traffic_is_then_read_as_typed(self):
        self.use("180", "3 min")
        self.type_into("txtBlocking", "0.05")
        self.element("btnCalc").click()
        self.assertEqual(self.texts(), ["9", "0.05", "14"])

    def test_the_traffic_replaces_what_bht_held(self):
        self.type_into("txtErlang", "9")
        self.type_into("txtBlocking", "0.01".replace(".", self.separator))
        self.assertEqual(self.use("1200", "3 min"), "Wrote 60 into BHT (Erl.).")
        self.assertEqual(self.texts()[0], "60")
        self.element("btnCalc").click()
        self.assertEqual(self.texts(), ["60", "0.01".replace(".", self.separator), "75"])

    def test_refusals_name_the_field(self):
        cases = [
            ("many", "180", 'Calls in the busy hour: "many" is not a number'),
            ("0", "180", 'Calls in the busy hour: "0" is outside the accepted calls, '
             'above 0 and up to 1000000'),
            ("180", "3 hours", 'Average holding time: "3 hours" is not a number: write seconds '
             '(180), a unit (180 s, 3 min, 0%s05 h) or minutes and seconds (3:00)'
             % self.separator),
            ("180", "25 h", 'Average holding time: "25 h" is outside the accepted holding times, '
             'above 0 and up to 24 h'),
        ]
        for calls, holding, said in cases:
            with self.subTest(calls=calls, holding=holding):
                self.assertEqual(self.use(calls, holding), said)
                self.assertEqual(self.texts()[0], "")

    def test_refused_while_bht_is_the_unknown(self):
        self.element("radioErlang").click()
        self.assertTrue(self.use("180", "180").startswith("BHT (Erl.) is the unknown"))
        self.assertEqual(self.texts()[0], "")


class TrafficFromCallsGerman(TrafficFromCalls):
    language = "de-DE"
    separator = ","
    CASES = [
        ("120,5", "0,05 h", "6,025", "Wrote 6,025 into BHT (Erl.)."),
        ("250", "200", "13,888889", "Wrote 13,888889 into BHT (Erl.), rounded to 6 decimals."),
    ]

    def test_the_traffic_is_then_read_as_typed(self):
        self.use("180", "3 min")
        self.type_into("txtBlocking", "0,05")
        self.element("btnCalc").click()
        self.assertEqual(self.texts(), ["9", "0,05", "14"])

    def test_hints_use_the_comma(self):
        self.assertEqual(self.element("Unit2").text, "a fraction from 0,001 to 0,999")


class CountsOfCalls(PlannerCase):
    """A count of calls read as it was meant, in the planner's mode, and as
    the command line reads it. Under a decimal comma, points between groups
    of three digits may be thousands or the decimal point, so such a count is
    refused with both readings rather than read as a decimal."""
    query = "?mode=planner"
    locale = "C"
    use = TrafficFromCalls.use
    # The calls typed, and what the page says after Use as BHT: the traffic
    # written, or why the count is refused.
    CASES = [
        ("1.200", "Wrote 0.06 into BHT (Erl.)."),
        ("1200", "Wrote 60 into BHT (Erl.)."),
        ("1,200", 'Calls in the busy hour: "1,200" is not a number'),
    ]

    def test_read_as_meant_or_refused_with_both_readings(self):
        for calls, said in self.CASES:
            with self.subTest(calls=calls):
                self.setUp()
                self.type_into("txtErlang", "9")
                self.assertEqual(self.use(calls, "3 min"), said)
                code, out, err = cli("lines", "--calls", calls, "--holding", "3 min",
                                     "--blocking", "0.01", "--explain", locale=self.locale)
                if said.startswith("Wrote "):
                    traffic = said[len("Wrote "):-len(" into BHT (Erl.).")]
                    self.assertEqual(code, 0)
                    self.assertIn("traffic from calls in erlangs: %s\n" % traffic, out.decode())
                    continue
                self.assertEqual(self.texts()[0], "9")
                self.assertEqual(self.focused(), "callsCount")
                self.assertEqual((code, out), (1, b""))
                self.assertEqual(err, "trunkwise-cli: --calls: %s\n"
                                 % said[len("Calls in the busy hour: "):])


class CountsOfCallsGerman(CountsOfCalls):
    language = "de-DE"
    locale = "de_DE.UTF-8"
    CASES = [
        ("1.200", 'Calls in the busy hour: "1.200" could be 1200 or 1,2: write 1200 or 1,2'),
        ("12.340", 'Calls in the busy hour: "12.340" could be 12340 or 12,34: '
         'write 12340 or 12,34'),
        ("1.000.000", 'Calls in the busy hour: "1.000.000" has points between thousands: write 1000000'),
        ("1200", "Wrote 60 into BHT (Erl.)."),
        ("1,2", "Wrote 0,06 into BHT (Erl.)."),
        # Not three digits after the point, or no count of thousands before
        # it: a decimal, as in every other field.
        ("1.20", "Wrote 0,06 into BHT (Erl.)."),
        ("0.200", "Wrote 0,01 into BHT (Erl.)."),
        ("1200.5", "Wrote 60,025 into BHT (Erl.)."),
    ]


class TrafficFromCallsPlanner(TrafficFromCalls):
    query = ""


class TrafficFromCallsPlannerGerman(TrafficFromCallsGerman):
    query = ""

    def test_hints_use_the_comma(self):
        self.assertEqual(self.element("Unit2").text,
                         "a fraction from 1e-30 to 0,999, or a percentage such as 5%")


class CheckFigures(PlannerCase):
    figures_14 = EXPLAINED_14
    separator = "."

    def test_figures_after_each_kind_of_answer(self):
        self.answer("9", "0.05".replace(".", self.separator))
        self.assertEqual(self.figures(), self.figures_14)
        self.element("radioErlang").click()
        self.element("btnCalc").click()
        self.assertEqual([name for name, _ in self.figures()][:2],
                         ["blocking at 9%s700 erlangs" % self.separator,
                          "blocking at 9%s750 erlangs" % self.separator])
        self.assertEqual(self.figures()[0][1], "0%s049281" % self.separator)

    def test_a_message_takes_the_figures_away(self):
        self.answer()
        self.answer("abc")
        self.keys(Keys.ENTER)
        self.assertEqual(self.figures(), [])
        self.assertFalse(self.element("chartFigure").is_displayed())


class CheckFiguresGerman(CheckFigures):
    language = "de-DE"
    figures_14 = comma(EXPLAINED_14)
    separator = ","


class Chart(PlannerCase):
    def test_drawn_with_each_answer_and_given_as_a_table(self):
        self.assertFalse(self.element("chartFigure").is_displayed())
        self.answer()
        chart = self.element("chart")
        self.assertEqual(chart.get_attribute("role"), "img")
        self.assertTrue(chart.get_attribute("aria-label").startswith("Blocking"))
        self.assertIn("0.033785 with 14 lines", chart.get_attribute("aria-label"))
        self.assertEqual(self.driver.execute_script(
            "return document.querySelectorAll('#chart polyline.curve, #chart line.target,"
            " #chart circle.answer').length"), 3)
        self.driver.find_element(By.CSS_SELECTOR, "#chartFigure summary").click()
        rows = self.driver.execute_script(
            "return [...document.querySelectorAll('#chartTable tbody tr')]"
            ".map((r) => [...r.cells].map((c) => c.textContent))")
        self.assertEqual(len(rows), 21)
        self.assertEqual(rows[13], ["14", "0.033785"])
        self.assertEqual(rows[0], ["1", "0.90000"])
        # The marker sits on the curve's point for 14 lines.
        marker, point = self.driver.execute_script("""
            const c = document.querySelector('#chart circle.answer');
            const p = document.querySelector('#chart polyline.curve').points[13];
            return [[+c.getAttribute('cx'), +c.getAttribute('cy')], [p.x, p.y]];""")
        self.assertAlmostEqual(marker[0], point[0], delta=0.1)
        self.assertAlmostEqual(marker[1], point[1], delta=0.1)

    def test_a_blocking_answer_is_the_line(self):
        self.element("radioBlocking").click()
        self.type_into("txtErlang", "9")
        self.type_into("txtLines", "14")
        self.element("btnCalc").click()
        self.assertIn("answer 0.034", self.element("chart").get_attribute("aria-label"))


def cli(*arguments, locale="C"):
    """What trunkwise-cli prints, as bytes, with its exit code."""
    environment = dict(os.environ, LC_ALL=locale)
    run = subprocess.run([CLI, *arguments], capture_output=True, env=environment, check=False)
    return run.returncode, run.stdout, run.stderr.decode()


class Tables(PlannerCase):
    """In the window's mode; the planner's classes below run the same tests."""
    separator = "."
    locale = "C"

    def local(self, text):
        return text.replace(".", self.separator)

    def make(self, lines=None, targets=None, step=None, traffic=None, retry=None):
        if traffic is not None:
            self.driver.find_element(By.XPATH, "//label[normalize-space()="
                                     "'Lines for traffic values']").click()
        values = (("Table lines", lines), ("Table traffic values", traffic),
                  ("Table targets", targets), ("Table step", step), ("Table retry", retry))
        for name, text in values:
            if text is not None:
                field = self.named(name)
                field.clear()
                if len(text) > 100:
                    # Hundreds of values are pasted, as a user enters them:
                    # typed, each key would cost the browser tens of
                    # milliseconds of processor time.
                    self.driver.execute_script("arguments[0].focus()", field)
                    self.driver.execute_cdp_cmd("Input.insertText", {"text": text})
                else:
                    field.send_keys(text)
        self.named("Make table").click()
        return self.element("tableOutcome").text

    def shown(self):
        return self.driver.execute_script("""
            const table = document.getElementById('table');
            return [...table.rows].map((row) => [...row.cells].map((cell) => cell.textContent));""")

    def downloaded(self, name="Download CSV", file="trunkwise-table.csv"):
        link = self.named(name)
        self.assertEqual(link.get_attribute("download"), file)
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            fetch(arguments[0]).then((r) => r.arrayBuffer())
                .then((b) => done([...new Uint8Array(b)]));""", link.get_attribute("href"))

    # The page's fields, the command line's options for them, and the
    # header's first cell as the page shows it.
    CSV_TABLES = [
        ({}, [], "lines"),
        ({"retry": "0.4"}, ["--retry", "0.4"], "lines (retry 0.4)"),
        ({"retry": "40%"}, ["--retry", "40%"], "lines (retry 40%)"),
        ({"retry": "0"}, ["--retry", "0"], "lines"),
        ({"traffic": "10 13.5", "retry": "0.4"}, ["--lines-for", "10", "13.5", "--retry", "0.4"],
         "erlangs (retry 0.4)"),
    ]

    def test_tables_as_the_command_line_prints_them(self):
        self.assertEqual(self.named("Table lines").get_attribute("value"), "1-180")
        self.assertEqual(self.named("Table targets").get_attribute("value"),
                         self.local("0.001 0.002 0.005 0.01 0.02 0.05 0.1"))
        self.assertEqual(self.named("Table retry").get_attribute("value"), "")
        for fields, arguments, key in self.CSV_TABLES:
            with self.subTest(fields=fields):
                self.setUp()
                said = self.make(**{name: self.local(value) for name, value in fields.items()})
                code, csv, _ = cli("table", *map(self.local, arguments), "--csv",
                                   locale=self.locale)
                self.assertEqual(code, 0)
                rows = [line.split(",") for line in csv.decode().splitlines()]
                self.assertEqual(said, "%d rows." % (len(rows) - 1))
                self.assertEqual(bytes(self.downloaded()), csv)
                self.assertEqual(self.shown(), [[self.local(cell) for cell in row] for row in rows])
                self.assertEqual(self.shown()[0][0], self.local(key))

    def test_reverse_table_and_typed_targets(self):
        traffic = self.local("10 13.5")
        targets = self.local("0.01 0.02")
        self.assertEqual(self.make(traffic=traffic, targets=targets), "2 rows.")
        _, csv, _ = cli("table", "--lines-for", "10", "13.5", "--blocking", "0.01", "0.02", "--csv")
        self.assertEqual(bytes(self.downloaded()), csv)
        self.assertEqual(self.shown(), [["erlangs", targets.split()[0], targets.split()[1]],
                                        ["10", "18", "17"], [self.local("13.5"), "22", "21"]])

    # Only a language with a decimal comma needs a CSV of its own: the one
    # the command line writes for a spreadsheet set to that locale.
    def test_csv_for_spreadsheets_beside_a_comma(self):
        for fields, arguments in (({}, []),
                                  ({"traffic": self.local("10 13.5"),
                                    "targets": self.local("0.01 0.02")},
                                   ["--lines-for", "10", "13.5", "--blocking", "0.01", "0.02"]),
                                  ({"retry": self.local("0.4")}, ["--retry", self.local("0.4")]),
                                  ({"retry": "40%"}, ["--retry", "40%"])):
            with self.subTest(fields=fields):
                self.setUp()
                self.make(**fields)
                link = self.element("tableCsvLocal")
                if self.separator == ".":
                    self.assertFalse(link.is_displayed())
                    continue
                code, csv, _ = cli("table", *arguments, "--csv-locale", locale=self.locale)
                self.assertEqual(code, 0)
                self.assertIn(b";", csv)
                self.assertEqual(bytes(self.downloaded("Download CSV for spreadsheets",
                                                       "trunkwise-table-spreadsheet.csv")), csv)

    def test_header_stays_in_view(self):
        self.make(lines="1-300")
        offsets = self.driver.execute_script("""
            const box = document.getElementById('tableScroll');
            box.scrollTop = box.scrollHeight;
            const head = document.querySelector('#table thead th');
            return [head.getBoundingClientRect().top - box.getBoundingClientRect().top,
                    box.scrollTop];""")
        self.assertLess(abs(offsets[0]), 2)
        self.assertGreater(offsets[1], 1000)

    # The command line's options for each of the page's fields, and the
    # values refused, each with the command line's own reason.
    REFUSALS = [
        ("Table lines", "--lines", {"lines": "5-3"}, ["--lines", "5-3"]),
        ("Table lines", "--lines", {"lines": "1-2.5"}, ["--lines", "1-2.5"]),
        ("Table targets", "--blocking", {"targets": "0.05 1.5"}, ["--blocking", "0.05", "1.5"]),
        ("Table step", "--step", {"step": "0.0000761"}, ["--step", "0.0000761"]),
        ("Table step", "--step", {"lines": "1-500", "targets": "0.999", "step": "0.000001"},
         ["--lines", "1-500", "--blocking", "0.999", "--step", "0.000001"]),
        ("Table traffic values", "--lines-for", {"traffic": "10 abc"}, ["--lines-for", "10", "abc"]),
        ("Table retry", "--retry", {"retry": "1.5"}, ["--retry", "1.5"]),
        ("Table retry", "--retry", {"retry": "x"}, ["--retry", "x"]),
        ("Table retry", "--retry", {"traffic": "10", "retry": "-0.1"},
         ["--lines-for", "10", "--retry", "-0.1"]),
    ]

    def test_refusals_give_the_command_line_reasons(self):
        for name, option, fields, arguments in self.REFUSALS:
            with self.subTest(fields=fields):
                self.setUp()
                said = self.make(**{key: self.local(value) for key, value in fields.items()})
                code, out, err = cli("table", *map(self.local, arguments), locale=self.locale)
                self.assertEqual((code, out), (1, b""))
                prefix = "trunkwise-cli: %s: " % option
                self.assertTrue(err.startswith(prefix), err)
                self.assertEqual(said, name + ": " + err[len(prefix):].rstrip("\n"))
                self.assertFalse(self.element("tableScroll").is_displayed())

    LARGER = "; trunkwise-cli table makes larger ones"

    # The page's limits hold for the numbers typed, however they are written,
    # and the hint states the limits the refusals apply.
    def test_page_limits_say_so(self):
        past_lines = 'Table lines: "%s" is outside the accepted line counts, whole numbers from 1 to 500'
        past_traffic = ('Table traffic values: "%s" is outside the accepted traffic, '
                        'above 0 and up to 2000 erlangs')
        for fields, said in (
                ({"lines": "1-501"}, past_lines % "1-501"),
                ({"lines": "1-1e3"}, past_lines % "1-1e3"),
                ({"lines": "1-0001000"}, past_lines % "1-0001000"),
                ({"lines": "1-10e2"}, past_lines % "1-10e2"),
                ({"targets": " ".join(["0.01"] * 11)}, "Table targets: 11 targets, more than the 10 accepted"),
                ({"traffic": " ".join(["5"] * 501)},
                 "Table traffic values: 501 traffic values, more than the 500 accepted"),
                ({"traffic": "5 2000.5"}, past_traffic % self.local("2000.5")),
                ({"traffic": "5 2.001e3"}, past_traffic % self.local("2.001e3"))):
            with self.subTest(fields=fields):
                self.setUp()
                self.assertEqual(self.make(**{key: self.local(value) for key, value in fields.items()}),
                                 said + self.LARGER)
        self.assertIn("The page makes tables of up to 500 lines, or of up to 500 traffic values "
                      "of up to 2000 erlangs, with up to 10 targets,",
                      self.element("tablesHint").text)
        self.setUp()
        self.assertEqual(self.make(lines="1-5e2"), "500 rows.")

    # A refusal takes the table shown before away, download and all, so that
    # it cannot pass for the table refused.
    def test_a_refused_table_clears_the_one_before(self):
        for fields in ({"lines": "1-1e3"}, {"step": self.local("0.0000761")}, {"traffic": ""}):
            with self.subTest(fields=fields):
                self.setUp()
                self.assertEqual(self.make(lines="1-5"), "5 rows.")
                self.assertTrue(self.element("tableScroll").is_displayed())
                said = self.make(**fields)
                self.assertTrue(said.startswith("Table "), said)
                self.assertEqual(self.shown(), [])
                self.assertFalse(self.element("tableScroll").is_displayed())
                self.assertFalse(self.element("tableDownload").is_displayed())


class TablesGerman(Tables):
    language = "de-DE"
    separator = ","
    locale = "de_DE.UTF-8"


class TablesAsTyped(PlannerCase):
    """Ranges with a step, lists split as the hint says, and the defaults
    whole, in both modes of the page, as the command line reads them."""
    separator = "."
    locale = "C"
    local = Tables.local
    make = Tables.make
    shown = Tables.shown
    downloaded = Tables.downloaded
    MODES = ("?mode=window", "?mode=planner")
    # The fields, as typed with the language's separator, and the command
    # line's options for the same table.
    TABLES = [
        ({"lines": "10-40/10", "targets": "0.01;0.05"},
         ["--lines", "10-40/10", "--blocking", "0.01", "0.05"]),
        ({"traffic": "10-30/10 13.5", "targets": "0.01 0.02"},
         ["--lines-for", "10-30/10", "13.5", "--blocking", "0.01", "0.02"]),
        ({"lines": "1-5", "targets": "5 % 1%", "step": ""},
         ["--lines", "1-5", "--blocking", "5%", "1%", "--step="]),
        ({"targets": "0.01,0.05"}, ["--blocking", "0.01", "0.05"]),
    ]
    HINT = "blocking targets, separated by spaces, semicolons or commas"

    def test_ranges_and_lists_as_the_command_line_prints_them(self):
        for query in self.MODES:
            for fields, arguments in self.TABLES:
                with self.subTest(query=query, fields=fields):
                    self.query = query
                    self.setUp()
                    said = self.make(**{name: self.local(value) for name, value in fields.items()})
                    code, csv, err = cli("table", *map(self.local, arguments), "--csv",
                                         locale=self.locale)
                    self.assertEqual(code, 0, err)
                    rows = [line.split(",") for line in csv.decode().splitlines()]
                    self.assertEqual(said, "%d rows." % (len(rows) - 1))
                    self.assertEqual(bytes(self.downloaded()), csv)
                    self.assertEqual(self.shown(),
                                     [[self.local(cell) for cell in row] for row in rows])

    # The page's field, its text and the command line's option and words for
    # the same refusal.
    REFUSALS = [
        ("Table traffic values", {"traffic": "5 10-200"}, "--lines-for", ["5", "10-200"]),
        ("Table traffic values", {"traffic": "0.5-5"}, "--lines-for", ["0.5-5"]),
        ("Table traffic values", {"traffic": "10/2"}, "--lines-for", ["10/2"]),
        ("Table lines", {"lines": "1-100/2.5"}, "--lines", ["1-100/2.5"]),
        ("Table targets", {"targets": "0.01;1"}, "--blocking", ["0.01;1"]),
    ]

    def test_refusals_give_the_command_line_reasons(self):
        for query in self.MODES:
            for name, fields, option, words in self.REFUSALS:
                with self.subTest(query=query, fields=fields):
                    self.query = query
                    self.setUp()
                    said = self.make(**{key: self.local(value) for key, value in fields.items()})
                    code, out, err = cli("table", option, *map(self.local, words),
                                         locale=self.locale)
                    self.assertEqual((code, out), (1, b""))
                    prefix = "trunkwise-cli: %s: " % option
                    self.assertTrue(err.startswith(prefix), err)
                    self.assertEqual(said, name + ": " + err[len(prefix):].rstrip("\n"))
                    self.assertFalse(self.element("tableScroll").is_displayed())

    def test_the_targets_show_whole_and_the_hint_says_how_to_separate_them(self):
        for width in (None, 360):
            for query in self.MODES:
                with self.subTest(width=width, query=query):
                    if width:
                        self.phone(width)
                    self.query = query
                    self.setUp()
                    field = self.named("Table targets")
                    self.assertEqual(field.get_attribute("value"),
                                     self.local("0.001 0.002 0.005 0.01 0.02 0.05 0.1"))
                    self.assertLessEqual(
                        *self.driver.execute_script(
                            "return [arguments[0].scrollWidth, arguments[0].clientWidth]", field))
                    self.assertEqual(self.element("tableTargetsHint").text, self.HINT)
        self.assertEqual(self.element("tableTrafficHint").get_attribute("textContent"),
                         self.HINT.replace("blocking targets", "erlangs") +
                         ", or ranges such as 10-200/10 for every 10 erlangs")


class TablesAsTypedGerman(TablesAsTyped):
    language = "de-DE"
    separator = ","
    locale = "de_DE.UTF-8"
    TABLES = TablesAsTyped.TABLES[:3] + [
        ({"targets": "0.01;0.05 0.1"}, ["--blocking", "0.01", "0.05", "0.1"]),
    ]
    HINT = "blocking targets, separated by spaces or semicolons"


class TablesPlanner(Tables):
    query = ""


class TablesPlannerGerman(TablesGerman):
    query = ""


class TrunkBandwidth(PlannerCase):
    """In the window's mode; the planner's classes below run the same tests."""
    separator = "."
    locale = "C"

    def local(self, text):
        return text.replace(".", self.separator)

    def said(self):
        return self.element("bandwidthOutcome").text

    def sentence(self, lines, total, per_call):
        """Above 1000 kbit/s in Mbit/s too, exactly."""
        mbit = decimal.Decimal(total) / 1000
        mbit = " (%s Mbit/s)" % self.local(format(mbit.normalize(), "f")) if mbit > 1 else ""
        return "%s %s: %s kbit/s%s in each direction, %s kbit/s a call." % (
            lines, "line" if lines == "1" else "lines", self.local(total), mbit,
            self.local(per_call))

    def lines(self):
        return self.element("bandwidthLines").get_attribute("value")

    def shown(self):
        return self.driver.execute_script("""
            const list = document.getElementById('bandwidthFigures');
            return list.hidden ? [] : [...list.querySelectorAll('dt')]
                .map((dt) => [dt.textContent, dt.nextElementSibling.textContent]);""")

    def choose(self, id_, value):
        Select(self.element(id_)).select_by_value(value)

    def test_follows_the_answer_on_screen(self):
        self.assertEqual(self.said(), "")
        self.answer("9", self.local("0.05"))
        self.assertEqual(self.lines(), "14")
        self.assertEqual(self.said(), self.sentence("14", "1220.8", "87.2"))
        self.assertEqual(self.shown(), [["per call in kbit/s", self.local("87.2")],
                                        ["packets per second", "50"],
                                        ["bytes per packet", "218"]])
        self.type_into("bandwidthLines", "1")
        self.assertEqual(self.said(), self.sentence("1", "87.2", "87.2"))
        # The next answer takes the typed count's place, whatever its kind:
        # a blocking or traffic answer with the lines typed for it.
        self.element("radioBlocking").click()
        self.type_into("txtLines", "20")
        self.element("btnCalc").click()
        self.assertEqual(self.lines(), "20")
        self.element("radioErlang").click()
        self.type_into("txtBlocking", self.local("0.01"))
        self.element("btnCalc").click()
        self.assertEqual(self.lines(), "20")
        self.element("radioLines").click()
        self.type_into("txtErlang", "20")
        self.element("btnCalc").click()
        self.assertEqual(self.texts()[2], "30")
        self.assertEqual(self.lines(), "30")
        self.assertEqual(self.said(), self.sentence("30", "2616.0", "87.2"))
        # The lines go with the answer.
        if self.query == "":
            self.element("txtErlang").send_keys("5")
        else:
            self.type_into("txtErlang", "abc")
            self.element("btnCalc").click()
            self.keys(Keys.ENTER)
        self.assertEqual(self.lines(), "")
        self.assertEqual(self.said(), "")

    # The choices, and what the command line prints for the same request.
    CHOICES = [
        ({"bandwidthPtime": "30"}, ["--ptime", "30"]),
        ({"bandwidthCodec": "G.729", "bandwidthPtime": "60"}, ["--codec", "G.729", "--ptime", "60"]),
        ({"bandwidthLink": "wire", "bandwidthSrtp": True}, ["--link", "wire", "--srtp"]),
        ({"bandwidthCodec": "G.726", "bandwidthLink": "ip"}, ["--codec", "G.726", "--link", "ip"]),
    ]

    def test_each_choice_updates_what_the_command_line_prints(self):
        for choices, arguments in self.CHOICES:
            with self.subTest(choices=choices):
                self.setUp()
                self.type_into("bandwidthLines", "14")
                for id_, value in choices.items():
                    if value is True:
                        self.element(id_).click()
                    else:
                        self.choose(id_, value)
                code, out, _ = cli("bandwidth", "--lines", "14", "--explain", *arguments,
                                   locale=self.locale)
                self.assertEqual(code, 0)
                total, *figures = out.decode().splitlines()
                self.assertTrue(self.said().startswith("14 lines: " + total + " kbit/s"),
                                self.said())
                self.assertEqual(self.shown(), [line.split(": ") for line in figures])

    def test_rounded_once_with_the_packet_rate_to_a_decimal(self):
        self.type_into("bandwidthLines", "14")
        self.choose("bandwidthPtime", "30")
        self.assertEqual(self.said(), self.sentence("14", "1112.5", "79.5"))
        self.assertEqual(self.shown()[1], ["packets per second", self.local("33.3")])

    def test_choices_and_their_defaults(self):
        options = lambda id_: [(o.text, o.is_selected()) for o in Select(self.element(id_)).options]
        self.assertEqual(options("bandwidthCodec"), [
            ("G.711 (PCMU, PCMA), 64 kbit/s", True), ("G.722, 64 kbit/s", False),
            ("G.726, 32 kbit/s", False), ("G.729 (G.729a), 8 kbit/s", False)])
        self.assertEqual(options("bandwidthPtime"), [
            ("10 ms", False), ("20 ms", True), ("30 ms", False), ("40 ms", False),
            ("60 ms", False)])
        self.assertEqual(options("bandwidthLink"), [
            ("ip, 0 bytes", False), ("ethernet, 18 bytes", True), ("vlan, 22 bytes", False),
            ("wire, 38 bytes", False)])
        self.assertFalse(self.element("bandwidthSrtp").is_selected())
        self.assertTrue(self.element("bandwidthLinkHint").text.startswith("header 14, FCS 4;"))
        self.choose("bandwidthLink", "wire")
        self.assertTrue(self.element("bandwidthLinkHint").text.startswith(
            "Ethernet with preamble 8 and inter-frame gap 12;"))

    def test_read_out_and_named_for_screen_readers(self):
        self.assertEqual(self.element("bandwidthOutcome").get_attribute("role"), "status")
        names = {id_: self.element(id_).accessible_name for id_ in (
            "bandwidthLines", "bandwidthCodec", "bandwidthPtime", "bandwidthLink",
            "bandwidthSrtp")}
        self.assertEqual(names, {"bandwidthLines": "Trunk lines", "bandwidthCodec": "Codec",
                                 "bandwidthPtime": "Packet time",
                                 "bandwidthLink": "Link overhead", "bandwidthSrtp": "SRTP"})

    def test_refused_counts_say_why_and_show_no_figures(self):
        for typed, reason in (
                ("0", '"0" is outside the accepted line counts, whole numbers from 1 to 10000'),
                (self.local("14.5"), '"%s" is outside the accepted line counts, whole numbers '
                 'from 1 to 10000' % self.local("14.5")),
                ("lots", '"lots" is not a number')):
            with self.subTest(typed=typed):
                self.type_into("bandwidthLines", "14")
                self.type_into("bandwidthLines", typed)
                self.assertEqual(self.said(), "Trunk lines: " + reason)
                self.assertEqual(self.shown(), [])
                self.assertIn("refused", self.element("bandwidthOutcome").get_attribute("class"))
        self.type_into("bandwidthLines", "")
        self.assertEqual(self.said(), "")


class TrunkBandwidthGerman(TrunkBandwidth):
    language = "de-DE"
    separator = ","
    locale = "de_DE.UTF-8"


class TrunkBandwidthPlanner(TrunkBandwidth):
    query = ""


class TrunkBandwidthPlannerGerman(TrunkBandwidthGerman):
    query = ""


class PlannerForm(PlannerCase):
    """The calculator by the planner's rule, as the page opens by default."""
    query = ""
    separator = "."

    def local(self, text):
        return re.sub(r"(\d)\.(\d)", r"\g<1>" + self.separator + r"\2", text)

    def address(self):
        return self.driver.execute_script("return location.search + location.hash")

    def said(self):
        return self.element("calcAnswer").text

    def ask(self, radio, typed):
        self.element(radio).click()
        for field, text in typed.items():
            self.type_into(field, self.local(text))
        self.element("btnCalc").click()


class PlannerMode(PlannerForm):

    def test_first_sight(self):
        self.assertFalse(self.element("windowMode").is_selected())
        self.assertEqual(self.checked(), ["radioLines"])
        self.assertEqual(self.texts(), ["", "", ""])
        self.assertEqual(self.enabled(), [True, True, False])
        self.assertEqual(self.focused(), "txtErlang")
        self.assertEqual([self.element(id_).text for id_ in ("Unit1", "Unit2", "Unit3")], [
            "busy hour traffic, %s to 10000 erlangs" % self.local("0.000001"),
            "a fraction from %s to %s, or a percentage such as 5%%"
            % ("1e-30", self.local("0.999")),
            "lines, whole numbers from 1 to 10000"])
        self.assertFalse(self.element("calcAnswerRow").is_displayed())

    def test_a_line_below_twelve_decades_stays_within_the_chart(self):
        for radio, typed, line in (
                ("radioLines", {"txtErlang": "9", "txtBlocking": "1e-30"},
                 "target 0." + "0" * 29 + "1"),
                ("radioBlocking", {"txtErlang": "5", "txtLines": "30"}, "answer 2.3657e-14")):
            with self.subTest(line=line):
                self.ask(radio, typed)
                self.assertIn(self.local(line), self.element("chart").get_attribute("aria-label"))
                top, bottom, target, answer = self.driver.execute_script("""
                    const axes = [...document.querySelectorAll('#chart line.axis')]
                        .map((l) => +l.getAttribute('y1'));
                    const circle = document.querySelector('#chart circle.answer');
                    return [Math.min(...axes), Math.max(...axes),
                            +document.querySelector('#chart line.target').getAttribute('y1'),
                            circle && +circle.getAttribute('cy')];""")
                self.assertTrue(top <= target <= bottom, (top, target, bottom))
                self.assertIsNotNone(answer)
                self.assertTrue(top <= answer <= bottom, (top, answer, bottom))

    # unknown, what is typed, the three fields then, the sentence, the address.
    ANSWERS = [
        ("radioLines", {"txtErlang": "9", "txtBlocking": "0.05"}, ["9", "0.05", "14"],
         "9 erlangs need 14 lines for a blocking of at most 0.05; on 14 lines they block "
         "0.033785, or 3.3785 %.", "?unknown=lines&traffic=9&blocking=0.05&mode=planner"),
        ("radioLines", {"txtErlang": "9", "txtBlocking": "5%"}, ["9", "5%", "14"],
         "9 erlangs need 14 lines for a blocking of at most 0.05; on 14 lines they block "
         "0.033785, or 3.3785 %.", "?unknown=lines&traffic=9&blocking=0.05&mode=planner"),
        ("radioBlocking", {"txtErlang": "9", "txtLines": "14"}, ["9", "0.033785", "14"],
         "9 erlangs on 14 lines block 0.033785, or 3.3785 %.",
         "?unknown=blocking&traffic=9&lines=14&mode=planner"),
        ("radioBlocking", {"txtErlang": "35", "txtLines": "48"}, ["35", "0.0067209", "48"],
         "35 erlangs on 48 lines block 0.0067209, or 0.67209 %.",
         "?unknown=blocking&traffic=35&lines=48&mode=planner"),
        ("radioErlang", {"txtLines": "14", "txtBlocking": "0.05"}, ["9.729", "0.05", "14"],
         "14 lines carry at most 9.729 erlangs within a blocking of 0.05.",
         "?unknown=traffic&blocking=0.05&lines=14&mode=planner"),
        ("radioErlang", {"txtLines": "1", "txtBlocking": "0.05"}, ["0.052", "0.05", "1"],
         "1 line carries at most 0.052 erlangs within a blocking of 0.05.",
         "?unknown=traffic&blocking=0.05&lines=1&mode=planner"),
        ("radioLines", {"txtErlang": "200", "txtBlocking": "0.01"}, ["200", "0.01", "221"],
         "200 erlangs need 221 lines for a blocking of at most 0.01; on 221 lines they block "
         "0.0098936, or 0.98936 %.", "?unknown=lines&traffic=200&blocking=0.01&mode=planner"),
    ]

    def test_answers_in_the_field_in_a_sentence_and_in_the_address(self):
        for radio, typed, texts, sentence, query in self.ANSWERS:
            with self.subTest(radio=radio, typed=typed):
                self.setUp()
                self.ask(radio, typed)
                self.assertEqual(self.texts(), [self.local(text) for text in texts])
                self.assertEqual(self.said(), self.local(sentence))
                self.assertEqual(self.element("calcAnswer").get_attribute("role"), "status")
                self.assertEqual(self.address(), query)
                self.assertEqual(self.boxes(), [])
                # The address reopens the same answer, with this browser's separator.
                self.load(query)
                self.assertEqual(self.texts(), [self.local(text.replace("5%", "0.05"))
                                                for text in texts])
                self.assertEqual(self.said(), self.local(sentence))

    def test_the_fragment_stays_for_the_section_links(self):
        self.driver.find_element(By.LINK_TEXT, "Tables").click()
        self.ask("radioLines", {"txtErlang": "9", "txtBlocking": "0.05"})
        self.assertEqual(self.address(),
                         "?unknown=lines&traffic=9&blocking=0.05&mode=planner#tablesSection")

    def test_refusal_beside_the_form_names_the_field(self):
        self.ask("radioLines", {"txtErlang": "9", "txtBlocking": "0.05"})
        for typed, field, said in (
                ({"txtErlang": "nine"}, "txtErlang", 'BHT (Erl.): "nine"'),
                ({"txtErlang": "9", "txtBlocking": "1.5"}, "txtBlocking",
                 'Blocking: "%s"' % self.local("1.5")),
                ({"txtErlang": ""}, "txtErlang", 'BHT (Erl.): ""')):
            with self.subTest(typed=typed):
                for id_, text in typed.items():
                    self.type_into(id_, self.local(text))
                self.element("btnCalc").click()
                alert = self.element("calcAlert")
                self.assertEqual(alert.get_attribute("role"), "alert")
                self.assertTrue(alert.text.startswith(said), alert.text)
                self.assertEqual(self.boxes(), [])
                self.assertEqual(self.focused(), field)
                self.assertEqual(self.element(field).get_attribute("aria-invalid"), "true")
                self.assertEqual(self.texts()[2], "")
                self.assertFalse(self.element("calcAnswerRow").is_displayed())
        self.ask("radioLines", {"txtErlang": "9", "txtBlocking": "0.05"})
        self.assertEqual(self.element("calcAlert").text, "")

    # A percentage keeps the fraction's bound on decimal places, and a
    # refusal says which bound the text passed.
    def test_too_long_a_value_says_which_bound(self):
        for typed, said in (
                ("1.23456789012345678901234e-9", "has more than 30 decimal places"),
                ("1.23456789012345678901234e-7%",
                 "has more than 28 decimal places as a percentage"),
                ("1.0000000000000000000000000000001", "has more than 30 significant digits")):
            with self.subTest(typed=typed):
                self.ask("radioLines", {"txtErlang": "9", "txtBlocking": typed})
                self.assertEqual(self.element("calcAlert").text,
                                 'Blocking: "%s" %s' % (self.local(typed), said))

    def test_a_new_unknown_empties_its_field_and_keeps_the_others(self):
        self.ask("radioLines", {"txtErlang": "9", "txtBlocking": "0.05"})
        for radio, texts in (("radioErlang", ["", "0.05", "14"]),
                             ("radioBlocking", ["", "", "14"]),
                             ("radioLines", ["", "", ""])):
            with self.subTest(radio=radio):
                self.element(radio).click()
                self.assertEqual(self.texts(), [self.local(text) for text in texts])
                self.assertFalse(self.element("calcAnswerRow").is_displayed())

    def selection(self, id_):
        return self.driver.execute_script(
            "const f = document.getElementById(arguments[0]);"
            "return [f.selectionStart, f.selectionEnd, f.value.length];", id_)

    def test_an_answer_left_in_a_field_is_selected_whole_on_its_first_click(self):
        self.ask("radioBlocking", {"txtErlang": "35", "txtLines": "48"})
        self.assertEqual(self.texts()[1], self.local("0.0067209"))
        self.element("radioErlang").click()
        self.element("txtBlocking").click()
        self.assertEqual(self.selection("txtBlocking"), [0, 9, 9])
        self.element("txtBlocking").send_keys("1%")
        self.element("btnCalc").click()
        self.assertEqual(self.texts(), [self.local("36.108"), "1%", "48"])

    def test_a_second_click_places_the_caret_and_typed_text_is_not_selected(self):
        self.ask("radioBlocking", {"txtErlang": "35", "txtLines": "48"})
        self.element("radioErlang").click()
        self.element("txtBlocking").click()
        self.element("txtBlocking").click()
        start, end, _ = self.selection("txtBlocking")
        self.assertEqual(start, end)
        # Typed by the user: a click places the caret, as anywhere else.
        self.element("txtLines").click()
        start, end, _ = self.selection("txtLines")
        self.assertEqual(start, end)

    def test_typing_takes_the_answer_figures_and_chart_away(self):
        self.ask("radioLines", {"txtErlang": "9", "txtBlocking": "0.05"})
        self.assertTrue(self.element("chartFigure").is_displayed())
        self.element("txtErlang").send_keys("5")
        self.assertEqual(self.texts(), ["95", self.local("0.05"), ""])
        self.assertFalse(self.element("calcAnswerRow").is_displayed())
        self.assertEqual(self.figures(), [])
        self.assertFalse(self.element("chartFigure").is_displayed())
        self.assertEqual(self.address(), "?mode=planner")

    def status(self):
        return self.element("status").text

    def radio_names(self):
        return [self.element(id_).accessible_name for id_ in page_test.RADIOS]

    def test_switching_mode_keeps_what_is_typed(self):
        self.ask("radioBlocking", {"txtErlang": "9", "txtLines": "14"})
        self.assertEqual(self.radio_names(),
                         ["BHT unknown", "Blocking unknown", "Lines unknown"])
        self.element("windowMode").click()
        self.assertEqual(self.address(), "?mode=window")
        self.assertEqual(self.radio_names(), ["Unknown"] * 3)
        # The window knows no retries.
        self.assertFalse(self.element("txtRetry").is_displayed())
        # Lines unknown, as at the window's first sight, each text kept that
        # the window takes.
        self.assertEqual(self.checked(), ["radioLines"])
        self.assertEqual(self.texts(), ["9", self.local("0.033785"), ""])
        self.assertEqual(self.enabled(), [True, True, False])
        self.assertEqual(self.status(),
                         "Lines is empty: the window starts with Lines as the unknown.")
        self.assertEqual(self.element("Unit1").text, "busy hour traffic in erlangs, %s to 180"
                         % self.local("0.1"))
        self.assertFalse(self.element("btnCopyLink").is_displayed())
        self.assertEqual(self.figures(), [])
        # The window's answers and its boxes.
        self.element("btnCalc").click()
        self.assertEqual(self.texts(), ["9", self.local("0.033785"), "15"])
        self.assertEqual(self.status(), "")
        self.type_into("txtErlang", "abc")
        self.element("btnCalc").click()
        self.assertEqual(self.boxes(), [["Information", "You must enter a valid number!", "OK"]])
        self.keys(Keys.ENTER)
        self.type_into("txtErlang", "9")
        # Back in the planner's mode: every text, and the checked radio's
        # quantity as the unknown; the window's answer is not the planner's.
        self.element("radioErlang").click()
        self.element("windowMode").click()
        self.assertEqual(self.address(), "?mode=planner")
        self.assertEqual(self.checked(), ["radioErlang"])
        self.assertEqual(self.texts(), ["", self.local("0.033785"), "15"])
        self.assertEqual(self.enabled(), [False, True, True])
        self.assertEqual(self.status(), "")
        self.assertTrue(self.element("txtRetry").is_displayed())
        self.assertEqual(self.element("Unit3").text, "lines, whole numbers from 1 to 10000")
        self.element("btnCalc").click()
        self.assertEqual(self.texts()[0], self.local("9.858"))
        self.load("?mode=window")
        self.assertTrue(self.element("windowMode").is_selected())
        self.assertFalse(self.element("txtRetry").is_displayed())

    def test_the_window_names_each_text_it_does_not_take(self):
        self.ask("radioLines", {"txtErlang": "5000", "txtBlocking": "5%", "txtRetry": "0.5"})
        self.element("windowMode").click()
        self.assertEqual(self.texts(), ["", "0.001", ""])
        self.assertEqual(self.status(), self.local(
            'BHT (Erl.) is empty: the window does not take "5000". '
            'Blocking shows 0.001: the window does not take "5%". '
            'Lines is empty: the window starts with Lines as the unknown. '
            'Blocked callers who retry keeps "0.5" for the planner: the window knows no retries.'
        ).replace("shows 0,001", "shows 0.001"))
        self.element("windowMode").click()
        self.assertEqual(self.element("txtRetry").get_attribute("value"), self.local("0.5"))
        self.assertEqual(self.texts(), ["", "0.001", ""])

    def test_enter_on_a_focused_button_presses_it(self):
        self.type_into("txtErlang", "9")
        self.type_into("txtBlocking", self.local("0.05"))
        self.element("btnHelp").send_keys(Keys.ENTER)
        self.assertTrue(self.element("Form2").is_displayed())
        self.assertEqual(self.texts()[2], "")
        self.keys(Keys.ESCAPE)
        self.element("txtBlocking").send_keys(Keys.ENTER)
        self.assertEqual(self.texts()[2], "14")
        self.element("btnCopyLink").send_keys(Keys.ENTER)
        # The clipboard answers when it will.
        WebDriverWait(self.driver, 5).until(lambda _: self.element("linkCopied").text != "")
        self.element("windowMode").send_keys(Keys.ENTER)
        self.assertFalse(self.element("windowMode").is_selected())
        self.assertEqual(self.texts()[2], "14")
        self.element("radioLines").send_keys(Keys.ENTER)
        self.assertEqual(self.texts()[2], "14")
        self.assertTrue(self.element("calcAnswerRow").is_displayed())

    def test_its_own_help(self):
        self.element("btnHelp").click()
        self.assertEqual(self.focused(), "plannerHelp")
        self.assertFalse(self.element("Memo1").is_displayed())
        self.assertEqual(self.element("Form2Caption").text, "Trunkwise Planner Help")
        self.assertEqual([h.text for h in self.driver.find_elements(By.CSS_SELECTOR,
                                                                    "#plannerHelp h3")],
                         ["What the planner does", "The window's way", "Percentages",
                          "Callers who retry", "Bandwidth", "Tables", "Busy hour from a call log",
                          "Links"])
        text = self.element("plannerHelp").text
        # The ranges are the core's, as the hints give them.
        for hint in ("Unit1", "Unit3"):
            self.assertIn(self.element(hint).text.split(", ", 1)[1], text)
        self.assertIn(self.local("such as 0.05, or a percentage, 5% or 5 %"), text)
        self.assertNotIn(self.local("0.05").replace(self.separator, "."), text
                         if self.separator != "." else "")
        self.keys(Keys.ESCAPE)
        # The window's mode keeps the window's help.
        self.element("windowMode").click()
        self.element("btnHelp").click()
        self.assertEqual(self.focused(), "Memo1")
        self.assertFalse(self.element("plannerHelp").is_displayed())
        self.assertEqual(self.element("Form2Caption").text, "Trunkwise Help")

    def test_the_link_carries_the_bandwidths_choices(self):
        self.ask("radioLines", {"txtErlang": "9", "txtBlocking": "0.05"})
        Select(self.element("bandwidthCodec")).select_by_value("G.729")
        Select(self.element("bandwidthPtime")).select_by_value("30")
        Select(self.element("bandwidthLink")).select_by_value("wire")
        self.element("bandwidthSrtp").click()
        query = ("?unknown=lines&traffic=9&blocking=0.05&codec=G.729&ptime=30&link=wire&srtp=1"
                 "&mode=planner")
        self.assertEqual(self.address(), query)
        said = self.element("bandwidthOutcome").text
        self.load(query)
        self.assertEqual(self.texts(), ["9", self.local("0.05"), "14"])
        self.assertEqual(self.element("bandwidthOutcome").text, said)
        self.assertTrue(self.element("bandwidthSrtp").is_selected())
        # The defaults stay out of the address.
        Select(self.element("bandwidthCodec")).select_by_value("G.711")
        self.assertEqual(self.address(), query.replace("codec=G.729&", ""))

    def test_tab_goes_in_reading_order_and_on_out_of_the_calculator(self):
        self.element("txtErlang").click()
        ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB, Keys.TAB) \
            .key_up(Keys.SHIFT).perform()
        self.assertEqual(self.focused(), "windowMode")
        visited = []
        for _ in range(7):
            self.keys(Keys.TAB)
            visited.append(self.focused())
        self.assertEqual(visited, ["radioLines", "txtErlang", "txtBlocking", "txtRetry",
                                   "btnCalc", "btnHelp", "callsCount"])

    def test_escape_closes_help_which_covers_no_field(self):
        self.element("btnHelp").click()
        self.assertEqual(self.focused(), "plannerHelp")
        help_top = self.element("Form2").rect["y"]
        for id_ in ("txtErlang", "txtBlocking", "txtLines", "btnCalc"):
            box = self.element(id_).rect
            self.assertLessEqual(box["y"] + box["height"], help_top, id_)
        self.keys(Keys.ESCAPE)
        self.assertFalse(self.element("Form2").is_displayed())
        self.assertEqual(self.focused(), "btnHelp")

    def test_copy_link_copies_the_address(self):
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.ask("radioLines", {"txtErlang": "9", "txtBlocking": "0.05"})
        self.named("Copy link").click()
        self.assertEqual(self.element("linkCopied").text, "Link copied.")
        copied = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            navigator.clipboard.readText().then(done, (error) => done('refused: ' + error));""")
        self.assertEqual(copied, self.driver.current_url)
        self.assertTrue(copied.endswith("?unknown=lines&traffic=9&blocking=0.05&mode=planner"))

    def test_printed_whole_without_controls(self):
        self.ask("radioLines", {"txtErlang": "9", "txtBlocking": "0.05"})
        self.element("btnMakeTable").click()
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.setEmulatedMedia", {"media": ""})
        shown = self.driver.execute_script("""
            const seen = (e) => e.getClientRects().length > 0
                && getComputedStyle(e).visibility !== 'hidden';
            const box = document.getElementById('tableScroll');
            return {
                controls: [...document.querySelectorAll('button, a')].filter(seen)
                    .map((e) => e.id || e.textContent),
                shown: ['txtErlang', 'txtBlocking', 'txtLines', 'calcAnswer', 'checkFigures',
                        'chart', 'table'].filter((id) => seen(document.getElementById(id))),
                cut: box.scrollHeight - box.clientHeight,
                rows: document.querySelectorAll('#table tbody tr').length};""")
        self.assertEqual(shown["controls"], [])
        self.assertEqual(shown["shown"], ["txtErlang", "txtBlocking", "txtLines", "calcAnswer",
                                          "checkFigures", "chart", "table"])
        self.assertEqual(shown["cut"], 0)
        self.assertEqual(shown["rows"], 180)

    def test_the_chart_keeps_at_most_500_points(self):
        for traffic, lines in (("2000", "2050"), ("9", "14")):
            with self.subTest(traffic=traffic):
                self.ask("radioLines", {"txtErlang": traffic, "txtBlocking": "0.01"})
                answer = self.texts()[2]
                rows = self.driver.execute_script(
                    "return [...document.querySelectorAll('#chartTable tbody th')]"
                    ".map((th) => Number(th.textContent))")
                points = self.driver.execute_script(
                    "return document.querySelector('#chart polyline.curve').points.length")
                self.assertLessEqual(len(rows), 500)
                self.assertEqual(rows, sorted(set(rows)))
                self.assertEqual(rows[0], 1)
                self.assertIn(int(answer), rows)
                self.assertLessEqual(points, 500)
                if int(answer) > 400:
                    self.assertEqual(len(rows), 500)
                    gaps = {b - a for a, b in zip(rows, rows[1:])}
                    self.assertLessEqual(max(gaps) - min(gaps), max(gaps) // 2 + 1)
                else:
                    self.assertEqual(rows, list(range(1, len(rows) + 1)))

    def test_axe_finds_nothing_with_an_answer_a_refusal_and_help(self):
        self.ask("radioLines", {"txtErlang": "9", "txtBlocking": "0.05"})
        self.element("btnHelp").click()
        self.assertEqual(self.axe_violations(), [])
        self.type_into("txtErlang", "nine")
        self.element("btnCalc").click()
        self.assertEqual(self.axe_violations(), [])

    def test_fits_a_phone(self):
        self.phone(360)
        self.ask("radioLines", {"txtErlang": "9", "txtBlocking": "0.05"})
        self.element("btnHelp").click()
        overflow = self.driver.execute_script("""
            const width = document.documentElement.clientWidth;
            return [...document.querySelectorAll('body *')]
                .filter((e) => e.getBoundingClientRect().right > width + 0.5
                        && !e.closest('.table-scroll'))
                .map((e) => e.tagName + '#' + e.id);""")
        self.assertEqual(overflow, [])


class PlannerModeGerman(PlannerMode):
    language = "de-DE"
    separator = ","


# 100 erlangs on 118 lines with half the blocked callers retrying, checked
# against a fixed point solved in 60-digit decimals.
RETRIED_118 = [
    ["blocking with 117 lines", "0.010776"],
    ["blocking with 118 lines", "0.0089453"],
    ["blocking with 119 lines", "0.0073813"],
    ["carried traffic in erlangs", "99.551"],
    ["lost traffic in erlangs", "0.44928"],
    ["mean occupancy per line", "0.84365"],
    ["offered traffic with retries in erlangs", "100.45"],
    ["retried traffic in erlangs", "0.44928"],
    ["share of callers finally lost", "0.0044928"],
]

UNSETTLED = "every blocked caller retries and the traffic reaches the lines."


class Retries(PlannerForm):
    """Blocked callers who retry, in the planner's calculator."""

    def retry_text(self):
        return self.element("txtRetry").get_attribute("value")

    def test_named_with_its_range_and_read_after_blocking(self):
        field = self.element("txtRetry")
        self.assertEqual(field.accessible_name, "Blocked callers who retry")
        self.assertEqual(self.element("Unit4").text,
                         "a fraction from 0 to 1, or a percentage such as 40%; empty for none")
        self.assertEqual(field.get_attribute("inputmode"), "decimal")
        # Seen where it is read: the groups from left to right and top to
        # bottom come in the order of the page, at any width.
        for width in (1100, 360):
            with self.subTest(width=width):
                if width < 500:
                    self.phone(width)
                boxes = self.driver.execute_script("""
                    return [...document.querySelectorAll('.client .groupbox')].map((box) => {
                        const r = box.getBoundingClientRect();
                        return [box.id, Math.round(r.top), Math.round(r.left)];});""")
                self.assertEqual([id_ for id_, _, _ in sorted(boxes, key=lambda b: (b[1], b[2]))],
                                 ["GroupBox1", "GroupBox2", "GroupBox4", "GroupBox3"])

    # unknown, what is typed, the four fields then, the retry field when the
    # address opens again, the sentence, the address.
    RETRY_ANSWERS = [
        ("radioLines", {"txtErlang": "100", "txtBlocking": "0.01", "txtRetry": "0.5"},
         ["100", "0.01", "118"], "0.5", "0.5",
         "100 erlangs with a retry share of 0.5 need 118 lines for a blocking per attempt of at "
         "most 0.01; on 118 lines they block 0.0089453, or 0.89453 %, per attempt.",
         "?unknown=lines&traffic=100&blocking=0.01&retry=0.5&mode=planner"),
        ("radioLines", {"txtErlang": "100", "txtBlocking": "0.01", "txtRetry": "50%"},
         ["100", "0.01", "118"], "50%", "0.5",
         "100 erlangs with a retry share of 0.5 need 118 lines for a blocking per attempt of at "
         "most 0.01; on 118 lines they block 0.0089453, or 0.89453 %, per attempt.",
         "?unknown=lines&traffic=100&blocking=0.01&retry=0.5&mode=planner"),
        # No retries, however written, is the plain answer and its address.
        ("radioLines", {"txtErlang": "100", "txtBlocking": "0.01", "txtRetry": ""},
         ["100", "0.01", "117"], "", "",
         "100 erlangs need 117 lines for a blocking of at most 0.01; on 117 lines they block "
         "0.0097901, or 0.97901 %.", "?unknown=lines&traffic=100&blocking=0.01&mode=planner"),
        ("radioLines", {"txtErlang": "100", "txtBlocking": "0.01", "txtRetry": "0"},
         ["100", "0.01", "117"], "0", "",
         "100 erlangs need 117 lines for a blocking of at most 0.01; on 117 lines they block "
         "0.0097901, or 0.97901 %.", "?unknown=lines&traffic=100&blocking=0.01&mode=planner"),
        ("radioBlocking", {"txtErlang": "100", "txtLines": "118", "txtRetry": "0.5"},
         ["100", "0.0089453", "118"], "0.5", "0.5",
         "100 erlangs with a retry share of 0.5 on 118 lines block 0.0089453, or 0.89453 %, per "
         "attempt.",
         "?unknown=blocking&traffic=100&lines=118&retry=0.5&mode=planner"),
        ("radioErlang", {"txtLines": "118", "txtBlocking": "0.01", "txtRetry": "0.5"},
         ["100.561", "0.01", "118"], "0.5", "0.5",
         "118 lines carry at most 100.561 erlangs with a retry share of 0.5 within a blocking "
         "per attempt of 0.01.", "?unknown=traffic&blocking=0.01&lines=118&retry=0.5&mode=planner"),
        ("radioLines", {"txtErlang": "10", "txtBlocking": "0.01", "txtRetry": "1"},
         ["10", "0.01", "18"], "1", "1",
         "10 erlangs with a retry share of 1 need 18 lines for a blocking per attempt of at most "
         "0.01; on 18 lines they block 0.0075936, or 0.75936 %, per attempt.",
         "?unknown=lines&traffic=10&blocking=0.01&retry=1&mode=planner"),
    ]

    def test_answers_and_their_link_with_retries(self):
        for radio, typed, texts, retry, reopened, sentence, query in self.RETRY_ANSWERS:
            with self.subTest(radio=radio, typed=typed):
                self.setUp()
                self.ask(radio, typed)
                self.assertEqual(self.texts(), [self.local(text) for text in texts])
                self.assertEqual(self.retry_text(), self.local(retry))
                self.assertEqual(self.said(), self.local(sentence))
                self.assertEqual(self.address(), query)
                self.load(query)
                self.assertEqual(self.texts(), [self.local(text) for text in texts])
                self.assertEqual(self.retry_text(), self.local(reopened))
                self.assertEqual(self.said(), self.local(sentence))

    def test_refusals_name_the_field(self):
        for typed, field, said in (
                ({"txtRetry": "1.5"}, "txtRetry", 'Blocked callers who retry: "%s" is outside '
                 'the accepted retry shares, 0 to 1' % self.local("1.5")),
                ({"txtRetry": "150%"}, "txtRetry", 'Blocked callers who retry: "150%" is '
                 'outside the accepted retry shares, 0 to 1'),
                ({"txtRetry": "x"}, "txtRetry", 'Blocked callers who retry: "x" is not a number')):
            with self.subTest(typed=typed):
                self.ask("radioLines", dict({"txtErlang": "100", "txtBlocking": "0.01"}, **typed))
                self.assertEqual(self.element("calcAlert").text, said)
                self.assertEqual(self.focused(), field)
                self.assertEqual(self.element(field).get_attribute("aria-invalid"), "true")
                self.assertEqual(self.texts()[2], "")
                self.assertFalse(self.element("calcAnswerRow").is_displayed())
        # Every blocked caller retrying on no more lines than erlangs: no
        # steady state, hence no blocking to give.
        self.ask("radioBlocking", {"txtErlang": "10", "txtLines": "10", "txtRetry": "1"})
        self.assertTrue(self.element("calcAlert").text.startswith(
            "Blocking: there is no steady state"), self.element("calcAlert").text)
        self.assertEqual(self.texts()[1], "")
        self.assertEqual(self.boxes(), [])

    def test_typing_a_share_takes_the_answer_away(self):
        self.ask("radioLines", {"txtErlang": "100", "txtBlocking": "0.01", "txtRetry": "0.5"})
        self.element("txtRetry").send_keys("5")
        self.assertEqual(self.texts(), ["100", self.local("0.01"), ""])
        self.assertFalse(self.element("calcAnswerRow").is_displayed())
        self.assertEqual(self.figures(), [])
        self.assertFalse(self.element("chartFigure").is_displayed())
        self.assertEqual(self.address(), "?mode=planner")
        self.keys(Keys.ENTER)
        self.assertEqual(self.retry_text(), self.local("0.55"))
        self.assertTrue(self.said().startswith(
            "100 erlangs with a retry share of %s need" % self.local("0.55")), self.said())

    def test_figures_add_the_retried_traffic(self):
        self.ask("radioLines", {"txtErlang": "100", "txtBlocking": "0.01", "txtRetry": "0.5"})
        self.assertEqual(self.element("checkFor").text, self.local(
            "For 100 erlangs with a retry share of 0.5, a blocking target of 0.01 per attempt "
            "and 118 lines:"))
        self.assertEqual(self.figures(), [[name, self.local(value)] for name, value in RETRIED_118])

    def chart_rows(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#chartTable tbody tr')]"
            ".map((r) => [...r.cells].map((c) => c.textContent))")

    def test_chart_of_the_blocking_per_attempt(self):
        self.ask("radioLines", {"txtErlang": "100", "txtBlocking": "0.01", "txtRetry": "0.5"})
        label = self.element("chart").get_attribute("aria-label")
        self.assertTrue(label.startswith(
            self.local("Blocking per attempt against lines at 100 erlangs with a retry share of "
                       "0.5, on a log scale: 0.0089453 with 118 lines")), label)
        self.assertEqual(self.element("chartTableBlocking").get_attribute("textContent"),
                         "blocking per attempt")
        self.assertIn("blocking per attempt, log scale",
                      self.element("chart").get_attribute("textContent"))
        rows = self.chart_rows()
        self.assertEqual(rows[116:119], [["117", self.local("0.010776")],
                                         ["118", self.local("0.0089453")],
                                         ["119", self.local("0.0073813")]])
        self.assertFalse(self.element("chartUnsettled").is_displayed())

    # fresh traffic with every blocked caller retrying, what the chart then
    # says, and its first count that settles.
    UNSETTLED_CHARTS = [
        ("10", "No steady state at 10 lines or fewer: " + UNSETTLED, 11, "0.45919"),
        ("1.5", "No steady state at 1 line: " + UNSETTLED, 2, "0.58856"),
        ("0.5", "", 1, "0.50000"),
    ]

    def test_no_steady_state_draws_nothing_and_says_why(self):
        for traffic, said, first, blocking in self.UNSETTLED_CHARTS:
            with self.subTest(traffic=traffic):
                self.ask("radioLines", {"txtErlang": traffic, "txtBlocking": "0.01",
                                        "txtRetry": "1"})
                self.assertEqual(self.element("chartUnsettled").get_attribute("textContent"), said)
                self.assertEqual(self.element("chartUnsettled").is_displayed(), said != "")
                if said:
                    self.assertIn(said, self.element("chart").get_attribute("aria-label"))
                rows = self.chart_rows()
                self.assertEqual(rows[:first], [[str(n), "none: no steady state"]
                                                for n in range(1, first)] +
                                 [[str(first), self.local(blocking)]])
                # The curve starts at the first count that settles.
                xs = self.driver.execute_script("""
                    const curve = document.querySelector('#chart polyline.curve');
                    return [...curve.points].map((p) => p.x);""")
                self.assertEqual(len(xs), len(rows) - first + 1)


class RetriesGerman(Retries):
    language = "de-DE"
    separator = ","


def shard_suite(index, count, module=None):
    """Every count-th test of module (this one unless given), from index, in
    the file's order. By test rather than by class: a class of slow tests
    would hold its shard long after the others end."""
    module = module or sys.modules[__name__]
    classes = [case for case in vars(module).values()
               if isinstance(case, type) and issubclass(case, unittest.TestCase)]
    names = list(vars(module))
    classes.sort(key=lambda case: names.index(case.__name__))
    tests = [test for case in classes
             for test in unittest.defaultTestLoader.loadTestsFromTestCase(case)]
    return unittest.TestSuite(tests[index::count])


if __name__ == "__main__":
    shard = None
    if len(sys.argv) > 1 and sys.argv[1].startswith("--shard="):
        shard = [int(part) for part in sys.argv.pop(1)[len("--shard="):].split("/")]
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    CLI = os.path.abspath(sys.argv.pop(2))
    page_test.PAGE = os.path.abspath(sys.argv.pop(1))
    if not os.path.exists(page_test.PAGE):
        sys.exit("No page at %s: build it with tools/build-web.sh" % page_test.PAGE)
    if not os.path.exists(AXE):
        sys.exit("No axe-core at %s: run npm ci in tests/web" % AXE)
    if shard:
        result = unittest.TextTestRunner(verbosity=2).run(shard_suite(*shard))
        sys.exit(not result.wasSuccessful())
    unittest.main(verbosity=2)
