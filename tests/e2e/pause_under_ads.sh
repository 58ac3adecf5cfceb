#!/usr/bin/env bash
# A full-screen ad and the no-connection gate hold a level still: with the accelerator held all
# the way through, the run clock, the car's position and its engine sound are the same, to the
# step, when the ad (or the gate) goes as when it came; after CONTINUE the car drives on, after
# REPLAY the new run starts from the line with its clock at zero. A quick Escape tap (down and
# up inside one frame) opens the pause menu. Usage: pause_under_ads.sh BINARY
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
HUD=UIManager/CanvasParent/UICGamePlay
CLOCK=$HUD/obj_UIgame/ClockPlate/txt_timePlay
CAR=Cars/Car0
failed=0

# drive NAME: runs the driver lines on standard input in level 4 (where interstitials are
# admitted), one line of answers each, into $work/NAME.
drive() {
  "$bin" --headless --data-dir "$work/$1.data" --log-level error --level 3 --drive >"$work/$1" ||
    { echo "FAIL: $1: a driver line failed:" >&2; grep -v '"ok":true' "$work/$1" >&2; failed=1; }
}
# The first 21 s wait lets the ads' capping time since the start pass; holding W for 3 s then
# takes the car over the start line.
START='{"cmd":"until","path":"'$HUD'/obj_UIgame/Btn_openGameMenu","active":true,"timeout":30}
{"cmd":"wait","seconds":21}
{"cmd":"key","key":"W","down":true}
{"cmd":"wait","seconds":3}'
SNAP='{"cmd":"get","path":"'$CLOCK'"}
{"cmd":"get","path":"'$CAR'"}'

drive continue <<JSON
$START
{"cmd":"key","key":"Escape","down":true}
{"cmd":"key","key":"Escape","down":false}
{"cmd":"frames","n":1}
{"cmd":"get","path":"$HUD/obj_GameMenu","expect":{"activeInHierarchy":true}}
{"cmd":"click","path":"$HUD/obj_GameMenu/Panel/Btn_continue","expect":{"clicked":true}}
{"cmd":"frames","n":1}
{"cmd":"get","path":"AdOverlay/FullScreenAd","expect":{"activeInHierarchy":true}}
$SNAP
{"cmd":"wait","seconds":2}
$SNAP
{"cmd":"scene","expect":{"timeScale":0.0}}
{"cmd":"ads","network":"mediation","close":true}
{"cmd":"frames","n":2}
{"cmd":"get","path":"AdOverlay/FullScreenAd","expect":{"activeInHierarchy":false}}
{"cmd":"wait","seconds":1}
$SNAP
JSON

drive replay <<JSON
$START
{"cmd":"click","path":"$HUD/obj_UIgame/Btn_openGameMenu","expect":{"clicked":true}}
{"cmd":"click","path":"$HUD/obj_GameMenu/Panel/Btn_reloadLevel","expect":{"clicked":true}}
{"cmd":"frames","n":1}
{"cmd":"get","path":"AdOverlay/FullScreenAd","expect":{"activeInHierarchy":true}}
$SNAP
{"cmd":"wait","seconds":2}
$SNAP
{"cmd":"ads","network":"mediation","close":true}
{"cmd":"until","path":"$HUD/obj_UIgame","active":true,"timeout":10}
{"cmd":"frames","n":1}
$SNAP
JSON

drive gate <<JSON
$START
{"cmd":"network","state":"none"}
{"cmd":"until","path":"CanvasNoInternet/objPanel","active":true,"timeout":2}
$SNAP
{"cmd":"wait","seconds":2}
$SNAP
{"cmd":"key","key":"Return","down":true}
{"cmd":"key","key":"Return","down":false}
{"cmd":"frames","n":2}
{"cmd":"get","path":"$HUD/obj_GameMenu","expect":{"activeInHierarchy":false}}
{"cmd":"network","state":"local"}
{"cmd":"click","path":"CanvasNoInternet/objPanel/Panel/BtnContinue","expect":{"clicked":true}}
{"cmd":"wait","seconds":1}
$SNAP
JSON

# The snapshots: (clock text, car position, engine sound on), in order.
python3 - "$work" <<'PY' || failed=1
import json, sys
work = sys.argv[1]
def snaps(name):
    lines = [json.loads(l) for l in open(f"{work}/{name}") if l.startswith("{")]
    out, i = [], 0
    for k, a in enumerate(lines):
        if a.get("name") == "txt_timePlay":
            car = lines[k + 1]
            sounds = [c["enabled"] for c in car.get("components", []) if c["type"] == "AudioSource"]
            on = bool(sounds) and sounds[0]  # the first is the engine's
            out.append((a.get("text"), car.get("position"), on))
    return out
bad = False
def check(cond, what):
    global bad
    if not cond:
        print("FAIL:", what, file=sys.stderr)
        bad = True
c = snaps("continue")
check(len(c) == 3, f"continue: three snapshots, got {c}")
if len(c) == 3:
    check(c[0] == c[1], f"continue: the interstitial held the level still: {c[0]} then {c[1]}")
    check(c[0][0] != "00:00.000", f"continue: the run had started: {c[0]}")
    check(c[2][0] > c[1][0] and c[2][1] != c[1][1] and c[2][2], f"continue: the car drives on after the ad: {c[1]} then {c[2]}")
r = snaps("replay")
check(len(r) == 3, f"replay: three snapshots, got {r}")
if len(r) == 3:
    check(r[0] == r[1], f"replay: the interstitial held the left run still: {r[0]} then {r[1]}")
    check(r[2][0] == "00:00.000", f"replay: the new run starts with its clock at zero: {r[2]}")
g = snaps("gate")
check(len(g) == 3, f"gate: three snapshots, got {g}")
if len(g) == 3:
    check(g[0] == g[1], f"gate: the panel held the level still: {g[0]} then {g[1]}")
    check(g[2][0] > g[1][0] and g[2][2], f"gate: the car drives on once the panel goes: {g[1]} then {g[2]}")
sys.exit(1 if bad else 0)
PY
[ $failed -eq 0 ] && echo "ads and the gate hold the level still, to the step"
exit $failed
