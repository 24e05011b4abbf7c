#!/usr/bin/env python3
"""The planner's busy hour from call logs in a real browser: each layout the
command line reads gives the command line's report, refusals, Cancel, gzip,
sizing a load in the calculator, the downloads and the link.

Usage: busy_hour_test.py [--shard=I/N] PATH/TO/index.html PATH/TO/trunkwise-cli
The logs are small files written for the run; the report, the refusals and
the downloads are compared with what trunkwise-cli prints for the same files
in the same locale.
"""

import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.select import Select
from selenium.webdriver.support.ui import WebDriverWait

import page_test
import planner_test
from planner_test import PlannerCase, shard_suite

CLI = None
LOGS = None


def asterisk_row(channel, dst_channel, start, end, duration, disposition, unique_id):
    """A cdr_csv row of 21 fields as Asterisk writes it."""
    answered = disposition == "ANSWERED"
    return ('"","201","300","from-trunk","""Ann Lee"" <201>","%s","%s","Dial",'
            '"SIP/301&SIP/200@pbx,60,tT","%s",%s,"%s",%d,%d,"%s","DOCUMENTATION","%s","","",'
            '"%s","7"\n' % (channel, dst_channel, start, '"%s"' % start if answered else "", end,
                            duration, duration if answered else 0, disposition, unique_id,
                            unique_id))


def freeswitch_row(number, start, end, duration, cause, uuid):
    """A row of FreeSWITCH's example template, 15 fields."""
    return ('"Ann","%s","300","default","%s","%s","%s","%d","%d","%s","%s","","","PCMU","PCMU"\n'
            % (number, start, start, end, duration, duration, cause, uuid))


CSV_HEADER = "start,duration,blocked\n"
# Monday to Saturday; blocked bids on Wednesday and Thursday.
WEEK = (CSV_HEADER + "2024-03-04 10:00:00,3600,0\n2024-03-05 10:00:00,1800,0\n"
        "2024-03-06 10:00:00,900,0\n2024-03-06 10:05:00,0,1\n"
        "2024-03-07 14:00:00,3600,0\n2024-03-07 14:00:00,3600,0\n"
        "2024-03-07 14:10:00,0,1\n2024-03-08 09:00:00,600,0\n"
        "2024-03-09 11:00:00,3600,0\n")

# One small log of each layout the command line reads, by file name.
FIXTURES = {
    # The PBX's own legs are Local/ channels, which a trunk filter leaves out.
    "Master.csv": "".join([
        asterisk_row("SIP/carrier-0001", "SIP/301-0002", "2024-03-04 09:10:00",
                     "2024-03-04 09:40:00", 1800, "ANSWERED", "1.1"),
        asterisk_row("SIP/carrier-0003", "SIP/302-0004", "2024-03-04 09:20:00",
                     "2024-03-04 09:35:00", 900, "ANSWERED", "1.3"),
        asterisk_row("Local/200@from-internal-0005", "SIP/carrier-0006", "2024-03-04 09:30:00",
                     "2024-03-04 10:00:00", 1800, "ANSWERED", "1.5"),
        asterisk_row("SIP/carrier-0007", "", "2024-03-05 11:00:00", "2024-03-05 11:00:20", 20,
                     "NO ANSWER", "1.7"),
        asterisk_row("SIP/carrier-0008", "SIP/301-0009", "2024-03-05 11:05:00",
                     "2024-03-05 11:50:00", 2700, "ANSWERED", "1.8"),
    ]),
    # cdr_custom's sample: numbers quoted, an empty answer as "".
    "custom.csv": ''.join(
        '"Ann <201>","201","300","in","SIP/c-%d","SIP/301-2","Dial","SIP/301,30",'
        '"2024-03-04 %s","","2024-03-04 %s","%d","0","NO ANSWER","DOCUMENTATION","","1.%d","",'
        '"3"\n' % (n, start, end, seconds, n)
        for n, (start, end, seconds) in enumerate([("09:10:00", "09:11:00", 60),
                                                   ("09:20:00", "09:50:00", 1800),
                                                   ("13:00:00", "13:40:00", 2400)])),
    "freeswitch.csv": "".join([
        freeswitch_row("201", "2024-03-04 09:10:00", "2024-03-04 09:40:00", 1800,
                       "NORMAL_CLEARING", "leg-a"),
        freeswitch_row("0000000000", "2024-03-04 09:10:00", "2024-03-04 09:40:00", 1800,
                       "NORMAL_CLEARING", "leg-b"),
        freeswitch_row("202", "2024-03-04 16:00:00", "2024-03-04 16:20:00", 1200,
                       "NORMAL_CLEARING", "leg-c"),
    ]),
    "week.csv": WEEK,
    "sums.csv": "date,start,seconds,erlangs,bids,blocked\n2024-03-04,10:00,900,1.000,1,0\n"
                "2024-03-04,10:15,600,0.667,2,1\n",
    # A spreadsheet's date in the third line.
    "bad.csv": CSV_HEADER + "2024-03-04 09:10:00,1800,0\n2020/2/10 22:41,60,0\n",
    # 1,000 s in the hour from 09:30: 5/18 E, whose blocking on 2 lines,
    # 25/853, the target just reaches; 0.277778 E, rounded up, needs 3.
    "edge.csv": "date,start,seconds,erlangs,bids,blocked\n2024-03-04,10:00,900,1.000,1,0\n"
                "2024-03-04,10:15,100,0.111,1,0\n",
    # Every bid blocked: no traffic, no lines.
    "blocked.csv": CSV_HEADER + "2024-03-04 10:00:00,0,1\n",
}


