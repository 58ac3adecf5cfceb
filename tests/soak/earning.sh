# Helpers for killing the game a chosen time after it earned something; sourced by the kill
# soaks. Needs: bin (the binary), data (the data folder), work (a scratch folder), here (this
# folder).
price=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["goldToBuyCar"][1])' "$here/../../assets/config/garage.json")
M=UIManager/CanvasParent/UICMainMenu
D=UIManager/CanvasParent/UICDailyLogin/Panel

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

# earn WHAT QUARTERS MS: sets up an earning moment (finish, claim or buy), drives the game to it,
# then lets QUARTERS quarter seconds of game time pass and sleeps MS milliseconds of real time,
# leaving the game running for the caller to kill (its pid in `pid`). Sets `earned` to what the
# store must hold afterwards (a grep pattern), or empty when the kill may come too soon to ask,
# and `where` to a description of the moment.
earn() {
  local what=$1 quarters=$2 ms=$3 real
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
  for _ in $(seq 1 "$quarters"); do send '{"cmd":"wait","seconds":0.25}' || return; done
  real=$(printf '0.%03d' "$ms")
  sleep "$real"
  where="$what, then $((quarters * 25))/100 game s and ${real} s"
  # The store's writer needs a moment of real time to make a change durable; a finish counts
  # from its line on, a claim or purchase once it is half a game second old.
  if (( ms >= 50 )) && { [ "$what" = finish ] || (( quarters >= 2 )); }; then earned=$expect; fi
}

