#!/usr/bin/env bash
# `cmake --install` lays out the programs, the desktop entry, the icons, the manual pages, the
# completion and the software centre entry, and the desktop entry passes desktop-file-validate.
# Argument: the build folder.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
expect() { [ -e "$prefix/$1" ] || { echo "missing: $1"; fail=1; }; }
expect bin/lodestar
expect bin/lodestar-dump
expect bin/lodestar-export
expect bin/lodestar-convert
for page in lodestar lodestar-dump lodestar-export lodestar-convert; do
  expect "share/man/man1/$page.1.gz"
  expect "share/bash-completion/completions/$page"
done
expect share/metainfo/org.example.lodestar.metainfo.xml
expect share/applications/lodestar.desktop
for n in 16 22 24 32 48 64 128 256; do expect "share/icons/hicolor/${n}x${n}/apps/lodestar.png"; done
expect share/icons/hicolor/scalable/apps/lodestar.svg
[ -x "$prefix/bin/lodestar" ] || { echo "bin/lodestar is not executable"; fail=1; }
desktop-file-validate "$prefix/share/applications/lodestar.desktop" || fail=1
[ $fail -eq 0 ] && echo "install layout: ok"
exit $fail
