#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the browser tests (node's test runner) on build/web in Debian's Chromium; skips them,
# saying why, with exit code 77 (ctest's "skipped") when Chromium, playwright-core or the
# browser build is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repository=$(cd "$here/../.." && pwd)
web_dir=${SKYLEAP_WEB_DIR:-$repository/build/web}
npm_dir=${SKYLEAP_NPM_DIR:-$repository/build/npm}
skip() {
  echo "browser tests skipped: $1"
  exit 77
}
[ -x "${SKYLEAP_CHROMIUM:-/usr/bin/chromium}" ] || skip "Chromium is missing (scripts/setup.sh --test installs it)"
[ -f "$npm_dir/node_modules/playwright-core/package.json" ] ||
  skip "playwright-core is missing (scripts/setup.sh --test installs it)"
[ -f "$web_dir/skyleap.wasm" ] || skip "the browser game is not built (make web)"
export SKYLEAP_WEB_DIR=$web_dir SKYLEAP_NPM_DIR=$npm_dir
# One file at a time: the page's timing tests are not to share the machine with each other.
exec node --test --test-concurrency=1 --test-reporter=spec "$here"/*_test.mjs
