#!/usr/bin/env bash
# A player with enough gold buys the second car in the garage and takes it through the level map
# into level 1; the purchase is saved at quit, and the bot then drives that car to the finish.
# Usage: garage_buy_and_drive.sh BINARY
set -eu
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
M=UIManager/CanvasParent/UICMainMenu
price=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["goldToBuyCar"][1])' "$(dirname "$0")/../../assets/config/garage.json")
# A record with the price of car 1 plus 50 gold, and today's reward taken a minute ago (the
# reward clock counts local seconds from 2023-01-01).
record=$(python3 -c '
import json, sys, time
clock = int(time.time() - time.mktime((2023, 1, 1, 0, 0, 0, 0, 0, -1)))
print(json.dumps({"gold": int(sys.argv[1]) + 50, "getRewardToday": True, "timeGetReward": clock - 60}))' "$price")
"$bin" prefs set PLAYER_DATA "$record" --text --data-dir "$data" >/dev/null

"$bin" --headless --data-dir "$data" --log-level error --drive >"$data/answers" <<JSON ||
{"cmd":"until","path":"$M/obj_homePanel/btn_nextCar","active":true,"timeout":15}
{"cmd":"wait","seconds":1.5}
{"cmd":"click","path":"$M/obj_homePanel/btn_nextCar","expect":{"clicked":true}}
{"cmd":"get","path":"$M/obj_homePanel/btn_play","expect":{"pressable":false}}
{"cmd":"click","path":"$M/obj_homePanel/obj_lockPanel/btn_buyCar","expect":{"clicked":true}}
{"cmd":"click","path":"$M/obj_ramfdNoti/Panel/txt_goldRamfd/btn_confirmBuyByGold","expect":{"clicked":true}}
{"cmd":"record","expect":{"record":{"gold":50,"idSkin":1,"carStatus":[true,true,false,false,false]}}}
{"cmd":"get","path":"$M/obj_homePanel/btn_play","expect":{"pressable":true}}
{"cmd":"click","path":"$M/obj_homePanel/btn_play","expect":{"clicked":true}}
{"cmd":"screens","expect":{"open":["UICLevels"]}}
{"cmd":"click","path":"UIManager/CanvasParent/UICLevels/Details/Btn_LoadLevel","expect":{"clicked":true}}
{"cmd":"until","path":"UIManager/CanvasParent/UICGamePlay/obj_UIgame/Btn_openGameMenu","active":true,"timeout":10}
{"cmd":"scene","expect":{"scene":"GamePlay"}}
{"cmd":"get","path":"Cars/Car1","expect":{"activeSelf":true}}
{"cmd":"get","path":"Cars/Car0","expect":{"activeSelf":false}}
JSON
  { grep -v '"ok":true' "$data/answers"; exit 1; }

run=$("$bin" --headless --data-dir "$data" --log-level error --level 0 --bot)
echo "$run" | grep -q '"car":1' || { echo "the level was not driven with the bought car: $run"; exit 1; }
echo "$run" | grep -q '"result":"finish"' || { echo "the bought car did not finish the level: $run"; exit 1; }
echo "bought car 1 and drove level 1 with it: $run"
