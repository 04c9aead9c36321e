#!/usr/bin/env bash
# The Debian package: made with cpack, read with dpkg-deb (its control
# fields and layout) and lintian, unpacked into a temporary root (never
# installed on this machine) and the game started from there by its desktop
# entry.
# Usage: debian_package.sh <build folder>
set -uo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/installed_run.sh"

make_scratch out deb
(cd "$build" && cpack -G DEB -B "$out/pack") >"$out/cpack.txt" 2>&1 || die "cpack failed: $(tail -5 "$out/cpack.txt")"
debs=("$out"/pack/vorna_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || die "no single vorna_<version>_amd64.deb: $(ls "$out/pack")"
deb=${debs[0]}

info=$(dpkg-deb -I "$deb") || die "dpkg-deb -I cannot read the package"
field() { sed -n "s/^ $1: //p" <<<"$info"; }
[ "$(field Package)" = vorna ] || die "Package: $(field Package)"
[ "$(field Architecture)" = amd64 ] || die "Architecture: $(field Architecture)"
[[ $deb == *"/vorna_$(field Version)_amd64.deb" ]] || die "the file name does not carry the version $(field Version)"
[ -n "$(field Description)" ] || die "no description"
# The libraries the game links, found by their Debian packages.
for dep in libc6 libstdc++6 libsdl1.2debian libsdl-image1.2 libmpg123-0 libgl1 libopengl0 libglu1-mesa \
    libfreetype6 libfontconfig1 fonts-liberation; do
  tr ',' '\n' <<<"$(field Depends)" | grep -q "^ *$dep\b" || die "Depends lacks $dep: $(field Depends)"
done

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./usr/||' | sort | check_files || exit 1

# Debian's own checker: no error and no warning (its notes are not asked for).
lintian --fail-on error,warning "$deb" >"$out/lintian.txt" 2>&1 ||
  die "lintian: $(grep -E '^[EW]: ' "$out/lintian.txt" || tail -5 "$out/lintian.txt")"

# check_release_notes <root> <version>: the AppStream entry validates, alone
# and with the desktop entry it launches, and it and the changelog lead with
# this version.
check_release_notes() {
  local root=$1 version=$2 said top
  said=$(appstreamcli validate --no-net "$root/usr/$metainfo" 2>&1) || die "appstreamcli validate: $said"
  said=$(appstreamcli validate-tree --no-net "$root" 2>&1) || die "appstreamcli validate-tree: $said"
  top=$(grep -o '<release version="[^"]*"' "$root/usr/$metainfo" | head -1)
  [ "$top" = "<release version=\"$version\"" ] || die "newest AppStream release: $top, the package: $version"
  top=$(gzip -dc "$root/usr/share/doc/vorna/changelog.gz" | head -1)
  [[ $top == "vorna ($version) "* ]] || die "the changelog begins: $top, the package: $version"
}

root="$out/root"
dpkg-deb -x "$deb" "$root" || die "dpkg-deb -x failed"
check_tree "$root/usr" /usr
check_release_notes "$root" "$(field Version)"
play_from_entry "$root" "$root/usr/share/applications/vorna.desktop"
echo "debian package: ok"
