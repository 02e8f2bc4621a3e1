#!/usr/bin/env bash
# Runs a command where 32-bit Windows programs work under Wine:
#   scripts/wine32.sh CMD...
# Inside, GW_WINE names Wine's 32-bit loader. Where the kernel runs 32-bit code,
# that is plain 32-bit Wine. Where it cannot, the command runs in a private user
# namespace whose own binfmt_misc hands 32-bit ELF files to qemu-i386-static; the
# wineserver and every 64-bit process stay native. Which one is decided by trying.
# A Wine prefix for 32-bit programs must be made inside (scripts/wine-prefix.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/wine-env.sh"
wine32=$GW_WINE32
export GW_WINE=$wine32

# Already inside (a nested call): nothing to set up.
if [ -n "${GW_WINE32_MODE:-}" ]; then exec "$@"; fi

fail() {
  echo "32-bit stage cannot run: $*" >&2
  exit 1
}

[ -x "$wine32" ] || fail "no 32-bit Wine loader at $wine32; install wine32:i386 (scripts/setup-deps.sh does)"
if "$wine32" --version >/dev/null 2>&1; then
  export GW_WINE32_MODE=native
  exec "$@"
fi

# The kernel runs no 32-bit code: user emulation.
qemu=/usr/bin/qemu-i386-static
[ -x "$qemu" ] || fail "this kernel runs no 32-bit code and $qemu is missing; install qemu-user-static (scripts/setup-deps.sh does)"
command -v unshare >/dev/null || fail "this kernel runs no 32-bit code and unshare is missing; install util-linux"

# qemu ignores MAP_FIXED_NOREPLACE; the preloaded library makes it work (see its
# source). It goes to emulated processes only, through QEMU_SET_ENV; 64-bit
# processes started from them inherit LD_PRELOAD and find an empty library of the
# same name in their own $LIB directory.
preload=$root/build/qemu-preload
src=$root/scripts/qemu-noreplace.c
lib32=$preload/lib/i386-linux-gnu/libgw-noreplace.so
lib64=$preload/lib/x86_64-linux-gnu/libgw-noreplace.so
if [ ! -f "$lib32" ] || [ "$src" -nt "$lib32" ] || [ ! -f "$lib64" ]; then
  mkdir -p "$(dirname "$lib32")" "$(dirname "$lib64")"
  gcc -m32 -O2 -Wall -Wextra -Werror -shared -fPIC -o "$lib32.tmp" "$src" 2>"$preload/gcc.log" ||
    fail "cannot build the 32-bit helper library with gcc -m32; install gcc-multilib (scripts/setup-deps.sh does; compiler output in $preload/gcc.log)"
  gcc -shared -fPIC -o "$lib64" -x c /dev/null
  mv "$lib32.tmp" "$lib32"
fi
export QEMU_SET_ENV="LD_PRELOAD=$preload/\$LIB/libgw-noreplace.so"
export GW_WINE32_MODE=qemu

# Inside the namespace: its own binfmt_misc with qemu registered for i386 ELF
# (class 1, little-endian, machine 3, type EXEC or DYN); F opens qemu now, so it
# works from any mount namespace below.
setup='
  set -e
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  printf "%s" ":gw-i386:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\xfe\\xff\\xff\\xff:$0:F" \
    > /proc/sys/fs/binfmt_misc/register
'
ns=(unshare --user --map-root-user --mount --fork --kill-child)
"${ns[@]}" bash -c "$setup"' "$1" --version' "$qemu" "$wine32" >/dev/null 2>&1 ||
  fail "this kernel runs no 32-bit code, and emulating it failed (qemu-i386-static needs a user namespace with its own binfmt_misc: user namespaces enabled, kernel 6.7 or later); enable IA32 emulation (kernel option ia32_emulation=1) or user namespaces"
exec "${ns[@]}" bash -c "$setup"'exec "$@"' "$qemu" "$@"
