#!/usr/bin/env bash
# The README's two commands on a fresh minimal Debian 12 root (and, given a .deb, that package
# installed by apt on another): a root file system made by
# mmdebstrap from this machine's configured Debian sources, with only git, make, sudo and
# certificates added, a player account with sudo, and no LANG or other variable set. A
# package missing from scripts/install-deps.sh, or a hidden assumption about the machine
# (a locale, a font, a home folder), fails here.
#
# The bare root is cached (LAGOON_CI_CACHE, default /var/cache/lagoon-ci), named by a hash of
# the sources and the options that made it, and made again after a week: it holds nothing of
# the project, and everything the project needs is installed into a fresh copy each run.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

bash scripts/install-deps.sh ci

sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] && grep -q 'debian' "$file" && sources+=("$file")
done
[ ${#sources[@]} -gt 0 ] || { echo "fresh-root: no Debian sources configured in /etc/apt" >&2; exit 1; }

options=(--mode=root --variant=minbase --include=git,make,sudo,ca-certificates --format=tar)
cache=${LAGOON_CI_CACHE:-/var/cache/lagoon-ci}
key=$( { cat "${sources[@]}"; echo "${options[*]}"; mmdebstrap --version; } | sha256sum | cut -c1-16)
tarball="$cache/bookworm-minbase-$key.tar"
mkdir -p "$cache"
if [ -z "$(find "$tarball" -mtime -7 2>/dev/null)" ]; then
  echo "fresh-root: making the bare Debian 12 root"
  mmdebstrap "${options[@]}" bookworm "$tarball.part" "${sources[@]}" >/dev/null
  mv "$tarball.part" "$tarball"
fi

roots=()
cleanup() {
  for root in "${roots[@]}"; do
    for mount in dev/shm dev/pts dev sys proc; do
      mountpoint -q "$root/$mount" && umount -l "$root/$mount"
    done
    rm -rf --one-file-system "$root"
  done
}
trap cleanup EXIT
# A fresh copy of the bare root with a player account, in $root.
new_root() {
  root=$(mktemp -d /tmp/lagoon-fresh-root.XXXXXX)
  roots+=("$root")
  tar -C "$root" -xf "$tarball"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount -t devpts devpts "$root/dev/pts" -o newinstance,ptmxmode=0666
  mount -t tmpfs tmpfs "$root/dev/shm"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # The machine's name, as every installed system knows its own (sudo asks for it).
  echo "127.0.1.1 $(hostname)" >> "$root/etc/hosts"
  # The machine's way to the package registry (a proxy, say), nothing else of its settings.
  find /etc/apt/apt.conf.d -name '*proxy*' -exec cp {} "$root/etc/apt/apt.conf.d/" \;

  chroot "$root" useradd --create-home --shell /bin/bash player
  echo 'player ALL=(ALL) NOPASSWD: ALL' > "$root/etc/sudoers.d/player"
  chmod 0440 "$root/etc/sudoers.d/player"
}

new_root
# A clean clone of what is committed, as CI has it.
git clone --quiet --no-hardlinks "$repo" "$root/home/player/lagoon"
chroot "$root" chown -R player:player /home/player/lagoon

# The README's commands, in its order: play (the game alone, headless here: no display),
# then test, with every test required to run.
chroot --userspec=player:player "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/home/player \
  USER=player LAGOON_REQUIRE_ALL_TESTS=1 /bin/bash -c 'cd ~/lagoon && make play && make test'
echo "fresh-root: make play and make test passed on a fresh Debian 12 root"

# The .deb given (.ci/check-deb.sh's) installed by apt on another fresh root, where nothing was
# built: its dependencies must bring everything, and the game, started from the player's home
# with no display, plays its demo with the assets it installed.
if [ $# -ge 1 ]; then
  new_root
  cp "$1" "$root/tmp/lagoon.deb"
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    /bin/bash -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends /tmp/lagoon.deb >/dev/null'
  out=$(chroot --userspec=player:player "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games \
          HOME=/home/player USER=player /bin/bash -c 'cd ~ && lagoon' 2>&1) \
    || { echo "fresh-root: the installed game failed:"$'\n'"$out" >&2; exit 1; }
  grep -qF "(/usr/share/lagoon/scenarios/demo.scenario)" <<<"$out" \
    || { echo "fresh-root: the installed game did not play its demo:"$'\n'"$out" >&2; exit 1; }
  echo "fresh-root: $(basename "$1") installed on a fresh Debian 12 root and played its demo"
fi
