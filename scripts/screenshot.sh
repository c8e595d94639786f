#!/usr/bin/env bash
# Starts the window from the build tree under a virtual display and saves a PNG of it; with
# --wine, the Windows program of the cross build (build-win) under Wine, with a window manager
# drawing the frame.
# Usage: scripts/screenshot.sh [--wine] [output.png] [build-dir]
set -euo pipefail
wine_mode=0
if [ "${1:-}" = "--wine" ]; then
  wine_mode=1
  shift
fi
if [ $wine_mode -eq 1 ]; then
  out=${1:-screenshots/vortel-wine.png}
  build=${2:-build-win}
  export WINEDEBUG=-all WINEPREFIX="${WINEPREFIX:-$PWD/$build/wineprefix}"
  program=(wine "$build/bin/vortel.exe")
  settle=8
else
  out=${1:-screenshots/vortel.png}
  build=${2:-build}
  program=("$build/bin/vortel")
  settle=3
fi
mkdir -p "$(dirname "$out")"
xvfb-run -a -s "-screen 0 640x600x24" bash -c '
  out=$1 settle=$2
  shift 2
  if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & fi
  "$@" & pid=$!
  sleep "$settle"
  import -window root "$out"
  kill $pid
  if command -v wineserver >/dev/null; then wineserver -k 2>/dev/null || true; fi
' _ "$out" "$settle" "${program[@]}"
echo "$out"