def write_logs():
    folder = tempfile.mkdtemp(prefix="trunkwise-busy-hour-")
    for name, text in FIXTURES.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as log:
            log.write(text)
    with gzip.open(os.path.join(folder, "week.csv.gz"), "wb") as log:
        log.write(WEEK.encode())
    return folder


def cli(*arguments, locale="C"):
    """What trunkwise-cli busy-hour prints for logs in the run's folder, named
    as the page names them, by their file names alone."""
    environment = dict(os.environ, LC_ALL=locale)
    run = subprocess.run([CLI, "busy-hour", *arguments], capture_output=True, cwd=LOGS,
                         env=environment, check=False)
    return run.returncode, run.stdout, run.stderr.decode()


def table_text(rows):
    """The loads as the command line lays them out: two spaces apart, the
    first three columns on the left, the rest on the right."""
    widths = [max(len(row[column]) for row in rows) for column in range(len(rows[0]))]
    lines = []
    for row in rows:
        cells = [cell.ljust(width) if column < 3 else cell.rjust(width)
                 for column, (cell, width) in enumerate(zip(row, widths))]
        lines.append("  ".join(cells).rstrip(" ") + "\n")
    return "".join(lines)


class BusyHourCase(PlannerCase):
    """The planner, as the page opens by default."""
    query = ""
    separator = "."
    locale = "C"

    def local(self, text):
        return re.sub(r"(\d)\.(\d)", r"\g<1>" + self.separator + r"\2", text)

    def field(self, id_, text):
        """Types into a text field, sets a date or chooses an option."""
        element = self.element(id_)
        self.driver.execute_script("arguments[0].closest('details, section').open = true",
                                   element)
        if element.tag_name == "select":
            Select(element).select_by_value(text)
        elif element.get_attribute("type") == "date":
            self.driver.execute_script("""
                arguments[0].value = arguments[1];
                arguments[0].dispatchEvent(new Event('input', {bubbles: true}));
                arguments[0].dispatchEvent(new Event('change', {bubbles: true}));""",
                                       element, text)
        else:
            element.clear()
            element.send_keys(text)

    def choose(self, *names):
        """Chooses the logs, which the section reads at once, and waits for
        its answer or refusal."""
        # The driver adds the files to those chosen before.
        self.element("busyFiles").clear()
        self.element("busyFiles").send_keys("\n".join(os.path.join(LOGS, name) for name in names))
        self.wait_read()

    def wait_read(self):
        WebDriverWait(self.driver, 30).until(lambda d: d.execute_script("""
            const section = document.getElementById('busyHourSection');
            const said = document.getElementById('busyOutcome').textContent;
            return section.dataset.reading === undefined && said !== ''
                && !said.startsWith('Reading');"""))

    def said(self):
        return self.element("busyOutcome").text

    def shown(self):
        """The answer on screen: its report lines, table rows, notes and
        warnings, and for each load whether it can be sized."""
        return self.driver.execute_script("""
            const texts = (selector) => [...document.querySelectorAll(selector)]
                .map((e) => e.textContent);
            const rows = [...document.getElementById('busyLoads').rows].map((row) =>
                [...row.cells].map((cell) => cell.textContent));
            return {
                shown: !document.getElementById('busyAnswer').hidden,
                report: [...document.querySelectorAll('#busyReport dt')].map((dt) =>
                    dt.textContent + ': ' + dt.nextElementSibling.textContent),
                rows: rows.map((row) => row.slice(0, -1)),
                sizing: rows.slice(1).map((row) => row[row.length - 1]),
                buttons: [...document.querySelectorAll('#busyLoads tbody tr')].map((row) =>
                    row.querySelector('button') !== null),
                notes: texts('#busyNotes li'),
                warnings: texts('#busyWarnings li'),
            };""")

    def downloaded(self, id_):
        """The name and bytes a press of the link downloads; the CSV is made
        on the press, which the browser then does not carry out."""
        return tuple(self.driver.execute_async_script("""
            const [link, done] = arguments;
            link.addEventListener('click', (event) => event.preventDefault(), {once: true});
            link.click();
            fetch(link.href).then((r) => r.arrayBuffer())
                .then((b) => done([link.download, [...new Uint8Array(b)]]));""",
                                                        self.element(id_)))

    def page_report(self):
        shown = self.shown()
        return "".join(line + "\n" for line in shown["report"]) + "\n" + \
            table_text(shown["rows"]) + "\n" + "".join(note + "\n" for note in shown["notes"])

    def assert_as_the_command_line(self, names, arguments=()):
        code, out, err = cli(*names, *arguments, locale=self.locale)
        self.assertEqual(code, 0, err)
        self.assertEqual(self.said(), "Read %s." % ", ".join(names))
        self.assertEqual(self.page_report(), out.decode())
        shown = self.shown()
        self.assertEqual(["trunkwise-cli: " + warning for warning in shown["warnings"]],
                         err.splitlines())
        _, json_out, _ = cli(*names, *arguments, "--json", locale=self.locale)
        loads = json.loads(json_out)["loads"]
        self.assertEqual(shown["buttons"], [load["offered_fill"] is not None
                                            and load["lines"] is not None for load in loads])
        for load, sizing in zip(loads, shown["sizing"]):
            self.assertEqual(sizing, "Size with this traffic" if load["lines"] is not None
                             else load["note"])


