#!/usr/bin/env bash
# A key pressed and released between two frames still counts, on the menus as in a level; under
# the no-connection gate no key reaches the menu below. Usage: quick_taps.sh BINARY
set -eu
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
M=UIManager/CanvasParent/UICMainMenu
# Today's reward taken a minute ago, so the start comes to the main menu, not the calendar.
record=$(python3 -c '
import json, time
clock = int(time.time() - time.mktime((2023, 1, 1, 0, 0, 0, 0, 0, -1)))
print(json.dumps({"getRewardToday": True, "timeGetReward": clock - 60}))')
"$bin" prefs set PLAYER_DATA "$record" --text --data-dir "$data" >/dev/null
tap() { printf '{"cmd":"key","key":"%s","down":true}\n{"cmd":"key","key":"%s","down":false}\n{"cmd":"frames","n":1}\n' "$1" "$1"; }

"$bin" --headless --data-dir "$data" --log-level error --drive >"$data/answers" <<JSON ||
{"cmd":"until","path":"$M/obj_homePanel/btn_play","active":true,"timeout":20}
{"cmd":"wait","seconds":1.5}
{"cmd":"network","state":"none"}
{"cmd":"until","path":"CanvasNoInternet/objPanel","active":true,"timeout":2}
$(tap Return)
$(tap Right)
{"cmd":"screens","expect":{"open":["UICMainMenu"]}}
{"cmd":"network","state":"local"}
{"cmd":"click","path":"CanvasNoInternet/objPanel/Panel/BtnContinue","expect":{"clicked":true}}
{"cmd":"frames","n":1}
$(tap Return)
{"cmd":"screens","expect":{"open":["UICLevels"]}}
JSON
  { grep -v '"ok":true' "$data/answers"; exit 1; }
echo "a tap inside one frame opens the map; under the gate it does nothing"
