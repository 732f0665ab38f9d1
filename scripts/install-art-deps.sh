#!/bin/sh
# Installs the Debian packages the art and content builds need, skipping those already present:
# scripts/make-art.py draws with python3-cairo and the icon font; scripts/build-content.py takes
# its pictures from openclipart-svg and tuxpaint-stamps-default, draws them with librsvg through
# PyGObject (gir1.2-rsvg-2.0, python3-gi-cairo), and speaks and films with espeak-ng, oggenc and
# ffmpeg. `make run` and `make test` use the committed output and need none of these.
set -eu

PEL_PACKAGES="python3 python3-cairo python3-pil python3-gi python3-gi-cairo gir1.2-rsvg-2.0
    fonts-material-design-icons-iconfont fonts-dejavu-core
    openclipart-svg tuxpaint-stamps-default espeak-ng vorbis-tools ffmpeg" \
    exec sh "$(dirname "$0")/install-deps.sh"