class Layouts(BusyHourCase):
    # The logs, the section's fields and the command line's options for them.
    CASES = [
        (["Master.csv"], {}, []),
        (["Master.csv"], {"busyTrunkColumn": "channel", "busyTrunkPattern": "^SIP/carrier"},
         ["--match", "channel=^SIP/carrier"]),
        (["Master.csv"], {"busyTrunkSide": "dstchannel", "busyExclude": "channel=^Local/"},
         ["--trunk-side", "dstchannel", "--exclude", "channel=^Local/"]),
        (["custom.csv"], {}, []),
        (["freeswitch.csv"], {"busyExclude": "caller_id_number=^0+$"},
         ["--exclude", "caller_id_number=^0+$"]),
        (["week.csv"], {"busyDays": "weekdays", "busyHighDays": "2", "busyNormalDays": "3",
                        "busyRetry": "50%", "busyBlocking": "1 %"},
         ["--days", "weekdays", "--high-days", "2", "--normal-days", "3", "--retry", "50%",
          "--blocking", "1 %"]),
        (["week.csv"], {"busyShift": "-05:30", "busyFrom": "2024-03-05", "busyTo": "2024-03-10",
                        "busyBlocking": "0.05"},
         ["--shift", "-05:30", "--from", "2024-03-05", "--to", "2024-03-10", "--blocking",
          "0.05"]),
        (["sums.csv"], {}, []),
        (["bad.csv"], {"busyFormat": "csv", "busySkipBad": None}, ["--format", "csv",
                                                                   "--skip-bad"]),
        (["blocked.csv"], {}, []),
    ]

    def test_each_layout_as_the_command_line_reports_it(self):
        for names, fields, arguments in self.CASES:
            with self.subTest(names=names, fields=fields):
                self.setUp()
                for id_, text in fields.items():
                    if text is None:
                        self.driver.execute_script(
                            "document.getElementById('busyMore').open = true")
                        self.element(id_).click()
                    else:
                        self.field(id_, self.local(text))
                self.choose(*names)
                self.assert_as_the_command_line(names, [self.local(argument)
                                                        for argument in arguments])

    def test_several_files_at_once(self):
        self.choose("week.csv", "blocked.csv")
        self.assert_as_the_command_line(["week.csv", "blocked.csv"])


