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

line=$("$bin" --headless --data-dir "$data" --log-level off --level 40 --bot)
code=$?
[ $code -eq 1 ] || fail "a level that does not exist must end the bot run with exit 1, got $code"
[[ "$line" == *'"level":40'*'"result":"error"'* ]] || fail "unexpected line: $line"
echo ok
