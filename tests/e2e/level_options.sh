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
echo ok