class LayoutsGerman(Layouts):
    language = "de-DE"
    separator = ","
    locale = "de_DE.UTF-8"


class Refusals(BusyHourCase):
    def command_line_says(self, *arguments):
        code, _, err = cli(*arguments, locale=self.locale)
        self.assertEqual(code, 1)
        return err.removeprefix("trunkwise-cli: ").removesuffix("\n")

    def test_a_bad_row_names_its_file_line_and_reason(self):
        self.field("busyFormat", "csv")
        self.choose("bad.csv")
        said = self.command_line_says("bad.csv", "--format", "csv")
        self.assertEqual(said, 'bad.csv:3: not a time: start "2020/2/10 22:41"')
        self.assertEqual(self.said(), said)
        self.assertIn("refused", self.element("busyOutcome").get_attribute("class"))
        self.assertFalse(self.shown()["shown"])

    def test_a_layout_none_fits_names_the_control(self):
        self.choose("bad.csv")
        said = self.command_line_says("bad.csv")
        self.assertTrue(said.endswith("; name one with --format"), said)
        self.assertEqual(self.said(),
                         said.removesuffix("; name one with --format") + "; choose one under Layout")
        self.assertEqual(self.focused(), "busyFormat")

    # The field, what is typed into it, the command line's option.
    OPTIONS = [
        ("busyBlocking", "5", "Blocking target", ["--blocking", "5"]),
        ("busyDays", "weekdays", "Days that count", ["--days", "weekdays"]),
        ("busyTrunkPattern", "(2024", "Trunk pattern", ["--match", "start=(2024"]),
        ("busyHighDays", "0", "High days", ["--high-days", "0"]),
    ]

    def test_an_option_refused_names_its_field(self):
        for id_, text, name, arguments in self.OPTIONS:
            with self.subTest(field=name):
                self.setUp()
                if id_ == "busyTrunkPattern":
                    self.field("busyTrunkColumn", "start")
                if id_ == "busyDays":
                    log = "sums.csv"
                    arguments = arguments + ["--from", "2024-03-09", "--to", "2024-03-10"]
                    self.field("busyFrom", "2024-03-09")
                    self.field("busyTo", "2024-03-10")
                else:
                    log = "week.csv"
                self.field(id_, text)
                self.choose(log)
                said = self.command_line_says(log, *arguments)
                option, reason = said.split(": ", 1)
                self.assertEqual(option, arguments[0])
                self.assertEqual(self.said(), name + ": " + reason)
                self.assertEqual(self.focused(), id_)
                self.assertEqual(self.element(id_).get_attribute("aria-invalid"), "true")

    def test_a_refusal_takes_the_answer_before_away(self):
        self.choose("week.csv")
        self.assertTrue(self.shown()["shown"])
        self.field("busyFormat", "csv")
        self.choose("bad.csv")
        self.assertFalse(self.shown()["shown"])


class RefusalsGerman(Refusals):
    language = "de-DE"
    separator = ","
    locale = "de_DE.UTF-8"


