#!/usr/bin/python3
"""Opens the web page in headless Chromium, asks it the README's question
(9 erlangs, a blocking of 0.05, lines unknown) as a user would, by typing
and pressing Enter, and saves what the browser shows as a PNG.

    picture_page.py PAGE_FOLDER OUTPUT.png
"""
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

# The picture's width; its height is the page's content and a margin.
VIEWPORT = {"width": 800, "height": 1000, "deviceScaleFactor": 1, "mobile": False}
MARGIN = 24

CONTENT_BOTTOM = """
    return Math.max(...[...document.body.querySelectorAll('*')]
        .map((element) => element.getBoundingClientRect().bottom));"""


def main(folder, output):
    options = webdriver.ChromeOptions()
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                 "--lang=en-US", "--window-size=900,700"):
        options.add_argument(flag)
    options.add_argument("--user-data-dir=" + tempfile.mkdtemp(prefix="trunkwise-picture-"))
    options.add_experimental_option("prefs", {"intl.accept_languages": "en-US"})
    driver = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"),
                              options=options)
    try:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", VIEWPORT)
        driver.get("file://%s/index.html" % folder)
        WebDriverWait(driver, 20).until(
            lambda _: driver.execute_script("return document.documentElement.dataset.readyMs"))
        for field, text in (("txtErlang", "9"), ("txtBlocking", "0.05")):
            driver.find_element(By.ID, field).clear()
            driver.find_element(By.ID, field).send_keys(text)
        ActionChains(driver).send_keys(Keys.ENTER).perform()
        lines = driver.find_element(By.ID, "txtLines")
        if lines.get_property("value") != "14":
            driver.save_screenshot(output)
            sys.exit("The page did not answer 14 lines; what it showed is in " + output)
        height = round(driver.execute_script(CONTENT_BOTTOM)) + MARGIN
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               dict(VIEWPORT, height=min(height, VIEWPORT["height"])))
        driver.save_screenshot(output)
    finally:
        driver.quit()


if __name__ == "__main__":
    main(*sys.argv[1:])
