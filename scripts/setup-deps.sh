#!/usr/bin/env bash
# Installs the Debian packages the builds and tests need; does nothing when they are present.
set -euo pipefail
pkgs=(cmake g++ make g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools binutils-mingw-w64-i686
      binutils-mingw-w64-x86-64 wine64 xvfb xdotool imagemagick fonts-wqy-microhei googletest
      python3 fonts-wine x11-utils fonts-arphic-gbsn00lp fonts-dejavu-core
      gcc libx11-dev libxext-dev libxtst-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
