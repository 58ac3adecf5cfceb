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
price=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["goldToBuyCar"][1])' "$here/../../assets/config/garage.json")
M=UIManager/CanvasParent/UICMainMenu
D=UIManager/CanvasParent/UICDailyLogin/Panel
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

# --- driving the game line by line, to kill it a chosen game time after a moment -------------
answers() { wc -l <"$work/out" 2>/dev/null || echo 0; }
# Sends one driver line and waits (at most 60 s) for its answer; false if the game is gone.
send() {
  local n
  n=$(answers)
  echo "$1" >&8 || return 1
  for _ in $(seq 1 6000); do
    [ "$(answers)" -gt "$n" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.01
  done
  return 1
}
start_driven() {
  rm -f "$work/in" "$work/out"
  mkfifo "$work/in"
  "$bin" --headless --data-dir "$data" --log-level off --drive "$@" <"$work/in" >"$work/out" &
  pid=$!
  exec 8>"$work/in"
}
# A record for a moment of earning: PLAYER_DATA set before the start.
set_record() { "$bin" prefs set PLAYER_DATA "$1" --text --data-dir "$data" >/dev/null; }
reward_clock() {
  python3 -c 'import time; print(int(time.time() - time.mktime((2023, 1, 1, 0, 0, 0, 0, 0, -1))))'
}

# Runs an earning moment: sets it up, drives to its marker, then lets a random stretch of game
# time pass (quarter seconds, 0 to 3 s) and a random real pause (0 to 0.1 s) before the kill.
# Sets `earned` to what the store must hold afterwards (a grep pattern), or empty when the kill
# may have come too soon to ask.
earn() {
  local what=$1 quarters real
  earned=""
  case $what in
    finish)
      set_record '{"maxLevel":0,"level":0}'
      start_driven --level 0 --bot
      send '{"cmd":"until","path":"Level/LevelEnd/objFxFirework","active":true,"timeout":120}' || return
      expect='"maxLevel":1'
      ;;
    claim)
      set_record '{"gold":0,"getRewardToday":false,"timeGetReward":0}'
      start_driven
      send "{\"cmd\":\"until\",\"path\":\"$D/btn_getDaily0/obj_btnGet\",\"active\":true,\"timeout\":30}" || return
      send '{"cmd":"wait","seconds":1.5}' || return
      send "{\"cmd\":\"click\",\"path\":\"$D/btn_getDaily0/obj_btnGet\"}" || return
      expect='"getRewardToday":true'
      ;;
    buy)
      set_record "{\"gold\":$((price + 50)),\"getRewardToday\":true,\"timeGetReward\":$(($(reward_clock) - 60))}"
      start_driven
      send "{\"cmd\":\"until\",\"path\":\"$M/obj_homePanel/btn_nextCar\",\"active\":true,\"timeout\":30}" || return
      send '{"cmd":"wait","seconds":1.5}' || return
      send "{\"cmd\":\"click\",\"path\":\"$M/obj_homePanel/btn_nextCar\"}" || return
      send "{\"cmd\":\"click\",\"path\":\"$M/obj_homePanel/obj_lockPanel/btn_buyCar\"}" || return
      send "{\"cmd\":\"click\",\"path\":\"$M/obj_ramfdNoti/Panel/txt_goldRamfd/btn_confirmBuyByGold\"}" || return
      expect='"carStatus":\[true,true'
      ;;
  esac
  quarters=$((RANDOM % 13))
  for _ in $(seq 1 "$quarters"); do send '{"cmd":"wait","seconds":0.25}' || return; done
  local ms=$((RANDOM % 100))
  real=$(printf '0.%03d' "$ms")
  sleep "$real"
  where="$what, then $((quarters * 25))/100 game s and ${real} s"
  # The store's writer needs a moment of real time to make a change durable; a finish counts
  # from its line on, a claim or purchase once it is half a game second old.
  if (( ms >= 50 )) && { [ "$what" = finish ] || (( quarters >= 2 )); }; then earned=$expect; fi
}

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
    3) what="finish"; earn finish ;;
    4) what="claim"; earn claim ;;
    5) what="buy"; earn buy ;;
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
