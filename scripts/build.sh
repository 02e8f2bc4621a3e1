#!/usr/bin/env bash
# Configures and builds one of the three builds: product (i686), win64 (x86_64, for Wine), host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:?usage: build.sh product|win64|host [cmake args]}
shift
case "$kind" in
  product) dir=$root/build/product; args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake") ;;
  win64)   dir=$root/build/win64;   args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake") ;;
  host)    dir=$root/build/host;    args=() ;;
  *) echo "unknown build: $kind" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DGW_WERROR=ON "${args[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
