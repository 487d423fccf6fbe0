# Cross-compiling for arm64 with clang and LLVM's C++ library (libc++), as the phone
# toolchains do: code that builds only with g++ and libstdc++ fails here. The arm64 C library
# and the other arm64 libraries are Debian's multiarch ones, as in aarch64-linux-gnu-root.cmake;
# libc++'s headers and static libraries come from Debian's arm64 packages unpacked into
# LAGOON_LIBCXX_ROOT (scripts/install-deps.sh), since they cannot be installed beside the
# machine's own libc++. Used by `make cross-arm64-libcxx`.
include(${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu-root.cmake)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)

set(LAGOON_LIBCXX_ROOT /opt/lagoon/arm64-libcxx-14 CACHE PATH "Debian's arm64 libc++ packages, unpacked")
set(libcxx_lib ${LAGOON_LIBCXX_ROOT}/usr/lib/llvm-14/lib)
if(NOT EXISTS ${LAGOON_LIBCXX_ROOT}/usr/lib/llvm-14/include/c++/v1/__config OR NOT EXISTS ${libcxx_lib}/libc++abi.a)
  message(FATAL_ERROR "${LAGOON_LIBCXX_ROOT}: no arm64 libc++ there (bash scripts/install-deps.sh test unpacks it)")
endif()
# Only libc++'s headers, never libstdc++'s; libc++ and its ABI library linked in statically,
# so the programs need nothing of it at run time.
set(CMAKE_CXX_FLAGS_INIT "-nostdinc++ -isystem ${LAGOON_LIBCXX_ROOT}/usr/lib/llvm-14/include/c++/v1")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-nostdlib++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-nostdlib++")
set(CMAKE_CXX_STANDARD_LIBRARIES "${libcxx_lib}/libc++.a ${libcxx_lib}/libc++abi.a -lm -pthread")

# GoogleTest built from Debian's sources with the rest (Debian's arm64 one is for libstdc++).
set(LAGOON_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built in the tree")
