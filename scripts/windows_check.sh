#!/usr/bin/env bash
# Cross-compiles the Windows build with MinGW-w64 (the program with its native window, both
# tools and the tests) and runs the tests under Wine on a virtual display; then builds the
# downloads for 64-bit and 32-bit Windows and installs and uninstalls the 64-bit installer
# under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh g++-mingw-w64-x86-64 g++-mingw-w64-i686-posix libz-mingw-w64-dev googletest \
  wine64 nsis xvfb xauth cmake ninja-build
scripts/lz4_source.sh
scripts/build.sh windows
export WINEDEBUG=-all WINEPREFIX="${WINEPREFIX:-$PWD/build-win/wineprefix}"
# The Wine session the tests share; its display is a virtual one. A test that waits for ever
# (a window nobody answers) ends the check after 20 minutes instead of the whole CI run.
wine_session() {
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    status=0
    timeout -k 10 1200 "$@" || status=$?
    if [ $status -eq 124 ] || [ $status -eq 137 ]; then
      echo "windows check: $* did not end within 20 minutes" >&2
      wineserver -k || true
    else
      wineserver -w
    fi
    exit $status' _ "$@"
}
wine_session wine build-win/tests/behaviour_tests.exe
wine_session wine build-win/tests/tools/tool_run_tests.exe
wine_session wine build-win/tests/win32_view_tests.exe
wine_session wine build-win/tests/win32_end_to_end_tests.exe

scripts/windows_package.sh
scripts/windows_installer_check.sh
