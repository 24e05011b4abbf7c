#!/usr/bin/env python3
"""The web page in a real browser: headless Chromium driven by Selenium.

Usage: page_test.py PATH/TO/index.html
The page is opened from the file system, as a user who saved it would.
"""

import os
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.remote.webelement import WebElement
from selenium.webdriver.support.ui import WebDriverWait

PAGE = None
FIELDS = ("txtErlang", "txtBlocking", "txtLines")
RADIOS = ("radioErlang", "radioBlocking", "radioLines")
STOPPED = "Trunkwise has stopped. Reload the page to start it again."
REPORT = ("Floating point overflow.\n\nPress Ok to ignore.\n"
          "Press Cancel to stop the program.")


class Element(WebElement):
    """A page element whose click is a person's: the mouse moved to the
    middle of the element, pressed and released there, through Chromium's own
    input pipeline. chromedriver's click sends the same events but waited
    four times as long on each, and the tests click over a thousand times.
    Like chromedriver's, it refuses an element another one covers."""

    def click(self):
        point = self.parent.execute_script("""
            const element = arguments[0];
            // An option is chosen in its list, which a headless browser
            // never draws; chromedriver knows how.
            if (element.tagName === 'OPTION')
                return null;
            element.scrollIntoView({block: 'nearest', inline: 'nearest'});
            const box = element.getClientRects()[0];
            if (!box)
                throw new Error('element not interactable: ' + element.outerHTML.slice(0, 80));
            const x = box.left + box.width / 2, y = box.top + box.height / 2;
            const hit = document.elementFromPoint(x, y);
            if (hit !== element && !element.contains(hit))
                throw new Error('element click intercepted: ' + element.outerHTML.slice(0, 80)
                    + ' is covered by ' + hit?.outerHTML.slice(0, 80));
            return [x, y];""", self)
        if point is None:
            super().click()
            return
        x, y = point
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.parent.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "left",
                "buttons": 1 if kind == "mousePressed" else 0, "clickCount": 1})


# Chromium's headless shell, which is made to be driven by tools: the same
# engine as the browser, in half the processor time for each load of the page.
SHELL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "headless_shell.sh")


def start_browser(language=None):
    options = webdriver.ChromeOptions()
    options.binary_location = SHELL
    for flag in ("--no-sandbox", "--disable-gpu",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--no-first-run", "--window-size=900,700",
                 # A new document for every load of the page in the same tab
                 # took a quarter of each load's processor time.
                 "--disable-features=RenderDocument"):
        options.add_argument(flag)
    options.add_argument("--user-data-dir=" + tempfile.mkdtemp(prefix="trunkwise-page-"))
    # chromedriver waits for no load after each command: every command cost
    # twice the processor time in those checks. A test that loads the page
    # waits for it itself (PageCase.load).
    options.page_load_strategy = "none"
    driver = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"),
                              options=options)
    driver._web_element_cls = Element
    if language:
        # The shell takes no language from its command line or profile; the
        # page reads the one it is given here as it would a user's setting:
        # navigator.language and the locale of Intl.
        driver.execute_cdp_cmd("Emulation.setLocaleOverride", {"locale": language})
        driver.execute_cdp_cmd("Emulation.setUserAgentOverride", {
            "userAgent": driver.execute_script("return navigator.userAgent"),
            "acceptLanguage": language})
    return driver


# One browser per language for the whole run: starting one costs more than
# most tests.
BROWSERS = {}


def tearDownModule():
    for driver in BROWSERS.values():
        driver.quit()


