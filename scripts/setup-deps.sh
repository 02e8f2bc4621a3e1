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

# The shipped program is 32-bit and the tests run it. wine32 is all a kernel that
# runs 32-bit code needs; where it cannot (tried, not guessed), qemu runs Wine's
# 32-bit loader and gcc-multilib builds the small helper library it needs.
apt_retry() {
  # Another apt or dpkg may hold the lock for a while: wait for it, then try again.
  local sudo_cmd="" try
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  for try in $(seq 30); do
    if DEBIAN_FRONTEND=noninteractive $sudo_cmd "$@" -o DPkg::Lock::Timeout=120 >/dev/null; then return 0; fi
    echo "apt failed (attempt $try), waiting for the package lock to be released" >&2
    sleep 10
  done
  return 1
}
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
if ! installed wine32:i386; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    for _ in $(seq 60); do $sudo_cmd dpkg --add-architecture i386 2>/dev/null && break; sleep 5; done
    dpkg --print-foreign-architectures | grep -qx i386
  fi
  echo "installing: wine32:i386"
  apt_retry apt-get update -qq
  apt_retry apt-get install -y -qq --no-install-recommends wine32:i386
fi
. "$(dirname "$0")/wine-env.sh"
if ! "$GW_WINE32" --version >/dev/null 2>&1; then
  emu=()
  for p in qemu-user-static gcc-multilib; do installed "$p" || emu+=("$p"); done
  if [ ${#emu[@]} -gt 0 ]; then
    echo "installing: ${emu[*]} (this kernel does not run 32-bit programs)"
    apt_retry apt-get install -y -qq --no-install-recommends "${emu[@]}" || {
      apt_retry apt-get update -qq && apt_retry apt-get install -y -qq --no-install-recommends "${emu[@]}"; }
  fi
fi
