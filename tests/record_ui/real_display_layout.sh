#!/usr/bin/env bash
# The strips table's layout on a real X server (Xvfb, the xcb platform, a
# 1366 x 768 screen): the window tests that measure it, run there, where
# fonts, styles and window sizes are the real display's.
# Usage: real_display_layout.sh RECORD_UI_TESTS
set -euo pipefail
tests=$(realpath "$1")
. "$(dirname "$0")/../support/xvfb_display.sh"
require_x_tools
trap stop_xvfb EXIT
start_xvfb 1366x768
"$tests" --gtest_filter='TwoYearRecord.TheTableShowsADozenWholeRowsUnderTheCharts:RecordWindowLogTest.TheStripsTableReadsWholeAt1366x768'
