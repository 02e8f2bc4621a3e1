#!/usr/bin/env bash
# Who may include whom between the source folders, one grep per rule.
#   tests/include_rules.sh [SOURCE_ROOT]
set -uo pipefail
cd "${1:-$(dirname "$0")/..}"
failed=0
rule() {  # rule "what must hold" FOLDER PATTERN [grep options]
  local what=$1 folder=$2 pattern=$3
  shift 3
  local hits
  hits=$(grep -rnE "$pattern" "$folder" --include='*.h' --include='*.cpp' "$@")
  if [ -n "$hits" ]; then
    echo "broken: $what"
    echo "$hits" | sed 's/^/  /'
    failed=1
  else
    echo "holds:  $what"
  fi
}
rule "platform/ (not win32/) includes no <windows.h>, ui/, editor/, app/ or assets/" platform \
  '^\s*#\s*include\s*[<"]((windows|wincodec|commctrl|objbase)\.h|ui/|editor/|app/|assets/)' --exclude-dir=win32
rule "platform/win32/ includes nothing from ui/, editor/, app/ or assets/" platform/win32 \
  '^\s*#\s*include\s*"(ui|editor|app|assets)/'
rule "platform/win32/: a control kind's or a speed-up's home never includes the backend that composes them" \
  platform/win32 '^\s*#\s*include\s*"platform/win32/backend\.h"' --exclude=backend.cpp --exclude=services.cpp
rule "ui/ includes nothing from app/ or platform/win32/" ui '^\s*#\s*include\s*"(app/|platform/win32/)'
rule "editor/ includes no <windows.h>, nothing from app/ or platform/win32/" editor \
  '^\s*#\s*include\s*(<windows\.h>|"app/|"platform/win32/)'
rule "tests/ include nothing from bench/: test programs and their helpers live under tests/" tests \
  '^\s*#\s*include\s*"bench/'
rule "bench/ builds the benchmark alone: no test program's sources" bench 'tests/(e2e|win|unit)/[^ ]*\.cpp' \
  --include=CMakeLists.txt
exit $failed
