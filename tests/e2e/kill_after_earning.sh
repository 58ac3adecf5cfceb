#!/usr/bin/env bash
# SIGKILL after something was earned loses nothing: a finish killed on its way to the victory
# screen, a daily claim and a car purchase each killed 1.5 s later are all in the next start's
# record. Usage: kill_after_earning.sh BINARY
set -u
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")/../soak
work=$(mktemp -d)
trap 'rm -rf "$work"; kill $(jobs -p) 2>/dev/null' EXIT
source "$here/earning.sh"
failed=0
for moment in "finish 4" "claim 6" "buy 6"; do
  set -- $moment
  data="$work/$1"
  pid=""
  earn "$1" "$2" 100
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exec 8>&-
  if [ -z "$earned" ]; then
    echo "FAIL: $where: the moment was never reached" >&2
    failed=1
    continue
  fi
  "$bin" prefs get PLAYER_DATA --data-dir "$data" | grep -q "$earned" ||
    { echo "FAIL: $where: the store lost it: $("$bin" prefs get PLAYER_DATA --data-dir "$data")" >&2; failed=1; }
done
[ $failed -eq 0 ] && echo "a finish, a claim and a purchase each survive a SIGKILL after them"
exit $failed
