#!/usr/bin/env bash
# Hostile driver lines: each gets exactly one answer (an error), none ends or hangs the run, and
# the game still answers afterwards. Usage: hostile_driver_lines.sh BINARY
set -eu
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rep() { head -c "$2" /dev/zero | tr '\0' "$1"; }
{
  echo '{"cmd":"frames","n":1,"expectError":"yes"}'
  echo '{"cmd":"frames","n":1,"expectError":null}'
  echo '{"cmd":"log","since":1e300}'
  echo '{"cmd":"log","since":-1}'
  echo '{"cmd":"log","since":2.5}'
  echo '{"cmd":"press","path":"LoadingScreen","pointer":1.5}'
  echo '{"cmd":"ads","network":"mediation","close":"x"}'
  echo '{"cmd":"tilt","x":1e300}'
  echo '{"cmd":"frames","n":1e400}'
  echo '{"cmd":"clock","set":"1900-01-01 00:00:00"}'
  echo '{"cmd":"clock","set":"2200-01-01 00:00:00"}'
  echo "{\"cmd\":\"scene\",\"expect\":$(rep '[' 100000)$(rep ']' 100000)}"
  echo "{\"cmd\":\"scene\",\"expect\":$(rep '{' 1)$(for i in $(seq 1 20000); do printf '"k%d":1,' "$i"; done)\"z\":1}}"
  echo "$(rep '{' 100000)"
  printf '{"cmd":"scene"}\0{"cmd":"frames","n":5}\n'
} >"$work/lines"
lines=$(wc -l <"$work/lines")
status=0
"$bin" --headless --data-dir "$work/data" --log-level off --drive "$work/lines" >"$work/answers" || status=$?
answers=$(wc -l <"$work/answers")
if [ "$answers" -ne "$lines" ]; then
  echo "$lines lines got $answers answers:"; cut -c1-200 "$work/answers"; exit 1
fi
if grep -v -q '^{"ok":false' "$work/answers"; then
  echo "a hostile line was accepted:"; grep -n -v '^{"ok":false' "$work/answers" | cut -c1-200; exit 1
fi
[ "$status" -eq 1 ] || { echo "exit status $status, expected 1 (some answers failed)"; exit 1; }
# The game goes on: a good line after all of that is answered.
printf '%s\n' '{"cmd":"frames","n":2}' >>"$work/lines"
"$bin" --headless --data-dir "$work/data" --log-level off --drive "$work/lines" | tail -1 | grep -q '^{"ok":true' ||
  { echo "the good line after the hostile ones was not answered ok"; exit 1; }
cut -c1-150 "$work/answers" >&2
echo "ok: $lines hostile lines, $answers error answers"
