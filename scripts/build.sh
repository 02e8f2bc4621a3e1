#!/usr/bin/env bash
# Configures and builds one of the builds: product (i686), win64 (x86_64, for Wine, with its
# tests), host, or run (the x86_64 program alone, for scripts/run.sh: a build directory of
# its own, so running never leaves the test builds configured otherwise).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:?usage: build.sh product|win64|host|run [cmake args]}
shift
case "$kind" in
  product) dir=$root/build/product; args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DGW_BUILD_TESTS=ON) ;;
  win64)   dir=$root/build/win64;   args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DGW_BUILD_TESTS=ON) ;;
  host)    dir=$root/build/host;    args=(-DGW_BUILD_TESTS=ON) ;;
  run)     dir=$root/build/run;     args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DGW_BUILD_TESTS=OFF) ;;
  *) echo "unknown build: $kind" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DGW_WERROR=ON "${args[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
