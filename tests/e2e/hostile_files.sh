#!/usr/bin/env bash
# Hostile level files, replays, remote configs and driver input under a 1 GB memory cap: each is
# refused with its message, and none ends in std::bad_alloc, a crash or a hang.
# Usage: hostile_files.sh BINARY
# The cap is `ulimit -v 1000000`; a sanitizer build reserves far more address space than that for
# its shadow memory, so under AddressSanitizer the same 1 GB is held on the resident memory
# instead (hard_rss_limit_mb), and under ThreadSanitizer, whose shadow alone is of that size, the
# cases run uncapped. HOSTILE_SECONDS (default 20) is how long a case may take before it counts as
# a hang; each case's time is printed (HOSTILE_SECONDS=1 against the release build).
set -u
bin=$(realpath "$1")
limit=${HOSTILE_SECONDS:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sanitized=0
ldd "$bin" 2>/dev/null | grep -qE 'libasan|libtsan' && sanitized=1
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:hard_rss_limit_mb=1000"

# A copy of the game's assets whose first level is the file under test.
assets=$("$bin" --headless --run-for 0 --log-level info --data-dir "$work/probe" 2>&1 | sed -n 's/.*\] assets: //p' | head -1)
[ -d "$assets" ] || { echo "cannot find the game's assets (got '$assets')"; exit 1; }
mkdir -p "$work/assets/levels"
for f in "$assets"/*; do [ "$(basename "$f")" = levels ] || ln -s "$f" "$work/assets/"; done
for f in "$assets"/levels/*; do ln -s "$f" "$work/assets/levels/"; done

rep() { local s="$1" n=$2 out=""; for ((i = 0; i < n; i++)); do out+="${out:+,}$s"; done; printf '%s' "$out"; }
mkdir "$work/in"
printf '{"cointAmount":0,"track":[{"straight":200}],"pathRows":[{"kind":"coins","count":10000000,"anchors":[{"at":10},{"at":50},{"at":90}]}]}' >"$work/in/pathrow.json"
printf '{"cointAmount":0,"track":[%s]}' "$(rep '{"straight":5000}' 200)" >"$work/in/long.json"
printf '{"cointAmount":0,"track":[%s]}' "$(rep '{"straight":5000}' 50)" >"$work/in/fifty.json"
printf '{"cointAmount":0,"track":[{"straight":200}],"hazards":[%s]}' "$(rep '{"spikes":10,"count":1000,"every":0.1}' 100)" >"$work/in/spikes.json"
printf '{"cointAmount":0,"track":[{"straight":200}],"hazards":[{"spikes":10,"length":100000,"width":100000}]}' >"$work/in/bed.json"
mkfifo "$work/in/fifo"
mkdir "$work/in/folder"
truncate -s 2G "$work/in/huge"
printf 'starlap-replay 1\ngame 1\nlevel 0\ncar 0\nsteps 100000000\nend finish 0x1p+0 0 0x0p+0 0x0p+0 0x0p+0\nchanges 100000000\n' >"$work/in/many.replay"
head -c 16000000 /dev/zero | tr '\0' '[' >"$work/in/deep.json"
head -c 20000000 /dev/zero | tr '\0' 'x' >"$work/in/longline"

fail=0
# Runs one case: NAME | what the output must say | the command (in $work, with $work/in at hand).
run() {
  local name=$1 said=$2 cmd=$3
  local start end status out
  start=$(date +%s.%N)
  out=$(cd "$work" && if [ $sanitized -eq 0 ]; then ulimit -v 1000000; fi; timeout "$limit" bash -c "$cmd" 2>&1)
  status=$?
  end=$(date +%s.%N)
  local took
  took=$(awk "BEGIN { printf \"%.2f\", $end - $start }")
  if [ $status -eq 124 ]; then
    echo "FAIL [$name]: still running after ${limit}s"; fail=1; return
  fi
  if [ $status -ge 128 ] || grep -qiE "bad_alloc|Sanitizer|hard rss limit|terminate called" <<<"$out"; then
    echo "FAIL [$name]: status $status: $(tail -c 600 <<<"$out")"; fail=1; return
  fi
  if ! grep -qF -- "$said" <<<"$out"; then
    echo "FAIL [$name]: wanted '$said'; got: $(tail -c 600 <<<"$out")"; fail=1; return
  fi
  echo "ok   [$name] ${took}s"
}
game="\"$bin\" --headless --data-dir data --log-level error"
level() {  # the level file as the game's first level, played by the bot
  rm -f "$work/assets/levels/level2.json"
  if [ -e "$1" ] || [ -L "$1" ]; then ln -s "$1" "$work/assets/levels/level2.json"; fi
  run "game: $2" "$3" "STARLAP_ASSETS=\"$work/assets\" $game --level 0 --bot"
  run "levels check: $2" "$3" "\"$bin\" levels check \"$1\""
}
level "$work/in/pathrow.json" "one path row of ten million coins" "20000000 coins (the coin path rows' included) in all, more than the 1000"
level "$work/in/long.json" "200 pieces of 5 km" "1000000 m of road in all, more than the 10000 m"
level "$work/in/fifty.json" "50 pieces of 5 km" "250000 m of road in all, more than the 10000 m"
level "$work/in/spikes.json" "100 rows of 1,000 spikes" "hazard parts (spikes, plates, pool rims, triggers) in all, more than the 10000"
level "$work/in/bed.json" "a bed of spikes 100 km square" "hazard parts (spikes, plates, pool rims, triggers) in all, more than the 10000"
level /dev/zero "/dev/zero" "is a character device, not a regular file"
level "$work/in/fifo" "a named pipe" "is a named pipe (FIFO), not a regular file"
level "$work/in/folder" "a folder" "is a folder, not a file"
level "$work/in/huge" "a 2 GB file" "is 2147483648 bytes, more than the 16777216 bytes (16 MiB) the game reads"
run "replay: /dev/zero" "is a character device, not a regular file" "$game --replay /dev/zero"
run "replay: a named pipe" "is a named pipe (FIFO), not a regular file" "$game --replay in/fifo"
run "replay: a 2 GB file" "is 2147483648 bytes, more than the" "$game --replay in/huge"
run "replay: 10^8 changes announced" "damaged" "$game --replay in/many.replay"
run "replay: 20 MB of one word" "is 20000000 bytes, more than the" "$game --replay in/longline"
run "remote config: /dev/urandom" "is a character device, not a regular file" "$game --remote-config /dev/urandom --run-for 1"
run "remote config: a named pipe" "is a named pipe (FIFO), not a regular file" "$game --remote-config in/fifo --run-for 1"
run "remote config: a 2 GB file" "is 2147483648 bytes, more than the" "$game --remote-config in/huge --run-for 1"
run "remote config: 16 MB of nesting" "nested deeper than 128 levels" "$game --remote-config in/deep.json --run-for 1"
run "driver: /dev/zero on standard input" "this is not a driver script; the driver stops reading" "$game --drive </dev/zero"
run "driver: a line of 20 MB" "this is not a driver script; the driver stops reading" "$game --drive <in/longline"
run "driver: --drive /dev/zero" "is a character device, not a regular file" "$game --drive /dev/zero"
run "driver: --drive of 2 GB" "is 2147483648 bytes, more than the" "$game --drive in/huge"
run "driver: 16 MB of nesting" "nested deeper than 128 levels" "$game --drive in/deep.json"
run "driver: a level past the table" "the level table holds 30 levels" \
  "printf '%s\n' '{\"cmd\":\"wait\",\"seconds\":6}' '{\"cmd\":\"level\",\"level\":2147483647}' | $game --drive"
run "driver: a car placed at 1e300" "within 10 km of the origin" \
  "printf '%s\n' '{\"cmd\":\"until\",\"path\":\"Showroom\",\"active\":true,\"timeout\":30}' '{\"cmd\":\"place\",\"path\":\"Showroom/CameraHolder/Main Camera\",\"position\":[1e300,0,0]}' | $game --drive"
exit $fail
