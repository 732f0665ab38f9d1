#!/bin/bash
# Runs the app against the local content server: starts build/pelluvia-devserver in the
# background on its usual port unless one answers there already, and stops it when the app
# exits. Usage: run-with-devserver.sh BUILD_DIR [app options...]
set -eu
build=$1
shift
port=3000
started=""
if ! (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then
    "$build/pelluvia-devserver" --db "$build/devserver.sqlite" --port $port >"$build/devserver.log" 2>&1 &
    started=$!
    trap 'kill $started 2>/dev/null || true; wait $started 2>/dev/null || true' EXIT INT TERM
    tries=0
    until (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; do
        tries=$((tries + 1))
        if [ $tries -gt 50 ] || ! kill -0 $started 2>/dev/null; then
            echo "The local content server did not start; see $build/devserver.log" >&2
            exit 1
        fi
        sleep 0.1
    done
fi
"$build/pelluvia" --server local "$@"
