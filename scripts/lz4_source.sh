#!/usr/bin/env bash
# Puts Debian's lz4 source into build-deps/lz4 for the Windows builds, which compile its
# library themselves: Debian has no liblz4 for MinGW. apt checks the signature of the source
# package against Debian's keyring; apt's own state and the system's lists are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
target=build-deps/lz4
[ -f "$target/lib/lz4hc.c" ] && exit 0
scripts/deps.sh debian-archive-keyring
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/parts" "$work/lists/partial" "$work/cache/archives/partial"
printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
  >"$work/parts/src.sources"
# The download runs as the caller: apt's own user cannot enter the private folder.
apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/parts"
  -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o APT::Sandbox::User="$(id -un)")
flock /tmp/vz-system.lock apt-get "${apt_options[@]}" -qq update
(cd "$work" && flock /tmp/vz-system.lock apt-get "${apt_options[@]}" -qq source --download-only lz4)
tar -xzf "$work"/lz4_*.orig.tar.gz -C "$work"
mkdir -p build-deps
rm -rf "$target"
mv "$work"/lz4-*/ "$target"
echo "lz4 source: $target ($(basename "$work"/lz4_*.orig.tar.gz))"
