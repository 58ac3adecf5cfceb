#!/usr/bin/env bash
# --level, --car and --bot: what goes with what, and a level that cannot be played.
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "$1" >&2; exit 1; }

err=$("$bin" --headless --data-dir "$data" --bot 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "--bot without --level must be refused"
[[ "$err" == *"--car and --bot go with --level N"* ]] || fail "unexpected message: $err"

"$bin" --headless --data-dir "$data" --level 0 --car 5 >/dev/null 2>&1 && fail "--car 5 must be refused"

# A level past the level table is a usage error before anything starts (a level file that is
# missing or broken in a level the table has is the scenario tests' case: back to Home).
err=$("$bin" --headless --data-dir "$data" --level 40 --bot 2>&1 >/dev/null)
code=$?
[ $code -eq 2 ] || fail "a level past the table must be refused with exit 2, got $code"
[[ "$err" == *"--level wants a level from 0 to"* ]] || fail "unexpected message: $err"
# A bot run of a level logs what happened, not every move of the steering (that is debug level).
for level in 0 12; do
  lines=$("$bin" --headless --data-dir "$data" --level $level --bot 2>&1 >/dev/null | wc -l)
  [ "$lines" -lt 60 ] || fail "a bot run of level $level logged $lines lines at the default level, wanted under 60"
done
lines=$("$bin" --headless --data-dir "$data" --level 0 --bot --log-level debug 2>&1 >/dev/null | grep -c '\] \[debug\] sos: ')
[ "$lines" -gt 100 ] || fail "the steering trace is not at debug level ($lines lines of it)"
echo ok