class PageCase(unittest.TestCase):
    language = None
    # The calculator answering as the desktop window does.
    query = "?mode=window"

    @classmethod
    def setUpClass(cls):
        if cls.language not in BROWSERS:
            BROWSERS[cls.language] = start_browser(cls.language)
        cls.driver = BROWSERS[cls.language]

    def setUp(self):
        self.load(self.query)

    def load(self, query):
        """Opens the page with query and waits until it is ready: the page
        before it marked as left, since the navigation may not have begun
        when the first wait looks."""
        self.driver.execute_script("document.documentElement.dataset.left = 'yes'")
        self.driver.get("file://" + PAGE + query)
        self.wait_ready()

    def wait_ready(self):
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script(
            "const data = document.documentElement.dataset;"
            "return data.left === undefined && data.readyMs"))

    def element(self, id_):
        return self.driver.find_element(By.ID, id_)

    def texts(self):
        return self.driver.execute_script(
            "return arguments[0].map((id) => document.getElementById(id).value)", FIELDS)

    def enabled(self):
        return self.driver.execute_script(
            "return arguments[0].map((id) => !document.getElementById(id).disabled)", FIELDS)

    def checked(self):
        return self.driver.execute_script(
            "return arguments[0].filter((id) => document.getElementById(id).checked)", RADIOS)

    def focused(self):
        return self.driver.execute_script("return document.activeElement.id")

    def type_into(self, id_, text):
        field = self.element(id_)
        field.clear()
        field.send_keys(text)

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def boxes(self):
        """Caption, text and focused button of every open box."""
        return self.driver.execute_script("""
            return [...document.querySelectorAll('dialog.box[open]')].map((box) => [
                box.querySelector('.caption').textContent,
                box.querySelector('.text').innerText,
                document.activeElement.closest('dialog') === box
                    ? document.activeElement.getAttribute('aria-label') : null]);""")

    def box_button(self, label):
        return self.driver.find_element(
            By.CSS_SELECTOR, 'dialog.box[open] .buttons button[aria-label="%s"]' % label)


class FirstSight(PageCase):
    def test_as_the_window_starts(self):
        self.assertEqual(self.driver.title, "Trunkwise by Fenmarrow")
        self.assertEqual(self.checked(), ["radioLines"])
        self.assertEqual(self.texts(), ["", "0.001", ""])
        self.assertEqual(self.enabled(), [True, True, False])
        self.assertEqual(self.focused(), "txtErlang")
        titles = [self.element(id_).text for id_ in ("Label1", "Label2", "Label3")]
        self.assertEqual(titles, ["BHT (Erl.)", "Blocking", "Lines"])
        lefts = [self.element(id_).rect["x"] for id_ in ("GroupBox1", "GroupBox2", "GroupBox3")]
        self.assertEqual(lefts, sorted(lefts))

    def test_accessible_names_and_one_group(self):
        names = self.driver.execute_script("""
            const name = (el) => el.getAttribute('aria-labelledby').split(' ')
                .map((id) => document.getElementById(id).textContent).join(' ');
            return ['txtErlang', 'txtBlocking', 'txtLines'].map((id) =>
                name(document.getElementById(id)));""")
        self.assertEqual(names, ["BHT (Erl.)", "Blocking", "Lines"])
        groups = {self.element(radio).get_attribute("name") for radio in RADIOS}
        self.assertEqual(len(groups), 1)
        labels = [self.element(radio).find_element(By.XPATH, "..").text for radio in RADIOS]
        self.assertEqual(labels, ["Unknown"] * 3)

    def test_tab_follows_the_window_and_skips_the_unknown_field(self):
        visited = []
        for _ in range(5):
            self.keys(Keys.TAB)
            visited.append(self.focused())
        self.assertEqual(visited, ["txtBlocking", "btnCalc", "btnHelp", "radioLines", "txtErlang"])

    def test_nothing_loaded_from_elsewhere(self):
        resources = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map((r) => r.name)")
        self.assertEqual([r for r in resources if not r.startswith("file:")], [])


class Requests(PageCase):
    def test_typical_request_then_reverse(self):
        self.type_into("txtErlang", "9")
        self.type_into("txtBlocking", "0.05")
        self.keys(Keys.ENTER)
        self.assertEqual(self.texts(), ["9", "0.05", "14"])
        self.element("radioErlang").click()
        self.assertEqual(self.texts(), ["", "0.05", "14"])
        self.assertEqual(self.enabled(), [False, True, True])
        self.element("btnCalc").click()
        self.assertEqual(self.texts(), ["9.700", "0.05", "14"])
        self.assertEqual(self.boxes(), [])

    def test_blocking_unknown(self):
        self.element("radioBlocking").click()
        self.type_into("txtErlang", "9")
        self.type_into("txtLines", "14")
        self.keys(Keys.ENTER)
        self.assertEqual(self.texts(), ["9", "0.034", "14"])

    # Enter on a focused push button runs the request once, and the button
    # is not pressed as well.
    def test_enter_on_each_control_runs_exactly_one_request(self):
        for control in ("txtErlang", "txtBlocking", "btnCalc", "btnHelp", "radioLines"):
            with self.subTest(control=control):
                self.type_into("txtErlang", "abc")
                self.element(control).send_keys(Keys.ENTER)
                self.assertEqual(len(self.boxes()), 1)
                self.keys(Keys.ENTER)
                self.assertEqual(self.boxes(), [])
                self.assertFalse(self.element("Form2").is_displayed())


