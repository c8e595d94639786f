#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the screenshot need, when missing;
# given package names, installs those instead.
set -euo pipefail
default=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev qt6-translations-l10n libgl1-mesa-dev fonts-liberation
  zlib1g-dev libdeflate-dev liblz4-dev
  libgtest-dev libgmock-dev
  clang libclang-rt-14-dev
  xorriso xvfb xauth imagemagick dpkg-dev openbox
)
if [ $# -gt 0 ]; then packages=("$@"); else packages=("${default[@]}"); fi
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  # Another install on the machine holds the package lock for a while: wait for it.
  wait_for_lock=(-o DPkg::Lock::Timeout=900)
  $sudo apt-get "${wait_for_lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait_for_lock[@]}" install -y -qq "${missing[@]}"
fi
