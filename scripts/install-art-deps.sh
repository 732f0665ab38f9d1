#!/bin/sh
# Installs the Debian packages scripts/make-art.py needs, skipping those already present.
set -eu

PEL_PACKAGES="python3 python3-cairo fonts-material-design-icons-iconfont fonts-dejavu-core" \
    exec sh "$(dirname "$0")/install-deps.sh"
