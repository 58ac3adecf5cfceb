#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments and checks after every kill that the save file
# opens, passes SQLite's integrity check, holds a player record that parses, was never found
# damaged, and that the next start works. The moments: during boot, play and saves, and after
# something was earned or spent: in the two seconds after the finish line and on the victory
# screen, after a daily claim, after a car purchase. What was earned or spent before the kill
# must be in the next start's record (a finish once the game had moved on past it, a claim or a
# purchase once it was half a game second old and a twentieth of a real one).
# Usage: kill_at_random.sh BINARY [KILLS] [SEED]   (KILLS defaults to $STARLAP_SOAK_KILLS or 100)
set -u
bin=$(realpath "$1")
kills=${2:-${STARLAP_SOAK_KILLS:-100}}
seed=${3:-$$}
RANDOM=$seed
work=$(mktemp -d)
trap 'rm -rf "$work"; kill $(jobs -p) 2>/dev/null' EXIT
data="$work/data"
here=$(dirname "$(realpath "$0")")
echo "kill_at_random: $kills kills, seed $seed"

# A driver script that plays on and saves as fast as it can: background and foreground notices
# each save the record, with frames between them.
{
  echo '{"cmd":"wait","seconds":7}'
  for _ in $(seq 1 3000); do
    echo '{"cmd":"background"}'
    echo '{"cmd":"frames","n":3}'
    echo '{"cmd":"foreground"}'
  done
} >"$work/saves.jsonl"

fail() {
  echo "FAIL after kill $1 (seed $seed, $2): $3"
  ls -la "$data"
  exit 1
}

# The earning moments (finish, claim, buy), driven line by line: tests/soak/earning.sh.
source "$here/earning.sh"

for i in $(seq 1 "$kills"); do
  # A fresh folder now and then, so kills also land on a first run's boot.
  if (( i % 25 == 1 )); then rm -rf "$data"; fi
  phase=$(( RANDOM % 6 ))
  delay=$(printf '0.%03d' $(( RANDOM % 250 )))
  earned=""
  pid=""
  case $phase in
    0) what="boot";  "$bin" --headless --data-dir "$data" --log-level off --run-for 20 & pid=$! ;;
    1) what="play";  "$bin" --headless --data-dir "$data" --log-level off --run-for 600 & pid=$! ;;
    2) what="saves"; "$bin" --headless --data-dir "$data" --log-level off --drive "$work/saves.jsonl" >/dev/null & pid=$! ;;
    3) what="finish"; earn finish $((RANDOM % 13)) $((RANDOM % 100)) ;;
    4) what="claim"; earn claim $((RANDOM % 13)) $((RANDOM % 100)) ;;
    5) what="buy"; earn buy $((RANDOM % 13)) $((RANDOM % 100)) ;;
  esac
  if (( phase < 3 )); then
    sleep "$delay"
    where="$what at ${delay}s"
  fi
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exec 8>&-
  if [ -e "$data/prefs.db" ]; then
    out=$("$bin" prefs check --data-dir "$data" 2>&1) || fail "$i" "$where" "prefs check: $out"
  fi
  if ls "$data"/*.damaged-* >/dev/null 2>&1; then fail "$i" "$where" "a start found the store damaged"; fi
  if [ -n "$earned" ]; then
    "$bin" prefs get PLAYER_DATA --data-dir "$data" | grep -q "$earned" ||
      fail "$i" "$where" "lost: the store has no $earned: $("$bin" prefs get PLAYER_DATA --data-dir "$data")"
  fi
  # The next start works: it boots to Home and saves a record that parses.
  "$bin" --headless --data-dir "$data" --log-level error --run-for 8 2>"$work/err" ||
    fail "$i" "$where" "the next start failed: $(cat "$work/err")"
  if grep -q -i "damaged\|cannot" "$work/err"; then fail "$i" "$where" "the next start said: $(cat "$work/err")"; fi
  "$bin" prefs check --data-dir "$data" >/dev/null 2>&1 || fail "$i" "$where" "prefs check after the next start"
  "$bin" prefs get PLAYER_DATA --data-dir "$data" | grep -q '"isNew"' || fail "$i" "$where" "no player record after the next start"
done
echo "ok: $kills kills, every store sound, everything earned kept, and every next start fine"
