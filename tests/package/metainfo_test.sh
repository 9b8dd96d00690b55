#!/usr/bin/env bash
# The software centre entry passes `appstreamcli validate` (offline), its newest release is the
# project's version, its desktop entry is the one installed and each screenshot is a picture of
# docs/screenshots. Arguments: the source folder, the project's version.
set -euo pipefail
src=$1
version=$2
file=$src/packaging/org.example.lodestar.metainfo.xml
fail=0

appstreamcli validate --no-net --pedantic "$file" || fail=1

newest=$(grep -oE '<release version="[^"]*"' "$file" | head -n 1 | sed 's/.*="//; s/"$//')
if [ "$newest" != "$version" ]; then
  echo "the newest release is $newest, the project's version $version"
  fail=1
fi
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$file")
[ -f "$src/resources/$launchable" ] || { echo "no desktop entry resources/$launchable"; fail=1; }
for picture in $(grep -oE '/screenshots/[a-z-]+\.png' "$file" | sed 's:.*/::'); do
  [ -f "$src/docs/screenshots/$picture" ] || { echo "no docs/screenshots/$picture"; fail=1; }
done

# The package's changelog names the same version.
changelog=$(sed -n '1s/^lodestar (\([^)]*\)).*/\1/p' "$src/packaging/changelog")
if [ "$changelog" != "$version" ]; then
  echo "the changelog's version is $changelog, the project's $version"
  fail=1
fi

[ $fail -eq 0 ] && echo "metainfo: ok"
exit $fail
