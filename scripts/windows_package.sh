#!/usr/bin/env bash
# Builds what a Windows user downloads, for 64-bit and 32-bit Windows: a zip of the program
# folder and a per-user installer each, in dist/, with the programs stripped. Checks that the
# programs need no DLL that Windows itself does not bring.
# Usage: scripts/windows_package.sh [x64|x86 ...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev nsis \
  cmake ninja-build
scripts/lz4_source.sh
version=$(sed -n 's/^project(VortelZaduvuv VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
architectures=("$@")
[ ${#architectures[@]} -gt 0 ] || architectures=(x64 x86)
# Every Windows has these; anything else would have to be shipped.
system_dlls='^(advapi32|comctl32|comdlg32|gdi32|kernel32|msvcrt|shell32|user32|uxtheme|winmm)\.dll$'
mkdir -p dist
for arch in "${architectures[@]}"; do
  case $arch in
    x64) preset=windows; build=build-win; host=x86_64-w64-mingw32; suffix=win64 ;;
    x86) preset=windows32; build=build-win32; host=i686-w64-mingw32; suffix=win32 ;;
    *) echo "unknown architecture: $arch" >&2; exit 1 ;;
  esac
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target vortel ciso daxcr
  for program in "$build/bin/vortel.exe" "$build/bin/kvt/ciso.exe" "$build/bin/kvt/daxcr.exe"; do
    extra=$("$host-objdump" -p "$program" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' |
      grep -Ev "$system_dlls" || true)
    if [ -n "$extra" ]; then
      echo "windows package: $program needs $extra" >&2
      exit 1
    fi
  done
  stage=$(mktemp -d)
  folder="$stage/Vortel Zaduvuv"
  mkdir -p "$folder/kvt" "$folder/xtras"
  cp "$build/bin/vortel.exe" "$build/bin/compatibilidad.html" "$folder/"
  cp "$build/bin/kvt/ciso.exe" "$build/bin/kvt/daxcr.exe" "$folder/kvt/"
  cp "$build/bin/xtras/convfin.wav" "$folder/xtras/"
  # The symbols are for a debugger on the build tree; without them the downloads are half as big.
  "$host-strip" --strip-all "$folder/vortel.exe" "$folder/kvt/ciso.exe" "$folder/kvt/daxcr.exe"
  zip="$PWD/dist/vortel-zaduvuv-$version-$suffix.zip"
  rm -f "$zip"
  (cd "$stage" && cmake -E tar cf "$zip" --format=zip "Vortel Zaduvuv")
  makensis -V2 -DSOURCE="$folder" -DARCH="$arch" \
    -DOUTFILE="$PWD/dist/vortel-zaduvuv-$version-$suffix-setup.exe" packaging/windows/vortel.nsi
  rm -rf "$stage"
  echo "dist/vortel-zaduvuv-$version-$suffix.zip"
  echo "dist/vortel-zaduvuv-$version-$suffix-setup.exe"
done
