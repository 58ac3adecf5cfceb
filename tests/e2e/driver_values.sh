#!/usr/bin/env bash
# Driver values out of range: each command is refused with the message below and changes nothing
# (the record's level stays where it was); the game answers the next command. A level past the
# table, or one whose file name would overflow, never reaches the record.
# Usage: driver_values.sh BINARY
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cam="Showroom/CameraHolder/Main Camera"
# Each case: the command | what its answer says ("ok" for a command that is taken).
cases=$(cat <<EOF_CASES
{"cmd":"level","level":30}|"level" must be a whole number from 0 to 29 (the level table holds 30 levels), got 30
{"cmd":"level","level":2147483646}|from 0 to 29 (the level table holds 30 levels), got 2147483646
{"cmd":"level","level":2147483647}|from 0 to 29 (the level table holds 30 levels), got 2147483647
{"cmd":"level","level":-1}|from 0 to 29 (the level table holds 30 levels), got -1
{"cmd":"level","level":1e300}|from 0 to 29 (the level table holds 30 levels), got 1e+300
{"cmd":"level","level":2.5}|from 0 to 29 (the level table holds 30 levels), got 2.5
{"cmd":"level","level":"3"}|from 0 to 29 (the level table holds 30 levels), got "3"
{"cmd":"level"}|"level" must be a whole number from 0 to 29 (the level table holds 30 levels)
{"cmd":"place","path":"$cam","position":[1e300,0,0]}|"position" must be [x, y, z] of metres within 10 km of the origin, got [1e+300,0,0]
{"cmd":"place","path":"$cam","position":[0,0,-10000.5]}|"position" must be [x, y, z] of metres within 10 km of the origin, got [0,0,-10000.5]
{"cmd":"place","path":"$cam","position":[0,"up",0]}|"position" must be [x, y, z] of metres within 10 km of the origin, got [0,"up",0]
{"cmd":"place","path":"$cam","position":[0,1]}|"position" must be [x, y, z] of metres within 10 km of the origin
{"cmd":"place","path":"$cam","position":[0,1,2],"rotation":[1e39,0,0]}|"rotation" must be [x, y, z] of finite degrees, got [1e+39,0,0]
{"cmd":"place","path":"$cam","position":[10000,0,-10000]}|ok
EOF_CASES
)
{
  echo "{\"cmd\":\"until\",\"path\":\"$cam\",\"active\":true,\"timeout\":20}"
  cut -d'|' -f1 <<<"$cases"
  echo '{"cmd":"record"}'
} >"$work/script"
"$bin" --headless --data-dir "$work/data" --log-level off --drive "$work/script" >"$work/answers"
fail=0
head -1 "$work/answers" | grep -q '^{"ok":true' || { echo "the game never reached Home: $(head -1 "$work/answers")"; exit 1; }
n=1
while IFS='|' read -r line said; do
  n=$((n + 1))
  answer=$(sed -n "${n}p" "$work/answers" | sed 's/\\"/"/g')
  if [ "$said" = ok ]; then
    grep -q '^{"ok":true' <<<"$answer" || { echo "FAIL [$line]: not taken: $answer"; fail=1; }
  elif ! grep -q '^{"ok":false' <<<"$answer" || ! grep -qF -- "$said" <<<"$answer"; then
    echo "FAIL [$line]: wanted a refusal saying '$said'; got: $answer"; fail=1
  fi
done <<<"$cases"
record=$(tail -1 "$work/answers")
grep -q '"level":0,' <<<"$record" || { echo "FAIL: a refused level reached the record: $record"; fail=1; }
[ $fail -eq 0 ] && echo "ok: $((n - 1)) driver values"
exit $fail
