#!/usr/bin/env bash
# Installs the 64-bit installer silently under Wine as an ordinary user would, checks the
# program folder, the Start menu entry and the uninstall entry, starts the installed program
# (whose first start registers the file types), then uninstalls silently and checks that
# nothing is left: no file type that starts the program, while keys that start another
# program or another copy stay.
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
classes='HKCU\Software\Classes'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VortelZaduvuv'
key_exists() {
  wine reg query "$classes\\$1" >/dev/null 2>&1
}
# Whether the key's default value holds the text.
default_holds() {
  wine reg query "$classes\\$1" /ve 2>/dev/null | tr -d '\r' | grep -qiF -- "$2"
}
set_default() {
  wine reg add "$classes\\$1" /ve /d "$2" /f >/dev/null 2>&1
}
# The file types this check makes and expects, and any an earlier run left in the prefix.
forget_file_types() {
  for key in .iso .dax .cso .lvt .vzx Vortel.Zaduvuv Vortel.DesZaduvuv Vortel.Listado \
    Otro.Imagen Otra.Copia; do
    wine reg delete "$classes\\$key" /f >/dev/null 2>&1 || true
  done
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
wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry"
size=$(wine reg query "$uninstall_key" /v EstimatedSize 2>/dev/null | tr -d '\r' |
  sed -n 's/.*REG_DWORD[[:space:]]*0x\([0-9a-fA-F]*\).*/\1/p')
[ -n "$size" ] && [ $((16#$size)) -gt 1000 ] || fail "no size in the uninstall entry ($size KiB)"

# Another program's type for ".iso", which the program adds its verb to, and a type that starts
# a copy of the program elsewhere: neither may go with this one. ".lvt" names the type that
# copy registered first, whose command the installed program takes over: that one goes.
forget_file_types
set_default .iso Otro.Imagen
set_default 'Otro.Imagen\shell\open\command' '"C:\otro\otro.exe" "%1"'
set_default .vzx Otra.Copia
set_default 'Otra.Copia\Shell\Convert\Command' '"C:\Otra copia\vortel.exe" "%1"'
set_default .lvt Vortel.Listado
set_default 'Vortel.Listado\DefaultIcon' 'C:\Otra copia\vortel.exe,0'
set_default 'Vortel.Listado\Shell\Convert\Command' '"C:\Otra copia\vortel.exe" "%1"'
# The installed program starts and keeps running until it is ended.
status=0
xvfb-run -a -s "-screen 0 1024x768x24" timeout 10 wine "$folder/vortel.exe" || status=$?
wineserver -k || true
[ "$status" -eq 124 ] || fail "the installed program did not keep running (status $status)"
rm -f "$folder/vortelcfg.ini"
here=$(winepath -w "$folder/vortel.exe" 2>/dev/null | tr -d '\r')
for type in Vortel.DesZaduvuv Vortel.Listado Otro.Imagen; do
  default_holds "$type\\Shell\\Convert\\Command" "$here" ||
    fail "the first start did not make $type start the installed program"
done

run_wine wine "$folder/Desinstalar.exe" /S
[ ! -e "$folder" ] || fail "$folder left after the uninstall: $(ls -R "$folder")"
[ ! -e "$programs/Vortel Zaduvuv" ] || fail "Start menu entry left after the uninstall"
if wine reg query "$uninstall_key" >/dev/null 2>&1; then
  fail "uninstall entry left"
fi
for key in .dax .cso .lvt Vortel.Zaduvuv Vortel.DesZaduvuv Vortel.Listado \
  'Otro.Imagen\Shell\Convert'; do
  ! key_exists "$key" || fail "$key left after the uninstall"
done
default_holds '.iso' Otro.Imagen && default_holds 'Otro.Imagen\shell\open\command' otro.exe ||
  fail "another program's type for .iso did not stay"
default_holds '.vzx' Otra.Copia &&
  default_holds 'Otra.Copia\Shell\Convert\Command' 'Otra copia\vortel.exe' ||
  fail "the type of a copy elsewhere did not stay"
forget_file_types
echo "installer check: installed, started and uninstalled $setup"
