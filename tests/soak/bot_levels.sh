#!/usr/bin/env bash
# The bot plays level after level in one headless run (the levels in turn, each car in turn),
# moving on as soon as each run ends. Every level must finish (a crash or a run that does not end
# within its time fails the script), the run's resident memory half-way and after the last level
# must differ by less than 5 %, and no error line may appear in the log. (Half-way, not earlier:
# the first few hundred levels fill bounded histories such as the log's recent lines, and memory
# steps up until they are full.)
# Usage: bot_levels.sh BINARY [LEVELS] [TIMEOUT_PER_LEVEL]   (defaults: 1000 levels, 150 s each)
set -u
bin=$(realpath "$1")
levels=${2:-1000}
per=${3:-150}
work=$(mktemp -d)
trap 'kill "$GAME_PID" 2>/dev/null; rm -rf "$work"' EXIT
assets=$(dirname "$bin")/assets/levels
count=$(ls "$assets"/level*.json | wc -l)
coproc GAME { exec "$bin" --headless --data-dir "$work/data" --log-level error --log-file "$work/log" --drive; }
send() {
  echo "$1" >&"${GAME[1]}"
  IFS= read -r answer <&"${GAME[0]}" || { echo "the game stopped answering at: $1"; exit 1; }
}
rss() { awk '/^VmRSS/ {print $2}' "/proc/$GAME_PID/status"; }
send '{"cmd":"until","path":"Showroom","active":true,"timeout":30}'
send '{"cmd":"bot","on":true}'
first=""
finished=0
fail=0
start=$(date +%s%N)
for i in $(seq 1 "$levels"); do
  level=$(( (i - 1) % count ))
  car=$(( (i - 1) / count % 5 ))
  send "{\"cmd\":\"level\",\"level\":$level,\"car\":$car}"
  case "$answer" in '{"ok":true'*) ;; *) echo "level $level: $answer"; exit 1 ;; esac
  send '{"cmd":"frames","n":1}'  # the level loads at the end of this frame
  send "{\"cmd\":\"run\",\"until\":\"ended\",\"timeout\":$per}"
  case "$answer" in
    *'"outcome":"finished"'*) finished=$((finished + 1)) ;;
    *) echo "level $level car $car did not finish: $answer"; fail=1 ;;
  esac
  if [ "$i" -eq $(( (levels + 1) / 2 )) ]; then first=$(rss); fi
  if (( i % 100 == 0 )); then echo "after $i levels: $finished finished, RSS $(rss) kB"; fi
done
wall_ms=$(( ($(date +%s%N) - start) / 1000000 ))
wall="$((wall_ms / 1000)).$(printf '%03d' $((wall_ms % 1000)))"
last=$(rss)
send '{"cmd":"record"}'
echo "the record after the run: $(grep -o '"maxLevel":[0-9]*' <<<"$answer"), $(grep -o '"gold":[0-9]*' <<<"$answer")"
echo "$finished of $levels levels finished in ${wall} s of wall time"
[ -n "$first" ] || first=$last
echo "RSS after $(( (levels + 1) / 2 )) levels: ${first} kB; after $levels: ${last} kB"
awk -v a="$first" -v b="$last" 'BEGIN { d = (b - a) / a; if (d < 0) d = -d; printf "difference %.2f %%\n", d * 100; exit !(d < 0.05) }' || fail=1
if [ -s "$work/log" ]; then echo "error lines in the log:"; head -20 "$work/log"; fail=1; fi
exit $fail
