#!/usr/bin/env bash
# Frame time of the garage drawn offscreen on the software rasteriser with two threads: the main
# menu over the showroom, then the paint panel open; five runs of 300 frames each, median quoted.
# Usage: bench/garage_frame.sh [BINARY]   (default build/release/app/starlap)
set -eu
bin=${1:-build/release/app/starlap}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Today's reward taken a minute ago, so the game opens on the main menu.
clock=$(python3 -c 'import time; print(int(time.time() - time.mktime((2023, 1, 1, 0, 0, 0, 0, 0, -1))) - 60)')
"$bin" prefs set PLAYER_DATA "{\"getRewardToday\":true,\"timeGetReward\":$clock}" --text --data-dir "$data" >/dev/null
SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=true LP_NUM_THREADS=2 python3 - "$bin" "$data" <<'PY'
import json, statistics, subprocess, sys, time
game = subprocess.Popen(["taskset", "-c", "0,1", sys.argv[1], "--offscreen", "--data-dir", sys.argv[2],
                         "--log-level", "error", "--drive"],
                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
def send(command):
    game.stdin.write(json.dumps(command) + "\n")
    game.stdin.flush()
    return json.loads(game.stdout.readline())
def measure(what):
    send({"cmd": "frames", "n": 120})
    runs = []
    for _ in range(5):
        start = time.perf_counter()
        send({"cmd": "frames", "n": 300})
        runs.append((time.perf_counter() - start) / 300 * 1000)
    print(f"{what}: frame_p50_ms {statistics.median(runs):.2f} (runs {', '.join(f'{r:.2f}' for r in runs)})")
menu = "UIManager/CanvasParent/UICMainMenu"
assert send({"cmd": "until", "path": menu + "/obj_homePanel/btn_play", "active": True, "timeout": 20})["ok"]
measure("main menu over the showroom")
assert send({"cmd": "click", "path": menu + "/btn_tabPaint"})["ok"]
measure("paint panel")
game.stdin.close()
game.wait()
PY
