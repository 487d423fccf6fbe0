#!/usr/bin/env bash
# The browser build's libraries: each one's Debian source package, fetched with `apt-get source`
# and built with Debian's emscripten into one prefix outside the source tree,
#   ${LAGOON_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/lagoon-web}/prefix
# A library already built at the version Debian now offers is not built again (its stamp in
# stamps/ names the version). Independent builds run side by side. Prints the prefix last.
#   scripts/web-deps.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

one=false
[ "${1:-}" = --one ] && one=true
if $one; then jobs=${LAGOON_WEB_JOBS:-8}; else jobs=${1:-8}; fi
export LAGOON_WEB_JOBS=$jobs
cache=${LAGOON_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lagoon-web}
prefix=$cache/prefix
stamps=$cache/stamps
logs=$cache/logs
mkdir -p "$prefix" "$stamps" "$logs" "$cache/src"

$one || bash scripts/install-deps.sh web >&2

# Debian's emscripten finds acorn for its optimiser among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
# emcmake and emconfigure set their own search path and add this one.
export EM_PKG_CONFIG_PATH=$PKG_CONFIG_LIBDIR
export PKG_CONFIG_PATH=

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

# `apt-get source` needs the archive's source lists: the same suites as the binary ones.
if ! $one && ! apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1; then
  for sources in /etc/apt/sources.list.d/*.sources; do
    [ "$(basename "$sources")" = lagoon-deb-src.sources ] && continue
    grep -q '^URIs: .*debian' "$sources" || continue
    sed 's/^Types: deb$/Types: deb-src/' "$sources"
    echo
  done | "${sudo[@]}" tee /etc/apt/sources.list.d/lagoon-deb-src.sources >/dev/null
  "${sudo[@]}" apt-get update -qq
fi

# The versions Debian offers for a source package, newest first.
versions_of() {
  apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -u |
    while read -r v; do printf '%s\n' "$v"; done | sort -r -V
}

# Unpacks a source package into src/PACKAGE-VERSION (without the epoch) and prints that folder;
# when the newest version's files are not on the mirror, the one before it.
fetch() {
  local package=$1 version dir
  for version in $(versions_of "$package"); do
    dir=$cache/src/$package-${version#*:}
    if [ -d "$dir/debian" ]; then echo "$dir"; return 0; fi
    local work
    work=$(mktemp -d "$cache/src/.fetch-XXXXXX")
    if (cd "$work" && apt-get source -qq "$package=$version" >"$logs/$package-fetch.log" 2>&1); then
      local unpacked
      unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
      rm -rf "$dir"
      mv "$unpacked" "$dir"
      rm -rf "$work"
      echo "$dir"
      return 0
    fi
    rm -rf "$work"
  done
  echo "web-deps: cannot fetch the source of $package (see $logs/$package-fetch.log)" >&2
  return 1
}

# Builds PACKAGE with the function build_PACKAGE unless the stamp says this version is built.
build() {
  local package=$1 dir version
  dir=$(fetch "$package")
  version=$(basename "$dir")
  if [ -f "$stamps/$version" ]; then return 0; fi
  echo "web-deps: building $version" >&2
  local started=$SECONDS
  # A process of its own, so its first failing command stops it.
  if ! bash "$source_dir/scripts/web-deps.sh" --one "$package" "$dir" >"$logs/$package.log" 2>&1; then
    echo "web-deps: building $package failed; its log: $logs/$package.log" >&2
    tail -n 20 "$logs/$package.log" >&2
    return 1
  fi
  rm -f "$stamps/$package-"[0-9]*
  touch "$stamps/$version"
  echo "web-deps: built $version in $((SECONDS - started)) s" >&2
}

# A CMake project of the source folder, static, into the prefix.
cmake_build() {
  local dir=$1
  shift
  rm -rf "$dir/build-web"
  emcmake cmake -S "$dir" -B "$dir/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@"
  cmake --build "$dir/build-web" -j "$jobs"
  cmake --install "$dir/build-web"
}

# Debian's zlib source leaves out the Windows files its CMake project names: its few C files
# are compiled as they are.
build_zlib() {
  rm -rf build-web && mkdir build-web
  cp zconf.h.in build-web/zconf.h
  local file
  for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
      uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -Ibuild-web -c "$file.c" -o "build-web/$file.o"
  done
  emar rcs build-web/libz.a build-web/*.o
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
  cp build-web/libz.a "$prefix/lib/"
  cp zlib.h build-web/zconf.h "$prefix/include/"
  sed -e "s|@prefix@|$prefix|; s|@exec_prefix@|\${prefix}|; s|@libdir@|\${exec_prefix}/lib|" \
    -e "s|@sharedlibdir@|\${libdir}|; s|@includedir@|\${prefix}/include|; s|@VERSION@|$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' zlib.h)|" \
    zlib.pc.in >"$prefix/lib/pkgconfig/zlib.pc"
}
build_libpng1_6() {
  cmake_build "$1" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}
build_libjpeg_turbo() {
  # Its size checks cannot run a wasm program: wasm32's sizes are given.
  cmake_build "$1" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4 \
    -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
}
build_freetype() {
  cmake_build "$1" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}
build_libsdl2() {
  cmake_build "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
# Our sounds are WAV files: no other format is built.
build_libsdl2_mixer() {
  cmake_build "$1" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_DEPS_SHARED=OFF
}
# The UI's text needs no shaping beyond what FreeType does.
build_libsdl2_ttf() {
  cmake_build "$1" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
# The game decodes PNG and JPEG files only.
build_libsdl2_image() {
  cmake_build "$1" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}
build_bullet() {
  cmake_build "$1" -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_CMAKE_FILES=OFF
}
build_meshoptimizer() {
  cmake_build "$1" -DMESHOPT_BUILD_SHARED_LIBS=OFF
}
build_glm() {
  cmake_build "$1" -DGLM_TEST_ENABLE=OFF -DBUILD_TESTING=OFF
}
build_nlohmann_json3() {
  cmake_build "$1" -DJSON_BuildTests=OFF
}
# SQLite's tree makes its one-file amalgamation with this machine's compiler and tclsh; that
# file alone is compiled for the browser.
build_sqlite3() {
  rm -rf build-web && mkdir build-web && cd build-web
  ../configure --disable-tcl --disable-readline --disable-editline
  make -j "$jobs" sqlite3.c
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o
  emar rcs libsqlite3.a sqlite3.o
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
  cp libsqlite3.a "$prefix/lib/"
  cp sqlite3.h sqlite3ext.h "$prefix/include/"
  sed -e "s|^prefix=.*|prefix=$prefix|" sqlite3.pc >"$prefix/lib/pkgconfig/sqlite3.pc"
}
# ICU cross-builds: its tools are built for this machine first, then the libraries with
# emscripten. The data is Debian's prebuilt archive less what the game never asks for (see
# icu_data_keep), read at run time from the page's files.
build_icu() {
  local dir=$1
  rm -rf build-host build-web && mkdir build-host build-web
  (cd build-host && ../source/configure --disable-tests --disable-samples --disable-extras --disable-icuio \
      --disable-layoutex && make -j "$jobs")
  cd build-web
  emconfigure ../source/configure --prefix="$prefix" --host=wasm32-unknown-linux-gnu --with-cross-build="$dir/build-host" \
    --disable-shared --enable-static --disable-tools --disable-tests --disable-samples --disable-extras \
    --disable-icuio --disable-layoutex --with-data-packaging=archive
  emmake make -j "$jobs"
  emmake make install
  # The data the game reads: its archive, filtered.
  local data=$dir/source/data/in/icudt72l.dat
  [ -f "$data" ] || data=$(ls "$dir"/source/data/in/icudt*l.dat | head -n 1)
  local name
  name=$(basename "$data")
  local icupkg="$dir/build-host/bin/icupkg"
  LD_LIBRARY_PATH="$dir/build-host/lib" "$icupkg" -l "$data" >"$dir/build-host/all-items.txt"
  bash "$source_dir/scripts/icu-data-keep.sh" <"$dir/build-host/all-items.txt" >"$dir/build-host/drop-items.txt"
  mkdir -p "$prefix/share/icu-data"
  cp "$data" "$prefix/share/icu-data/$name"
  LD_LIBRARY_PATH="$dir/build-host/lib" "$icupkg" -r "$dir/build-host/drop-items.txt" "$prefix/share/icu-data/$name"
}

# `web-deps.sh --one PACKAGE FOLDER`: one library's build, run by build().
if $one; then
  cd "$3"
  "build_${2//[-.]/_}" "$3"
  exit 0
fi

# Waves: what a wave's builds need is in the prefix once the wave before it is done.
run_wave() {
  local pids=() failed=0 package
  for package in "$@"; do
    build "$package" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  return $failed
}

started=$SECONDS
run_wave zlib libjpeg-turbo libsdl2 bullet meshoptimizer glm nlohmann-json3 sqlite3 icu
run_wave libpng1.6 freetype libsdl2-mixer
run_wave libsdl2-ttf libsdl2-image
echo "web-deps: the libraries are in $prefix ($((SECONDS - started)) s)" >&2
echo "$prefix"
