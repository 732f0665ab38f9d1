#!/bin/sh
# Start-up time: milliseconds from process start to the first frame on screen and to the first
# drawn frame of the first screen (the app's home screen), under a private Xvfb, measured by
# bench/startup_time.py the same way for every program: the app
# offline and against the local content server, and Debian's gcompris-qt for comparison, each
# on a fresh data folder (first start) and again on the same folder (second start).
# Installs what is missing (gcompris-qt, Xvfb) through scripts/install-deps.sh.
# Usage: bench/startup-time.sh [BUILD_DIR (default build)] [RUNS (default 5)]
set -eu

here=$(dirname "$0")
PEL_PACKAGES="gcompris-qt xvfb xauth python3" sh "$here/../scripts/install-deps.sh"
# Measured where only loopback exists, under the network guard of the tests.
export PELLUVIA_LOOPBACK_ONLY=1
exec sh "$here/../scripts/loopback-only.sh" /usr/bin/python3 "$here/startup_time.py" "$@"
