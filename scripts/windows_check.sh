#!/usr/bin/env bash
# Cross-compiles the Windows build with MinGW-w64 (platform with its Win32 backends, the form
# logic, both tools and their tests) and runs the tests under Wine, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh g++-mingw-w64-x86-64 libz-mingw-w64-dev googletest wine64 cmake ninja-build
scripts/build.sh windows
export WINEDEBUG=-all WINEPREFIX="${WINEPREFIX:-$PWD/build-win/wineprefix}"
wine build-win/tests/behaviour_tests.exe
wine build-win/tests/tools/tool_run_tests.exe
