#!/bin/sh
# Installs the Debian packages the build needs, skipping those already present. With
# PEL_PACKAGES set in the environment, installs those instead (scripts/install-art-deps.sh).
set -eu

DEFAULT_PACKAGES="
cmake g++ make ninja-build pkg-config clang-format mold ccache
nlohmann-json3-dev libzip-dev libcurl4-openssl-dev libssl-dev libsqlite3-dev
libpcre2-dev libicu-dev libglm-dev librsvg2-dev libxml2-dev libcairo2-dev
libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libboost-dev
libsdl2-dev libimgui-dev libgl-dev libegl1 libgl1-mesa-dri xvfb xauth libfreetype-dev libharfbuzz-dev fonts-dejavu-core
fonts-noto-core fonts-wqy-microhei fonts-quicksand
libpng-dev libjpeg-dev libvorbis-dev libmpg123-dev
libpango1.0-dev
libwpewebkit-1.1-dev libwpebackend-fdo-1.0-dev libwayland-dev libxkbcommon-dev
libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev ffmpeg
curl unzip iproute2
libnotify-dev
"
PACKAGES="${PEL_PACKAGES:-$DEFAULT_PACKAGES}"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
