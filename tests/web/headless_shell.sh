#!/bin/sh
# Chromium's headless shell for chromedriver. chromedriver starts a browser
# with no page to open, and the shell, unlike the full browser, then opens
# none, leaving chromedriver nothing to drive: it opens a blank one.
exec /usr/bin/chromium-headless-shell "$@" about:blank
