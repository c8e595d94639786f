#!/usr/bin/env bash
# Installs the 64-bit installer silently under Wine as an ordinary user would, checks the
# program folder, the Start menu entry and the uninstall entry, starts the installed program,
# then uninstalls silently and checks that nothing is left.
set -euo pipefail
cd "$(dirname "$0")/.."
export WINEDEBUG=-all WINEPREFIX="${WINEPREFIX:-$PWD/build-win/wineprefix}"
version=$(sed -n 's/^project(VortelZaduvuv VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
setup="dist/vortel-zaduvuv-$version-win64-setup.exe"
fail() {
  echo "installer check: $*" >&2
  exit 1
}
run_wine() {
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '"$@"; wineserver -w' _ "$@"
}

zip="dist/vortel-zaduvuv-$version-win64.zip"
listing=$(cmake -E tar tf "$zip")
grep -qx "Vortel Zaduvuv/compatibilidad.html" <<<"$listing" || fail "no compatibility list in $zip"

local_app_data=$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
folder=$(winepath -u "$local_app_data\\Programs\\Vortel Zaduvuv" 2>/dev/null)
programs=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs" 2>/dev/null)
[ ! -e "$folder" ] || fail "$folder exists before the install"

run_wine wine "$setup" /S
for file in vortel.exe compatibilidad.html kvt/ciso.exe kvt/daxcr.exe xtras/convfin.wav \
  Desinstalar.exe; do
  [ -f "$folder/$file" ] || fail "$file missing after the install"
done
[ -f "$programs/Vortel Zaduvuv/Vortel Zaduvuv.lnk" ] || fail "no Start menu entry"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VortelZaduvuv' \
  /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry"
# The installed program starts and keeps running until it is ended.
status=0
xvfb-run -a -s "-screen 0 1024x768x24" timeout 10 wine "$folder/vortel.exe" || status=$?
wineserver -k || true
[ "$status" -eq 124 ] || fail "the installed program did not keep running (status $status)"
rm -f "$folder/vortelcfg.ini"

run_wine wine "$folder/Desinstalar.exe" /S
[ ! -e "$folder" ] || fail "$folder left after the uninstall: $(ls -R "$folder")"
[ ! -e "$programs/Vortel Zaduvuv" ] || fail "Start menu entry left after the uninstall"
if wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VortelZaduvuv' \
  >/dev/null 2>&1; then
  fail "uninstall entry left"
fi
echo "installer check: installed, started and uninstalled $setup"
