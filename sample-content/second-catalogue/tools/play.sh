#!/bin/sh
# Plays the second catalogue with the automatic test, headless, against a
# development server on a free loopback port.  Run from the repository root:
#   sample-content/second-catalogue/tools/play.sh LANGS [LESSONS] [OUTDIR]
langs=${1:-en}
lessons=${2:-}
outdir=${3:-/tmp/sc-out-$langs}
port=${PORT:-3917}
data=$(mktemp -d /tmp/sc-data-XXXXXX)
rm -rf "$outdir"; mkdir -p "$outdir"
build/pelluvia-devserver --content sample-content/second-catalogue --port "$port" --db "$data/dev.sqlite" > "$outdir/devserver.log" 2>&1 &
dp=$!
sleep 1
set -- --autotest --headless --window 1280x720 --server "http://127.0.0.1:$port" --data-dir "$data" \
       --autotest-output "$outdir" --languages "$langs"
[ -n "$lessons" ] && set -- "$@" --lessons "$lessons"
xvfb-run -a -s "-screen 0 1280x720x24" build/pelluvia "$@" > "$outdir/app.log" 2>&1
rc=$?
kill $dp
echo "exit $rc; report: $outdir/report.txt"
exit $rc