class ToggleRule(PageCase):
    # Presses from each checked button's state: what the three fields then
    # show, which are enabled, and what the user types next. Together they
    # make all six changes.
    STEPS = [
        ("radioErlang", ["", "0.05", "14"], [False, True, True], ("txtBlocking", "0.2")),
        ("radioBlocking", ["", "", "14"], [True, False, True], ("txtErlang", "7")),
        ("radioLines", ["7", "0.001", ""], [True, True, False], None),
        ("radioBlocking", ["7", "", ""], [True, False, True], ("txtLines", "3")),
        ("radioErlang", ["", "0.001", "3"], [False, True, True], None),
        ("radioLines", ["", "0.001", ""], [True, True, False], None),
    ]

    def test_every_change_of_unknown(self):
        self.type_into("txtErlang", "9")
        self.type_into("txtBlocking", "0.05")
        self.keys(Keys.ENTER)
        for index, (radio, texts, enabled, typing) in enumerate(self.STEPS):
            with self.subTest(step=index, radio=radio):
                self.element(radio).click()
                self.assertEqual(self.checked(), [radio])
                self.assertEqual(self.texts(), texts)
                self.assertEqual(self.enabled(), enabled)
                self.assertEqual(self.focused(), radio)
                if typing:
                    self.type_into(*typing)

    def test_press_on_the_checked_button_changes_nothing(self):
        self.type_into("txtErlang", "9")
        self.element("radioLines").click()
        self.assertEqual(self.texts(), ["9", "0.001", ""])
        self.assertEqual(self.enabled(), [True, True, False])

    def test_check_moves_on_the_press(self):
        ActionChains(self.driver).click_and_hold(self.element("labelBlocking")).perform()
        self.assertEqual(self.checked(), ["radioBlocking"])
        self.assertEqual(self.texts(), ["", "", ""])
        ActionChains(self.driver).move_by_offset(0, 60).release().perform()
        self.assertEqual(self.checked(), ["radioBlocking"])


class Messages(PageCase):
    # unknown, the texts typed into the two known fields, the message.
    CASES = [
        ("radioLines", {"txtErlang": "abc", "txtBlocking": "0.05"},
         "You must enter a valid number!"),
        ("radioLines", {"txtErlang": "", "txtBlocking": "0.05"},
         "You must enter a valid number!"),
        ("radioLines", {"txtErlang": "180.001", "txtBlocking": "0.05"},
         "Busy Hour Traffic must be between 0.1 and 180."),
        ("radioLines", {"txtErlang": "9", "txtBlocking": "0.9991"},
         "Blocking rate must be between 0.001 and 0.999."),
        ("radioBlocking", {"txtErlang": "9", "txtLines": "181"},
         "Line count must be between 1 and 180."),
        ("radioErlang", {"txtLines": "14.5", "txtBlocking": "0.05"},
         "Line count must be a whole number."),
    ]
    # The ways to close the information box; each ends the request alike.
    CLOSERS = ["Enter", "Escape", "Space", "click OK", "close box"]

    def close_box(self, closer):
        if closer == "Enter":
            self.keys(Keys.ENTER)
        elif closer == "Escape":
            self.keys(Keys.ESCAPE)
        elif closer == "Space":
            self.keys(Keys.SPACE)
        elif closer == "click OK":
            self.box_button("OK").click()
        else:
            self.driver.find_element(By.CSS_SELECTOR, "dialog.box[open] .closebox").click()

    def test_each_message_in_a_modal_box(self):
        for index, (radio, typed, message) in enumerate(self.CASES):
            closer = self.CLOSERS[index % len(self.CLOSERS)]
            with self.subTest(message=message, typed=typed, closer=closer):
                self.element(radio).click()
                for field, text in typed.items():
                    self.type_into(field, text)
                self.element(next(iter(typed))).click()
                before = self.texts()
                self.keys(Keys.ENTER)
                self.assertEqual(self.boxes(), [["Information", message, "OK"]])
                # Modal: the window behind takes no clicks.
                self.assertFalse(self.driver.execute_script(
                    "return document.elementFromPoint(...(() => {"
                    " const r = document.getElementById('btnCalc').getBoundingClientRect();"
                    " return [r.x + 5, r.y + 5]; })()) === document.getElementById('btnCalc')"))
                self.close_box(closer)
                self.assertEqual(self.boxes(), [])
                self.assertEqual(self.texts(), before)
                self.assertEqual(self.focused(), next(iter(typed)))

    def test_arrow_keys_keep_the_single_button(self):
        self.type_into("txtErlang", "abc")
        self.keys(Keys.ENTER, Keys.ARROW_RIGHT, Keys.ARROW_LEFT)
        self.assertEqual(self.boxes(), [["Information", "You must enter a valid number!", "OK"]])