class Reading(BusyHourCase):
    def test_the_heat_map_keeps_its_words_after_a_cancel(self):
        self.choose("week.csv")
        cell = self.local("Thursday 2024-03-07, 14:00 to 14:15: 2.000 erlangs, in the busiest "
                          "and the time-consistent hour")
        # The map's focus starts on the busiest hour's first quarter hour.
        self.assertEqual(self.heat_map_words(), ["Quarter hours by day", cell])
        self.element("busyFiles").clear()
        self.element("busyFiles").send_keys(self.large_log())
        self.assertEqual(self.cancel_mid_read(), "")
        self.keys(Keys.ARROW_RIGHT, Keys.ARROW_LEFT)
        self.assertEqual(self.heat_map_words(), ["Quarter hours by day", cell])

    def heat_map_words(self):
        """The map's name, focused, and what it reads out."""
        return self.driver.execute_script("""
            const box = document.querySelector('#busyHeat [role=application]');
            box.focus();
            return [box.getAttribute('aria-label'),
                    document.querySelector('#busyHeat [aria-live]').textContent];""")

    def test_gzip_reads_as_the_plain_file(self):
        self.choose("week.csv")
        plain = self.shown()
        self.choose("week.csv.gz")
        self.assert_as_the_command_line(["week.csv.gz"])
        packed = self.shown()
        self.assertEqual(packed["report"][1], "files: week.csv.gz")
        for part in ("rows", "notes", "warnings", "buttons"):
            self.assertEqual(packed[part], plain[part])

    def test_files_dropped_onto_the_section_are_read(self):
        self.driver.execute_script("""
            const files = new DataTransfer();
            files.items.add(new File([arguments[0]], 'week.csv', {type: 'text/csv'}));
            const section = document.getElementById('busyHourSection');
            const hint = document.getElementById('busyDropHint');
            hint.dispatchEvent(new DragEvent('dragover', {dataTransfer: files, bubbles: true,
                                                          cancelable: true}));
            if (!section.classList.contains('dropping')) throw new Error('no sign of the drop');
            hint.dispatchEvent(new DragEvent('drop', {dataTransfer: files, bubbles: true,
                                                      cancelable: true}));""", WEEK)
        self.wait_read()
        self.assert_as_the_command_line(["week.csv"])
        self.assertEqual(self.driver.execute_script(
            "return document.getElementById('busyFiles').files[0].name"), "week.csv")

    @staticmethod
    def large_log():
        """Tens of megabytes, where Cancel lands long before the end."""
        large = os.path.join(LOGS, "large.csv")
        if not os.path.exists(large):
            with open(large, "w", encoding="ascii") as log:
                log.write(CSV_HEADER)
                row = "2024-03-04 10:00:00,60,0\n"
                log.write(row * (40 * 1024 * 1024 // len(row)))
        return large

    def cancel_mid_read(self):
        """Presses Cancel once the first bytes are read, from inside the
        page, which a round trip of the driver's might let the reading end
        before; what was wrong, or ""."""
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const progress = document.getElementById('busyProgress');
            const cancel = document.getElementById('busyCancel');
            const look = () => {
                if (progress.value === 0) return requestAnimationFrame(look);
                if (cancel.offsetParent === null) return done('no Cancel while reading');
                if (progress.value >= progress.max) return done('all read before Cancel');
                cancel.click();
                done('');
            };
            look();""")

    def test_cancel_stops_at_once_and_keeps_the_answer_before(self):
        self.choose("week.csv")
        before = self.shown()
        self.element("busyFiles").clear()
        self.element("busyFiles").send_keys(self.large_log())
        self.assertEqual(self.cancel_mid_read(), "")
        self.assertFalse(self.element("busyReading").is_displayed())
        self.assertEqual(self.said(), "Read week.csv.")
        self.assertEqual(self.focused(), "busyRead")
        # No answer comes later either.
        self.driver.execute_async_script(
            "setTimeout(arguments[arguments.length - 1], 500)")
        self.assertEqual(self.shown(), before)
        self.assertEqual(self.said(), "Read week.csv.")
        # Its downloads too, though the core has dropped the reading.
        _, csv, _ = cli("week.csv", "--quarter-hours", locale=self.locale)
        self.assertEqual(self.downloaded("busyQuarterCsv"), ("quarter-hours.csv", list(csv)))
        # The options and the files stay for the next reading.
        self.element("busyRead").click()
        self.assertEqual(self.cancel_mid_read(), "")
        self.assertEqual(self.shown(), before)


class ReadingGerman(Reading):
    language = "de-DE"
    separator = ","
    locale = "de_DE.UTF-8"


class Sizing(BusyHourCase):
    def test_size_with_this_traffic_answers_the_loads_lines(self):
        self.field("busyRetry", self.local("0.5"))
        self.field("busyBlocking", self.local("0.01"))
        self.choose("week.csv")
        _, out, _ = cli("week.csv", "--retry", "0.5", "--json")
        loads = json.loads(out)["loads"]
        buttons = self.driver.find_elements(By.CSS_SELECTOR, "#busyLoads tbody button")
        self.assertEqual(len(buttons), 4)
        for button, load in zip(buttons, loads):
            with self.subTest(load=load["load"]):
                self.assertEqual(button.accessible_name, "Size with this traffic")
                button.click()
                self.assertEqual(self.checked(), ["radioLines"])
                self.assertEqual(self.texts(), [self.local(load["offered_fill"]),
                                                self.local("0.01"), str(load["lines"])])
                self.assertEqual(self.element("txtRetry").get_attribute("value"),
                                 self.local("0.5"))
                self.assertIn(" need %d lines " % load["lines"], self.element("calcAnswer").text)
                self.assertEqual(
                    self.element("busySized").text,
                    "%s: the calculator now holds its offered traffic, %s erlangs, and answers "
                    "%d lines, as the table does. Go to the calculator"
                    % (load["load"], self.local(load["offered_fill"]), load["lines"]))
                self.assertTrue(self.driver.execute_script(
                    "return document.activeElement === arguments[0]", button))
        # From another unknown, the calculator's typing path takes Lines.
        self.element("radioBlocking").click()
        buttons[0].click()
        self.assertEqual(self.checked(), ["radioLines"])
        self.assertEqual(self.texts()[2], str(loads[0]["lines"]))

    def test_says_where_the_rounded_traffic_needs_more_lines(self):
        target = self.local("0.0293083235639")
        self.field("busyBlocking", target)
        self.choose("edge.csv")
        self.driver.find_element(By.CSS_SELECTOR, "#busyLoads tbody button").click()
        self.assertEqual(self.texts(), [self.local("0.277778"), target, "3"])
        self.assertEqual(self.element("busySized").text, self.local(
            "busiest: the calculator now holds its offered traffic, 0.277778 erlangs, and answers "
            "3 lines; the table's 2 lines are for the exact offered traffic, which 0.277778 "
            "rounds up. Go to the calculator"))

    def test_no_button_where_there_is_nothing_to_size(self):
        self.choose("blocked.csv")
        shown = self.shown()
        self.assertEqual(shown["buttons"], [False] * 4)
        self.assertEqual(shown["sizing"][0], "its hours hold no traffic, so it needs no lines")


class SizingGerman(Sizing):
    language = "de-DE"
    separator = ","
    locale = "de_DE.UTF-8"


class Downloads(BusyHourCase):
    def test_downloads_are_the_command_lines_bytes(self):
        self.field("busyShift", "+01:00")
        self.choose("week.csv")
        for id_, option, name in (("busyQuarterCsv", "--quarter-hours", "quarter-hours.csv"),
                                  ("busyDailyCsv", "--daily", "daily-peaks.csv")):
            with self.subTest(option=option):
                _, csv, _ = cli("week.csv", "--shift", "+01:00", option, locale=self.locale)
                self.assertEqual(self.downloaded(id_), (name, list(csv)))
                local = self.element(id_ + "Local")
                if self.separator == ".":
                    self.assertFalse(local.is_displayed())
                    continue
                _, csv, _ = cli("week.csv", "--shift", "+01:00", option, "--csv-locale",
                                locale=self.locale)
                self.assertIn(b";", csv)
                self.assertEqual(self.downloaded(id_ + "Local"),
                                 (name.replace(".csv", "-spreadsheet.csv"), list(csv)))


class DownloadsGerman(Downloads):
    language = "de-DE"
    separator = ","
    locale = "de_DE.UTF-8"


class Link(BusyHourCase):
    def address(self):
        return self.driver.execute_script("return location.search")

    def test_the_options_in_the_address_and_back(self):
        typed = [("busyBlocking", self.local("0.02")), ("busyRetry", "40%"),
                 ("busyShift", "+08:00"), ("busyFrom", "2024-03-05"), ("busyDays", "weekdays"),
                 ("busyTrunkColumn", "channel"), ("busyTrunkPattern", "^SIP/carrier"),
                 ("busyExclude", "channel=^Local/")]
        for id_, text in typed:
            self.field(id_, text)
        address = self.address()
        self.assertEqual(
            sorted(address.lstrip("?").split("&")),
            sorted("bh-blocking=0.02&bh-retry=40%25&bh-shift=%2B08%3A00&bh-from=2024-03-05"
                   "&bh-days=weekdays&bh-column=channel&bh-pattern=%5ESIP%2Fcarrier"
                   "&bh-exclude=channel%3D%5ELocal%2F".split("&")))
        # An answer of the calculator keeps them beside its own.
        self.type_into("txtErlang", "9")
        self.type_into("txtBlocking", self.local("0.05"))
        self.element("btnCalc").click()
        self.assertIn("unknown=lines", self.address())
        self.assertIn("bh-blocking=0.02", self.address())
        self.driver.get(self.driver.current_url)
        self.wait_ready()
        self.assertEqual(self.texts()[2], "14")
        for id_, text in typed:
            with self.subTest(field=id_):
                self.assertEqual(self.element(id_).get_attribute("value"), text)
        self.assertTrue(self.element("busyMore").get_attribute("open"))

    def test_no_names_the_calculator_uses(self):
        self.field("busyBlocking", self.local("0.02"))
        self.field("busyRetry", self.local("0.3"))
        self.assertEqual(self.element("txtBlocking").get_attribute("value"), "")
        self.assertNotIn("blocking=", self.address().replace("bh-blocking=", ""))


class LinkGerman(Link):
    language = "de-DE"
    separator = ","
    locale = "de_DE.UTF-8"


class Modes(BusyHourCase):
    def test_absent_in_the_window_mode(self):
        self.assertTrue(self.element("busyHourSection").is_displayed())
        self.element("windowMode").click()
        self.assertFalse(self.element("busyHourSection").is_displayed())
        self.assertFalse(self.element("busyHourNav").is_displayed())
        self.driver.get("file://" + page_test.PAGE + "?mode=window")
        self.wait_ready()
        self.assertFalse(self.element("busyHourSection").is_displayed())
        self.assertFalse(self.element("busyHourNav").is_displayed())

    def test_axe_finds_nothing_with_an_answer_and_every_option(self):
        self.driver.execute_script("document.getElementById('busyMore').open = true")
        self.field("busyRetry", "x")
        self.choose("week.csv")
        self.assertEqual(self.axe_violations(), [])
        self.field("busyRetry", "")
        self.choose("week.csv")
        self.element("busyLoads").find_element(By.TAG_NAME, "button").click()
        self.assertEqual(self.axe_violations(), [])

    def test_fits_a_phone_without_sideways_scrolling(self):
        self.phone(360)
        self.choose("week.csv")
        self.assertEqual(self.overflow("#busyHourSection *"), [0, []])


class ModesGerman(Modes):
    language = "de-DE"
    separator = ","
    locale = "de_DE.UTF-8"


def tearDownModule():
    page_test.tearDownModule()
    shutil.rmtree(LOGS, ignore_errors=True)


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
    if not os.path.exists(planner_test.AXE):
        sys.exit("No axe-core at %s: run npm ci in tests/web" % planner_test.AXE)
    LOGS = write_logs()
    if shard:
        result = unittest.TextTestRunner(verbosity=2).run(shard_suite(*shard, sys.modules[__name__]))
        sys.exit(not result.wasSuccessful())
    unittest.main(verbosity=2)
