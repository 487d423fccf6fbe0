#!/usr/bin/env bash
# The Debian package of a build folder (default build/): made by cpack, checked by lintian
# (no errors), its dependencies only runtime packages, then unpacked into a temp folder and
# played from another folder with an empty home and no display: the demo must run with the
# assets found from where the package was unpacked. Prints the package's path last.
#   .ci/check-deb.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)

fail() { echo "check-deb: $*" >&2; exit 1; }

# cpack packs what the build folder holds: bring it up to date first.
cmake --build "$build" >/dev/null
rm -f "$build"/lagoon_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/lagoon_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no lagoon_*.deb in $build"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || fail "$deb has no Depends"
if grep -qE '(^|[ ,])[a-z0-9.+-]+-dev([ ,(]|$)' <<<"$depends"; then
  fail "$deb depends on a -dev package: $depends"
fi
for font in fonts-quicksand fonts-motoya-l-maruberi; do
  grep -q "$font" <<<"$depends" || fail "$deb does not depend on $font: $depends"
done
# Its findings go to the log; standard output carries only the package's path.
lintian --fail-on error "$deb" >&2 || fail "lintian found errors in $deb"

unpacked=$(mktemp -d /tmp/lagoon-deb.XXXXXX)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked/root"
mkdir "$unpacked/home" "$unpacked/elsewhere"
out=$(cd "$unpacked/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u LAGOON_ASSETS \
        -u XDG_DATA_HOME HOME="$unpacked/home" "$unpacked/root/usr/games/lagoon" 2>&1) \
  || fail "the unpacked game failed:"$'\n'"$out"
grep -qF "($unpacked/root/usr/share/lagoon/scenarios/demo.scenario)" <<<"$out" \
  || fail "the unpacked game did not play its own demo:"$'\n'"$out"
grep -q "launches 1" <<<"$out" || fail "the unpacked game's summary is not a first launch:"$'\n'"$out"
echo "check-deb: $deb: lintian clean of errors, plays its demo from where it was unpacked" >&2
echo "$deb"