class ErrorReport(PageCase):
    def raise_overflow(self):
        self.type_into("txtErlang", "1e400")
        self.keys(Keys.ENTER)
        self.assertEqual(self.boxes(), [["Trunkwise", REPORT, "OK"]])

    def test_ok_goes_on(self):
        for closer in ("Enter", "click"):
            with self.subTest(closer=closer):
                self.setUp()
                self.raise_overflow()
                if closer == "Enter":
                    self.keys(Keys.ENTER)
                else:
                    self.box_button("OK").click()
                self.assertEqual(self.boxes(), [])
                self.assertEqual(self.texts(), ["1e400", "0.001", ""])
                self.assertEqual(self.element("status").text, "")
                self.type_into("txtErlang", "9")
                self.type_into("txtBlocking", "0.05")
                self.keys(Keys.ENTER)
                self.assertEqual(self.texts()[2], "14")

    def test_cancel_stops_the_page_until_reload(self):
        for closer in ("Escape", "click Cancel", "Right then Enter", "close box"):
            with self.subTest(closer=closer):
                self.setUp()
                self.raise_overflow()
                if closer == "Escape":
                    self.keys(Keys.ESCAPE)
                elif closer == "click Cancel":
                    self.box_button("Cancel").click()
                elif closer == "Right then Enter":
                    self.keys(Keys.ARROW_RIGHT)
                    self.assertEqual(self.boxes()[0][2], "Cancel")
                    self.keys(Keys.ENTER)
                else:
                    self.driver.find_element(By.CSS_SELECTOR,
                                             "dialog.box[open] .closebox").click()
                self.assertEqual(self.boxes(), [])
                self.assertEqual(self.element("status").text, STOPPED)
                controls = FIELDS + RADIOS + ("btnCalc", "btnHelp")
                self.assertEqual(self.driver.execute_script(
                    "return arguments[0].filter((id) => !document.getElementById(id).disabled)",
                    controls), [])
                self.keys(Keys.ENTER)
                self.assertEqual(self.boxes(), [])
        self.setUp()
        self.assertEqual(self.texts(), ["", "0.001", ""])
        self.assertEqual(self.element("status").text, "")


class Help(PageCase):
    def test_help_shows_the_text_and_leaves_the_window_usable(self):
        self.element("btnHelp").click()
        self.assertTrue(self.element("Form2").is_displayed())
        self.assertEqual(self.focused(), "Memo1")
        text = self.element("Memo1").get_attribute("value")
        self.assertTrue(text.startswith("Trunkwise by Fenmarrow\n"))
        self.assertIn("you would require 14 B channels", text)
        self.assertIn("bugtracker at https://", text)
        # Enter in the help text runs no request, and Escape does not close it.
        self.element("Memo1").send_keys(Keys.ENTER, Keys.ESCAPE)
        self.assertEqual(self.boxes(), [])
        self.assertTrue(self.element("Form2").is_displayed())
        self.element("btnHelp").click()
        self.assertTrue(self.element("Form2").is_displayed())
        self.type_into("txtErlang", "9")
        self.type_into("txtBlocking", "0.05")
        self.keys(Keys.ENTER)
        self.assertEqual(self.texts()[2], "14")


class GermanSeparator(PageCase):
    language = "de-DE"

    def test_comma_read_and_written(self):
        self.assertEqual(self.driver.execute_script("return navigator.language"), "de-DE")
        self.type_into("txtErlang", "9")
        self.type_into("txtBlocking", "0,05")
        self.keys(Keys.ENTER)
        self.assertEqual(self.texts(), ["9", "0,05", "14"])
        self.element("radioErlang").click()
        self.element("btnCalc").click()
        self.assertEqual(self.texts(), ["9,700", "0,05", "14"])
        # "." is read as well.
        self.element("radioBlocking").click()
        self.type_into("txtErlang", "9.5")
        self.element("btnCalc").click()
        self.assertEqual(self.texts()[1], "0,045")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PAGE = os.path.abspath(sys.argv.pop(1))
    if not os.path.exists(PAGE):
        sys.exit("No page at %s: build it with tools/build-web.sh" % PAGE)
    unittest.main(verbosity=2)
