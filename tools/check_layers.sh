#!/usr/bin/env bash
# Fails when a layer includes a layer above it: engine/ may not include sdk/ or game/, and sdk/
# may not include game/, and game/util/ includes nothing of the game or sdk/. Prints every offending
# line.
set -u
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2
bad=0
check() {
  local dir=$1 pattern=$2
  [ -d "$dir" ] || return 0
  local hits
  hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($pattern)/" "$dir" --include='*.h' --include='*.cpp' || true)
  if [ -n "$hits" ]; then
    echo "layering violation in $dir/:"
    echo "$hits"
    bad=1
  fi
}
check engine 'sdk|game|app'
check sdk 'game|app'
check game 'app'
# The general utilities stand alone: they may include engine/ only.
check game/util 'sdk|app|game/(core|gameplay|ui|garage|audio|ads|analytics)'
[ $bad -eq 0 ] && echo "layering ok"
exit $bad
