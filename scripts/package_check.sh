#!/usr/bin/env bash
# The .deb as a new user meets it: lintian and desktop-file-validate clean; installed; the
# manual pages and the tools on the PATH; then, as a fresh user logged in to a desktop under
# Xvfb, files opened from the desktop and the menu entry start the installed program with
# the file, the program writes no entry of its own and its settings only in the user's
# folder (for root too); a copy unpacked in a folder has an entry of its own that goes with
# the folder; disc images another application opens stay with it; removed, nothing of it is
# left.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/deps.sh lintian desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl \
  libglib2.0-bin man-db xvfb xauth openbox wmctrl procps
scripts/build.sh
rm -f build/vortel-zaduvuv_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/vortel-zaduvuv_*.deb)
echo "package: $deb"

fail() {
  echo "package check: $*" >&2
  exit 1
}

if ! report=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1); then
  echo "$report"
  fail "lintian reports errors or warnings"
fi

user=vzcheck$$
work=$(mktemp -d)
chmod 755 "$work"
session=""
cleanup() {
  # The user's window manager; every program the check started it has closed itself.
  [ -z "$session" ] || kill "$session" 2>/dev/null || true
  sleep 0.5
  userdel -r "$user" >/dev/null 2>&1 || true
  rm -rf "$work"
  # A check that failed half-way leaves no package behind either.
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq vortel-zaduvuv >/dev/null 2>&1 || true
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
dpkg -L vortel-zaduvuv >"$work/files"

desktop-file-validate /usr/share/applications/vortel-zaduvuv.desktop ||
  fail "the installed desktop entry is not valid"
for page in vortel vortel-ciso vortel-daxcr; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l -Tutf8 \
    "/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page: $warnings"
  grep -q "^NAME" <<<"$(LC_ALL=C.UTF-8 man -l "/usr/share/man/man1/$page.1.gz")" ||
    fail "man -l $page shows no page"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=/usr/share/icons/hicolor/${size}x${size}/apps/vortel-zaduvuv.png
  identify -format "%wx%h" "$icon" | grep -qx "${size}x${size}" || fail "$icon is not ${size}px"
done
test -f /usr/lib/vortel-zaduvuv/compatibilidad.html || fail "no compatibility list"

# A fresh user with a desktop session of their own.
useradd -m -s /bin/bash "$user"
uid=$(id -u "$user")
home=$(getent passwd "$user" | cut -d: -f6)
runtime="$work/runtime"
install -d -m 700 -o "$user" "$runtime"

# Runs a command as the user, inside their session (display and desktop given).
as_user() {
  runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin \
    XDG_RUNTIME_DIR="$runtime" DISPLAY="$display" XDG_CURRENT_DESKTOP="$desktop" \
    LANG=C.UTF-8 "$@"
}

# The newest vortel process of $1, or nothing when none starts within 10 seconds.
wait_for_program() {
  local owner=$1 pid
  for _ in $(seq 100); do
    pid=$(pgrep -n -u "$owner" -x vortel || true)
    if [ -n "$pid" ]; then
      echo "$pid"
      return
    fi
    sleep 0.1
  done
}

# Ends it through the window's close button, as a user would, so that it saves its settings.
close_program() {
  local pid=$1
  for _ in $(seq 50); do
    DISPLAY="$display" wmctrl -c "Vortel Zaduvuv" 2>/dev/null || true
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.2
  done
  kill "$pid"
  fail "the window did not close"
}

# Started with exactly this file, the installed program or the one given third.
expect_started_with() {
  local what=$1 file=$2 program=${3:-/usr/lib/vortel-zaduvuv/vortel} pid
  pid=$(wait_for_program "$user")
  [ -n "$pid" ] || fail "$what started no program"
  [ "$(readlink "/proc/$pid/exe")" = "$program" ] ||
    fail "$what started $(readlink "/proc/$pid/exe")"
  mapfile -d '' argv <"/proc/$pid/cmdline"
  [ "${argv[*]:1}" = "$file" ] || fail "$what started vortel with '${argv[*]:1}', not '$file'"
  echo "$what: vortel ${argv[*]:1}"
  close_program "$pid"
}

display=""
for number in $(seq 90 189); do
  if [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ]; then
    display=:$number
    break
  fi
done
[ -n "$display" ] || fail "no free display for Xvfb"
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 50); do
  [ -S "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
desktop=""
as_user openbox >/dev/null 2>&1 &
session=$!
sleep 1

files="$home/Juegos PSP"
as_user mkdir -p "$files"
head -c 1000000 /dev/urandom >"$work/juego.iso"
as_user cp "$work/juego.iso" "$files/juego ñ.iso"
printf '%s\n' "$files/juego ñ.iso" "$files/juego ñ.cso" >"$work/lista.lvt"
as_user cp "$work/lista.lvt" "$files/lista.lvt"

# The tools on the PATH, as the user.
as_user vortel-ciso --quiet 9 "$files/juego ñ.iso" "$files/juego ñ.cso"
as_user vortel-daxcr --quiet "$files/juego ñ.iso" "$files/juego.dax"
as_user vortel-daxcr --quiet -d "$files/juego.dax" "$files/vuelta.iso"
cmp "$files/juego ñ.iso" "$files/vuelta.iso" || fail "the tools on the PATH changed the image"

# The package's MIME types serve a user who never started the program.
for pair in "juego ñ.cso:application/x-compressed-iso" "juego.dax:application/x-dax-image" \
  "lista.lvt:application/x-vortel-list" "juego ñ.iso:application/x-cd-image"; do
  type=$(as_user xdg-mime query filetype "$files/${pair%%:*}")
  [ "$type" = "${pair#*:}" ] || fail "${pair%%:*} is $type, not ${pair#*:}"
done

# Opening files from the desktop, first without any desktop of a known kind, then as GNOME.
for desktop in "" GNOME; do
  for file in "juego ñ.iso" "juego ñ.cso" "lista.lvt"; do
    as_user xdg-open "$files/$file" >/dev/null 2>&1 &
    expect_started_with "xdg-open ($desktop) $file" "$files/$file"
  done
done
# The menu's entry, launched as the desktop launches it.
desktop=GNOME
as_user gio launch /usr/share/applications/vortel-zaduvuv.desktop >/dev/null 2>&1 &
expect_started_with "the menu entry" ""

# The first start set the user's defaults without an entry that hides the installed one.
[ ! -e "$home/.local/share/applications/vortel-zaduvuv.desktop" ] ||
  fail "the program wrote a desktop entry of its own"
grep -q "^application/x-compressed-iso=vortel-zaduvuv.desktop;" "$home/.config/mimeapps.list" ||
  fail "the first start set no default application"
[ -f "$home/.config/vortel-zaduvuv/vortelcfg.ini" ] || fail "no settings in the user's folder"

# Starts the program and closes it again, as a user would.
start_and_close() {
  as_user "$@" >/dev/null 2>&1 &
  local pid
  pid=$(wait_for_program "$user")
  [ -n "$pid" ] || fail "$* did not start"
  sleep 1
  close_program "$pid"
}

# A copy unpacked in a folder of the user's: an entry of its own beside the package's, which
# goes once the folder is gone, so that a disc image opens with the installed program again.
copy="$home/copia de vortel"
as_user cp -r /usr/lib/vortel-zaduvuv "$copy"
start_and_close "$copy/vortel"
apps="$home/.local/share/applications"
copy_entry=$(find "$apps" -name 'vortel-zaduvuv-carpeta-*.desktop' -print -quit)
[ -n "$copy_entry" ] || fail "the copy wrote no entry of its own"
[ ! -e "$apps/vortel-zaduvuv.desktop" ] || fail "the copy wrote the package's entry"
desktop-file-validate "$copy_entry" || fail "the copy's entry is not valid"
desktop=GNOME
as_user xdg-open "$files/juego ñ.cso" >/dev/null 2>&1 &
expect_started_with "xdg-open with the copy" "$files/juego ñ.cso" "$copy/vortel"
rm -rf "$copy"
start_and_close vortel
[ ! -e "$copy_entry" ] || fail "the entry of the deleted copy is left"
! grep -q "vortel-zaduvuv-carpeta" "$home/.config/mimeapps.list" ||
  fail "the deleted copy is left in the defaults"
as_user xdg-open "$files/juego ñ.cso" >/dev/null 2>&1 &
expect_started_with "xdg-open after the copy was deleted" "$files/juego ñ.cso"

# Where another application opens disc images already, the first start leaves them to it and
# only adds the program to "Open with".
as_user mkdir -p "$apps"
printf '%s\n' "[Desktop Entry]" "Type=Application" "Name=Grabador" "Exec=/bin/true %f" \
  "MimeType=application/x-cd-image;" | as_user tee "$apps/grabador.desktop" >/dev/null
as_user update-desktop-database "$apps"
rm -f "$home/.config/mimeapps.list" "$home/.config/vortel-zaduvuv/vortelcfg.ini"
start_and_close vortel
# Read whole: with pipefail, gio cut off by head would fail the check with a broken pipe.
handlers=$(as_user gio mime application/x-cd-image)
head -1 <<<"$handlers" | grep -q ": grabador.desktop$" ||
  fail "the first start took disc images from the application that opened them"
grep -q "vortel-zaduvuv.desktop" <<<"$handlers" ||
  fail "the program is not among the applications for disc images"
[ "$(as_user xdg-mime query default application/x-compressed-iso)" = vortel-zaduvuv.desktop ] ||
  fail "the first start did not make the program the default for CSO images"

# Root's settings go to root's folder too, never into the program folder.
root_home="$work/root-home"
mkdir -p "$root_home"
env -i HOME="$root_home" PATH=/usr/bin:/bin DISPLAY="$display" XDG_RUNTIME_DIR="$work" \
  /usr/bin/vortel >/dev/null 2>&1 &
pid=$(wait_for_program root)
[ -n "$pid" ] || fail "root could not start the program"
sleep 1
close_program "$pid"
[ -f "$root_home/.config/vortel-zaduvuv/vortelcfg.ini" ] || fail "no settings in root's folder"
[ -z "$(find /usr/lib/vortel-zaduvuv -newer "$work/files" -print -quit)" ] ||
  fail "the program wrote into its folder: $(find /usr/lib/vortel-zaduvuv -newer "$work/files")"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq vortel-zaduvuv >/dev/null
left=$(while read -r path; do
  if [ -L "$path" ] || { [ -e "$path" ] && [ ! -d "$path" ]; }; then echo "$path"; fi
done <"$work/files")
[ -z "$left" ] || fail "left after removal: $left"
for folder in /usr/lib/vortel-zaduvuv /usr/share/doc/vortel-zaduvuv; do
  [ ! -e "$folder" ] || fail "left after removal: $folder"
done
desktop=""
type=$(as_user xdg-mime query filetype "$files/juego.dax")
[ "$type" != application/x-dax-image ] || fail "the DAX type outlived the package"
echo "package check: lintian clean; installed; opened from the desktop and the menu; removed"
