#!/bin/sh
# Builds the .deb of this build with CPack, unpacks it into a temporary root (dpkg -x) and
# starts the installed game headless from there. The installed game must read the content
# file it was installed with: a broken copy of that file is what it then complains about.
# Usage: deb_install_test.sh BUILD_DIRECTORY
set -eu
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not make the package"; }
deb="$(ls "$work"/out/*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for package in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 libbullet libdbus-1-3 fonts-wqy-microhei; do
  case "$depends" in *"$package"*) ;; *) fail "the package does not depend on $package" ;; esac
done

dpkg -x "$deb" "$work/root"
for file in usr/bin/ringpaw usr/share/ringpaw/content.json usr/share/applications/ringpaw.desktop \
            usr/share/icons/hicolor/48x48/apps/ringpaw.png usr/share/icons/hicolor/256x256/apps/ringpaw.png \
            usr/share/doc/ringpaw/README.md usr/share/systemd/user/ringpaw-reminders.timer \
            usr/share/systemd/user/ringpaw-reminders.service; do
  [ -f "$work/root/$file" ] || fail "$file is not in the package"
done
grep -qx "ExecStart=/usr/bin/ringpaw reminders" "$work/root/usr/share/systemd/user/ringpaw-reminders.service" ||
  fail "the reminders service does not run the installed game"

run() {
  env -u RINGPAW_CONTENT -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/bin/ringpaw" --headless \
    --seconds 1 --data-dir "$work/data" >"$work/run.log" 2>&1
}
run || { cat "$work/run.log"; fail "the installed game does not start"; }
printf '{ "tuning": ' >"$work/root/usr/share/ringpaw/content.json"
if run; then fail "the installed game started on a broken content file"; fi
grep -q "usr/share/ringpaw/content.json" "$work/run.log" ||
  { cat "$work/run.log"; fail "the installed game did not read its installed content file"; }
echo "the package installs and the installed game starts from its own data"
