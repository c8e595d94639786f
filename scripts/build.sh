#!/usr/bin/env bash
# Configures and builds a preset of CMakePresets.json (linux when none is named); extra
# arguments go to the configure step. Usage: scripts/build.sh [preset] [-DOPTION=VALUE ...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=linux
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  preset=$1
  shift
fi
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset"
