#!/usr/bin/env bash
# The daily reward across fake days, one start of the game per day, driven through the screens:
# a first start claims day 0; the next day's start opens the calendar on day 1 and claims it
# there; a start after two days without a claim opens it on day 0 again. The main menu after the
# calendar leaves the day where the calendar put it. Usage: garage_daily_days.sh BINARY
set -eu
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export TZ=Europe/Paris
D=UIManager/CanvasParent/UICDailyLogin/Panel
M=UIManager/CanvasParent/UICMainMenu
day() {  # day() FAKE-TIME: one start of the game on that local time, driven by standard input
  "$bin" --headless --data-dir "$data" --log-level error --fake-time "$1" --drive >"$data/answers" ||
    { echo "on $1:"; grep -v '"ok":true' "$data/answers"; exit 1; }
}

# First start: the calendar opens on its own with day 0 claimable; claim it.
day "2027-03-10 10:00:00" <<JSON
{"cmd":"until","path":"$D/btn_getDaily0/obj_btnGet","active":true,"timeout":15}
{"cmd":"wait","seconds":1.5}
{"cmd":"get","path":"$D/btn_getDaily0/obj_btnX3","expect":{"activeInHierarchy":true}}
{"cmd":"click","path":"$D/btn_getDaily0/obj_btnGet","expect":{"clicked":true}}
{"cmd":"record","expect":{"record":{"gold":100,"dayEarnDailyReward":0,"getRewardToday":true}}}
{"cmd":"click","path":"$D/btn_close","expect":{"clicked":true}}
{"cmd":"frames","n":2}
{"cmd":"get","path":"$M/btn_dailyGift/txt_countDailyTime","expect":{"activeInHierarchy":true}}
JSON

# The next day: the calendar opens by itself with day 1 claimable (not yesterday's claim with a
# countdown at 00:00:00); claim it there.
day "2027-03-11 10:30:00" <<JSON
{"cmd":"until","path":"$D/btn_close","active":true,"timeout":15}
{"cmd":"wait","seconds":1.5}
{"cmd":"record","expect":{"record":{"dayEarnDailyReward":1,"getRewardToday":false}}}
{"cmd":"get","path":"$D/btn_getDaily0/obj_btnGet","expect":{"activeInHierarchy":false}}
{"cmd":"get","path":"$D/btn_getDaily1/obj_btnGet","expect":{"activeInHierarchy":true}}
{"cmd":"get","path":"$D/btn_getDaily1/obj_btnX3","expect":{"activeInHierarchy":true}}
{"cmd":"get","path":"$D/txt_countDailyTime","expect":{"activeInHierarchy":false}}
{"cmd":"click","path":"$D/btn_getDaily1/obj_btnGet","expect":{"clicked":true}}
{"cmd":"record","expect":{"record":{"gold":250,"dayEarnDailyReward":1,"getRewardToday":true}}}
{"cmd":"click","path":"$D/btn_close","expect":{"clicked":true}}
{"cmd":"frames","n":2}
{"cmd":"click","path":"$M/btn_dailyGift","expect":{"clicked":true}}
{"cmd":"frames","n":2}
{"cmd":"record","expect":{"record":{"dayEarnDailyReward":1}}}
JSON

# Two days skipped: the calendar opens on day 0 again, and the menu after it keeps day 0.
day "2027-03-13 11:00:00" <<JSON
{"cmd":"until","path":"$D/btn_close","active":true,"timeout":15}
{"cmd":"wait","seconds":1.5}
{"cmd":"record","expect":{"record":{"dayEarnDailyReward":0,"getRewardToday":false}}}
{"cmd":"get","path":"$D/btn_getDaily0/obj_btnGet","expect":{"activeInHierarchy":true}}
{"cmd":"get","path":"$D/btn_getDaily2/obj_btnGet","expect":{"activeInHierarchy":false}}
{"cmd":"click","path":"$D/btn_close","expect":{"clicked":true}}
{"cmd":"frames","n":2}
{"cmd":"click","path":"$M/btn_dailyGift","expect":{"clicked":true}}
{"cmd":"frames","n":2}
{"cmd":"record","expect":{"record":{"dayEarnDailyReward":0,"getRewardToday":false}}}
{"cmd":"get","path":"$D/btn_getDaily0/obj_btnGet","expect":{"activeInHierarchy":true}}
JSON
echo "daily reward across days ok"
