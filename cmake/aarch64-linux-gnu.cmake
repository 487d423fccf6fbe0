# Cross-compiling for arm64 (the phones' processor) with Debian's cross compiler against
# Debian's arm64 libraries; the programs built run under qemu-user. Used by `make cross-arm64`.
include(${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu-root.cmake)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
