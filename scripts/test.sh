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

echo "== Windows tests under Wine"
export GW_WINEPREFIX="$root/build/wineprefix"
scripts/wine-prefix.sh "$GW_WINEPREFIX"
scripts/with-display.sh bash -c '
  set -e
  WINEPREFIX="$GW_WINEPREFIX" /usr/lib/wine/wineserver -p 60
  trap "WINEPREFIX=\"$GW_WINEPREFIX\" /usr/lib/wine/wineserver -k 2>/dev/null || true" EXIT
  ctest --test-dir build/win64 --output-on-failure
  if [ -x tests/e2e/run.sh ]; then tests/e2e/run.sh; fi
'
