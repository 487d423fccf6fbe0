#!/usr/bin/env bash
# Installs the Debian packages Lagoon needs, in two sets from one list:
#   scripts/install-deps.sh play   what building and playing the game needs (`make play`)
#   scripts/install-deps.sh test   that and what the tests, benchmarks, fuzzers and the arm64
#                                  cross build need (`make test`); the default
#   scripts/install-deps.sh web    what the browser build and its checks need (`make web`,
#                                  `make test-web`): the play set, emscripten, Chromium
#   scripts/install-deps.sh ci     the test and web sets and what CI needs besides (.ci/run)
# Safe to run again: when everything is there it only checks and returns.
set -euo pipefail

set_name=${1:-test}
case "$set_name" in
  play|test|web|ci) ;;
  *) echo "install-deps: unknown set \"$set_name\" (play, test, web or ci)" >&2; exit 2 ;;
esac

# Building and playing: the compiler, the libraries, the UI's two faces (Latin and Japanese,
# found through fontconfig) and the GL drivers.
play_packages=(
  build-essential cmake ninja-build pkg-config
  libglm-dev nlohmann-json3-dev libsqlite3-dev
  libbullet-dev libicu-dev libmeshoptimizer-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev libfontconfig-dev
  fonts-quicksand fonts-motoya-l-maruberi
  libgl1 libglx-mesa0 libgl1-mesa-dri libegl-mesa0
)
# Testing: GoogleTest and Benchmark, Python for the art checks, a virtual X server for the
# window tests, the time zone database for the clock-change tests, clang's fuzzer, the JDK for
# the device bridge's tests; what checks the installed game's files and its package.
test_packages=(
  python3 xvfb xauth tzdata
  # The locale sources the number tests make a German (comma decimal point) locale from.
  locales
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  clang-14 libfuzzer-14-dev libclang-rt-14-dev
  openjdk-17-jdk-headless
  # The desktop files' validators; dpkg-shlibdeps and lintian for the .deb (`cpack -G DEB`).
  desktop-file-utils appstream dpkg-dev lintian
  # `make cross-arm64`: the cross compiler, qemu-user to run what it builds, and the arm64
  # libraries of the headless build (glm and nlohmann-json are the same on every architecture).
  g++-aarch64-linux-gnu qemu-user
  libsqlite3-dev:arm64 libbullet-dev:arm64 libicu-dev:arm64 libmeshoptimizer-dev:arm64 libgtest-dev:arm64
  libgmock-dev:arm64
)

# The browser build: Debian's emscripten (acorn for its optimiser), dpkg-dev for `apt-get
# source` of the libraries it rebuilds, the autotools and gperf some of them need, and headless
# Chromium with Python's websocket client to drive it for the page's checks, with the virtual
# X server the desktop's run beside it needs.
web_packages=(
  emscripten node-acorn binaryen dpkg-dev autoconf automake libtool gperf tcl
  chromium python3 python3-websocket xvfb xauth
)

# CI: mmdebstrap makes the fresh Debian root that the README's commands are tried on.
ci_packages=(mmdebstrap)

# `make cross-arm64-libcxx` (the test set): clang-14 above, and libc++ for arm64. Debian's arm64
# libc++ cannot be installed beside the machine's own (both own /usr/lib/llvm-14/lib/libc++.so.1.0),
# so these packages are unpacked into a folder of their own: their headers and static libraries
# are all the build takes (cmake/aarch64-linux-gnu-clang-libcxx.cmake).
libcxx_arm64_packages=(libc++-14-dev:arm64 libc++abi-14-dev:arm64)
libcxx_arm64_root=/opt/lagoon/arm64-libcxx-14

packages=("${play_packages[@]}")
case "$set_name" in
  test) packages+=("${test_packages[@]}") ;;
  web) packages+=("${web_packages[@]}") ;;
  ci) packages+=("${test_packages[@]}" "${web_packages[@]}" "${ci_packages[@]}") ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
# The unpacked packages, by the list they were unpacked from.
unpack=false
if [ "$set_name" != play ] && [ "$(cat "$libcxx_arm64_root/.packages" 2>/dev/null)" != "${libcxx_arm64_packages[*]}" ]; then
  unpack=true
fi
[ ${#missing[@]} -eq 0 ] && [ "$unpack" = false ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install ${missing[*]} ${libcxx_arm64_packages[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# The :arm64 packages come from Debian's arm64 archive, which apt reads once dpkg knows it.
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  if [ "$unpack" = true ] || printf '%s\n' "${missing[@]}" | grep -q ':arm64$'; then
    "${sudo[@]}" dpkg --add-architecture arm64
  fi
fi
"${sudo[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ "$unpack" = true ]; then
  echo "install-deps: unpacking ${libcxx_arm64_packages[*]} into $libcxx_arm64_root"
  debs=$(mktemp -d)
  chmod 777 "$debs"  # apt fetches as its own user
  trap 'rm -rf "$debs"' EXIT
  (cd "$debs" && apt-get download -qq "${libcxx_arm64_packages[@]}")
  "${sudo[@]}" rm -rf "$libcxx_arm64_root"
  "${sudo[@]}" mkdir -p "$libcxx_arm64_root"
  for deb in "$debs"/*.deb; do "${sudo[@]}" dpkg-deb -x "$deb" "$libcxx_arm64_root"; done
  echo "${libcxx_arm64_packages[*]}" | "${sudo[@]}" tee "$libcxx_arm64_root/.packages" >/dev/null
fi
