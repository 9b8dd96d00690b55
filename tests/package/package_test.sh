#!/usr/bin/env bash
# The Debian package: made by cpack from the build, it holds every file at its place and
# nothing else, its control fields and its dependencies (worked out from the shared libraries)
# are right, lintian reports no error, and installed with dpkg into a temporary root (with
# the dependencies taken from this machine's installed packages) its programs run, print the
# version and complete; removed again, it leaves no file behind.
# Arguments: the build folder, the project's version.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
say() { echo "$*"; fail=1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
deb=$work/out/lodestar_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$work/out"; echo "no $deb"; exit 1; }

# Contents: exactly these files and links.
expected=(
  usr/bin/lodestar usr/bin/lodestar-convert usr/bin/lodestar-dump usr/bin/lodestar-export
  usr/share/applications/lodestar.desktop
  usr/share/bash-completion/completions/lodestar
  "usr/share/bash-completion/completions/lodestar-convert -> lodestar"
  "usr/share/bash-completion/completions/lodestar-dump -> lodestar"
  "usr/share/bash-completion/completions/lodestar-export -> lodestar"
  usr/share/doc/lodestar/changelog.gz usr/share/doc/lodestar/copyright
)
for n in 16 22 24 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${n}x${n}/apps/lodestar.png"); done
expected+=(
  usr/share/icons/hicolor/scalable/apps/lodestar.svg
  usr/share/man/man1/lodestar-convert.1.gz usr/share/man/man1/lodestar-dump.1.gz
  usr/share/man/man1/lodestar-export.1.gz usr/share/man/man1/lodestar.1.gz
  usr/share/metainfo/org.example.lodestar.metainfo.xml
)
dpkg-deb -c "$deb" | grep -v '^d' | sed -E 's/^([^ ]+ +){5}\.\///' | sort >"$work/contents"
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
diff -u "$work/expected" "$work/contents" || say "the package's files are not the expected ones"
dpkg-deb -c "$deb" | awk '$1 ~ /^-/ && $2 != "root/root" { print }' | grep . && say "not owned by root"
dpkg-deb -c "$deb" | awk '$1 ~ /^-rwx/ && $NF !~ /usr\/bin\// { print }' | grep . &&
  say "an executable outside usr/bin"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = lodestar ] || say "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || say "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || say "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || say "no Maintainer"
[ "$(field Section)" = utils ] || say "Section: $(field Section)"
[[ "$(field Description)" == "viewer for the data files of a handheld organiser"$'\n'* ]] ||
  say "Description: $(field Description)"
# The dependencies come from the shared libraries the programs link.
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libsodium23; do
  [[ ", $depends," == *", $library ("* ]] || say "Depends lacks $library: $depends"
done

# lintian: no error; its other findings are shown.
lintian_status=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v 'root privileges' "$work/lintian.log" || true
[ $lintian_status -eq 0 ] || say "lintian reports an error"

# Installed into a temporary root whose package database knows this machine's copies of the
# dependencies, so dpkg checks them as on a real system.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
names=$(echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/[ (].*//')
# shellcheck disable=SC2086
dpkg-query -s $names >"$root/var/lib/dpkg/status"
dpkg_root() { dpkg --root="$root" --force-not-root --force-bad-path --log=/dev/null "$@"; }
if ! dpkg_root -i "$deb" >"$work/dpkg.log" 2>&1; then
  cat "$work/dpkg.log"
  say "dpkg -i into $root failed"
fi
[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' lodestar)" = \
  "install ok installed" ] || say "lodestar is not installed in the temporary root"
for program in lodestar-dump lodestar-export lodestar-convert lodestar; do
  got=$("$root/usr/bin/$program" --version) || say "$program --version failed"
  [ "$got" = "$program $version" ] || say "$program --version printed '$got'"
done
mandoc -T lint -W warning "$root/usr/share/man/man1/lodestar-export.1.gz" || say "installed page"
appstreamcli validate-tree --no-net "$root/usr" >"$work/tree.log" 2>&1 ||
  { cat "$work/tree.log"; say "appstreamcli validate-tree"; }
# The installed completion, loaded by its command's name, runs the installed program.
offered=$(PATH=$root/usr/bin:$PATH bash -c '
  source "$1/usr/share/bash-completion/completions/lodestar-dump"
  COMP_WORDS=(lodestar-dump ""); COMP_CWORD=1; _lodestar; echo "${COMPREPLY[*]}"' _ "$root")
[ "$offered" = "address datebook drawings find memopad pdb settings todo view" ] ||
  say "installed completion offers '$offered'"

dpkg_root -r lodestar >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; say "dpkg -r failed"; }
left=$(find "$root" ! -type d ! -path "$root/var/lib/dpkg/*" | head)
[ -z "$left" ] || say "left after removal: $left"

[ $fail -eq 0 ] && echo "debian package: ok"
exit $fail
