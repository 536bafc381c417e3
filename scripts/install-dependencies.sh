#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Tomelark need, when missing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    fonts-liberation fonts-dejavu-core fonts-dejavu-extra
    xvfb openbox xdotool wmctrl x11-utils xclip
    clang libclang-rt-14-dev clang-format
    desktop-file-utils appstream groff-base
    qt6-svg-dev dpkg-dev
    imagemagick
    wfrench fortunes-ru fortunes-zh bible-kjv
    libuchardet-dev
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
