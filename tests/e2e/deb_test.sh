#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: built by CPack from this build, its dependencies read off the program's
# libraries, unpacked into a scratch root (never into this machine), and the unpacked program
# started on a real X server the way a file manager's "Open with" starts it, through the
# installed desktop entry.
source "$(dirname "$0")/lib.sh"
build=$1

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$E2E_TMP/package" >"$E2E_TMP/cpack.log" 2>&1 \
    || e2e_fail "cpack: $(tail -n 20 "$E2E_TMP/cpack.log")"
deb=$(ls "$E2E_TMP"/package/tomelark_*.deb)

e2e_expect_equal "$(dpkg-deb -f "$deb" Package)" "tomelark" "package name"
depends=$(dpkg-deb -f "$deb" Depends)
depended=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6; do
    grep -Fqx "$library" <<<"$depended" || e2e_fail "no $library in Depends: $depends"
done

root="$E2E_TMP/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/tomelark \
    usr/share/applications/org.tomelark.Tomelark.desktop \
    usr/share/icons/hicolor/scalable/apps/org.tomelark.Tomelark.svg \
    usr/share/metainfo/org.tomelark.Tomelark.metainfo.xml \
    usr/share/doc/tomelark/copyright \
    usr/share/man/man1/tomelark.1.gz; do
    [ -f "$root/$file" ] || e2e_fail "the package holds no $file"
done
[ -x "$root/usr/bin/tomelark" ] || e2e_fail "the program is not executable"

# Every library comes from the system, as the dependencies promise.
unset LD_LIBRARY_PATH
ldd "$root/usr/bin/tomelark" >"$E2E_TMP/ldd.log"
! grep -q "not found" "$E2E_TMP/ldd.log" || e2e_fail "missing libraries: $(grep "not found" "$E2E_TMP/ldd.log")"

e2e_start
books="$E2E_TMP/books"
mkdir -p "$books"
printf 'In the beginning God created the heaven and the earth.\n' >"$books/Genesis.txt"

# The desktop entry's command line, with %f standing for the chosen file.
read -ra command <<<"$(sed -n 's/^Exec=//p' "$root/usr/share/applications/org.tomelark.Tomelark.desktop")"
for i in "${!command[@]}"; do
    [ "${command[$i]}" = "%f" ] && command[$i]="$books/Genesis.txt"
done
command[0]="$root/usr/bin/${command[0]}"
e2e_launch "${command[@]}"
window=$(e2e_main_window)
e2e_wait_for 50 sh -c "xdotool getwindowname $window | grep -qx 'Tomelark : Genesis.txt'" \
    || e2e_fail "caption: '$(e2e_title "$window")'"
e2e_wait_for 50 sh -c "xprop -id $window _NET_WM_ICON | grep -q '_NET_WM_ICON(CARDINAL) = '" \
    || e2e_fail "the window has no icon: $(xprop -id "$window" | grep -v '^\s' | cut -c1-100)"

e2e_close_and_wait "$window"
echo "PASS"
