#!/usr/bin/env bash
# The layering check itself: a clean little tree passes; an include up a floor, an include both
# ways between two folders of one floor, and a folder the table does not know each fail, naming
# the line.
set -u
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0

tree() {
  rm -rf "$tmp/t" && mkdir -p "$tmp/t/engine/core" "$tmp/t/engine/ui" "$tmp/t/game/core" "$tmp/t/game/ui" "$tmp/t/game/garage"
  echo '#include "engine/core/Log.h"' >"$tmp/t/engine/ui/Text.cpp"
  echo '#include "game/core/DataManager.h"' >"$tmp/t/game/ui/UIManager.cpp"
  echo '#include "game/ui/UIManager.h"' >"$tmp/t/game/garage/Shop.cpp"
  echo '#include "engine/ui/Text.h"' >"$tmp/t/game/core/DataManager.cpp"
}

expect() {  # expect WHAT CODE PATTERN
  local what=$1 code=$2 pattern=$3 out got
  out=$(bash "$check" "$tmp/t" 2>&1)
  got=$?
  if [ "$got" -ne "$code" ] || ! echo "$out" | grep -q "$pattern"; then
    echo "FAIL: $what: exit $got, wanted $code with '$pattern'; it said:" >&2
    echo "$out" >&2
    failed=1
  fi
}

tree
expect "a clean tree" 0 "layering ok"

tree
echo '#include "game/ui/UIManager.h"' >>"$tmp/t/game/core/DataManager.cpp"
expect "game/core including game/ui" 1 "game/core may not include game/ui: game/core/DataManager.cpp:2"

tree
echo '#include "engine/ui/Text.h"' >"$tmp/t/engine/core/Log.cpp"
expect "engine/core including engine/ui" 1 "engine/core may not include engine/ui"

tree
echo '#include "game/garage/Shop.h"' >"$tmp/t/game/ui/Settings.cpp"
expect "ui and garage both ways" 1 "game/ui may not include game/garage"

tree
mkdir -p "$tmp/t/game/extras" && echo '#include "game/core/DataManager.h"' >"$tmp/t/game/extras/Thing.cpp"
expect "a folder without a floor" 1 "game/extras has no line"

[ $failed -eq 0 ] && echo "check_layers_test ok"
exit $failed
