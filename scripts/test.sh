#!/usr/bin/env bash
# Installs what is missing, builds all three builds and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup-deps.sh

scripts/build.sh product
scripts/build.sh win64
scripts/build.sh host -DGW_PRODUCT_EXE="$root/build/product/GlimwickV3.exe" -DGW_TEST_EXE="$root/build/win64/GlimwickV3.exe"

echo "== host tests"
ctest --test-dir build/host --output-on-failure -j "$(nproc)"

. scripts/wine-env.sh

echo "== Windows tests under Wine"
wine_prefix "$root/build/wineprefix"
wine_session "$root/build/wineprefix" bash -c '
  set -e
  ctest --test-dir build/win64 --output-on-failure
  tests/e2e/run.sh
'

echo "== the shipped 32-bit program under 32-bit Wine"
# build/product holds the very GlimwickV3.exe users get, with its i686 tests beside
# it. scripts/wine32.sh runs them natively where the kernel runs 32-bit code and
# through qemu user emulation where it does not; it fails loudly if neither works.
started32=$(date +%s)
wine_prefix --bits 32 "$root/build/wineprefix32"
wine_session --bits 32 "$root/build/wineprefix32" bash -c '
  set -e
  echo "32-bit Wine: $GW_WINE32_MODE"
  ctest --test-dir build/product --output-on-failure
  # A shorter soak here keeps this stage near five minutes (an operation takes
  # about 50 ms under emulation, 30 ms natively); the 5,000-operation run above
  # drives the same code and seed, and the levels it checks settle long before.
  GW_BUILD_DIR="$PWD/build/product" GW_SOAK_OPERATIONS=${GW_SOAK_OPERATIONS_32:-2000} tests/e2e/run.sh
'
echo "32-bit stage: $(( $(date +%s) - started32 )) s"
