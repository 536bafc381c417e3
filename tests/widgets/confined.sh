#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program where it cannot write its own folder: as the unprivileged user "nobody",
# or as root with the folder mounted read-only in a private mount namespace; or, in "full-disk",
# with that read-only folder and a tiny file system of its own as the configuration folder, which
# the test fills up itself. Exits 77 (skipped) when this system allows none of them.
set -u
mode=$1
program=$2
folder=$(dirname "$program")
export TOMELARK_EXPECT_SETTINGS=config
case "$mode" in
unprivileged)
    as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    "${as_nobody[@]}" test -x "$program" 2>/dev/null || exit 77
    exec "${as_nobody[@]}" "$program"
    ;;
readonly-mount)
    unshare -m true 2>/dev/null || exit 77
    exec unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" || exit 77
        exec "$2"' sh "$folder" "$program"
    ;;
full-disk)
    unshare -m true 2>/dev/null || exit 77
    config="$folder.config"
    mkdir -p "$config"
    export TOMELARK_FULL_DISK="$config"
    exec unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" || exit 77
        mount -t tmpfs -o size=64k tmpfs "$3" || exit 77
        XDG_CONFIG_HOME="$3" exec "$2"' sh "$folder" "$program" "$config"
    ;;
esac
exit 2
