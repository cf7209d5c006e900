#!/bin/bash
# Builds the web edition in build-web/ (or $BENCH_WEB_BUILD_DIR) and measures
# it in headless chromium: the single file's gzipped size, navigation to the
# opening painted against a static page, a click to the new screen painted.
# WEB_SCREENSHOTS=<folder> also writes the two screenshots of docs/web.md there
# (the README shows the phone's too).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${BENCH_WEB_BUILD_DIR:-build-web}")
run=web/tests/run.sh
bash $run build . "$build" > "$build.log" 2>&1 || { cat "$build.log"; exit 1; }
bash $run npm web/tests "$build/browser" > /dev/null
page="$build/web/quellmark.html"
if [ -n "${WEB_SCREENSHOTS:-}" ]; then
    QUELLMARK_SCREENSHOTS=$(realpath "$WEB_SCREENSHOTS") bash $run node web/tests "$build/browser" "$page" screenshots.mjs
fi
bash $run node web/tests "$build/browser" "$page" bench.mjs
