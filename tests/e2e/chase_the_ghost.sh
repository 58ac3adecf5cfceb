#!/usr/bin/env bash
# Chasing a best run, through the test driver as a player would: level 1 is finished by hand (the
# keys and the steering of a recorded bot run, fed step by step) and kept as the best run; R
# restarts it in place at once; the ghost appears at the start line with the player and its pose
# at every step is the best run's recorded pose at that step; the split shown at the first split
# point is the difference of the two runs' clocks there; the victory screen lists the splits.
# chase_the_ghost.sh BINARY
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin" --headless --data-dir "$work/bot" --log-level error --level 0 --bot --record "$work/bot.replay" > /dev/null ||
  { echo "FAIL: no bot run to drive by" >&2; exit 1; }

python3 - "$bin" "$work" <<'PY'
import json, math, subprocess, sys

binary, work = sys.argv[1], sys.argv[2]
game = subprocess.Popen([binary, "--headless", "--fixed-dt", "0.02", "--data-dir", work + "/data", "--log-level", "error",
                         "--drive"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
failures = []


def send(cmd, **fields):
    fields["cmd"] = cmd
    game.stdin.write(json.dumps(fields) + "\n")
    game.stdin.flush()
    answer = json.loads(game.stdout.readline())
    if not answer.get("ok"):
        raise SystemExit("FAIL: %s -> %s" % (json.dumps(fields), answer.get("error")))
    return answer


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)


HUD = "UIManager/CanvasParent/UICGamePlay/obj_UIgame/"
CLOCK = HUD + "ClockPlate/txt_timePlay"
SPLIT = HUD + "ClockPlate/SplitReadout/SplitPlate"
KEPT = work + "/data/replays/level2-car0.replay"


def text(path):
    return send("get", path=path)["text"]


def active(path):
    return send("get", path=path)["activeInHierarchy"]


def gap_text(steps):
    # The HUD's gap: hundredths from whole 0.02 s steps, always signed.
    sign = "-" if steps < 0 else ("+" if steps > 0 else "\u00b1")
    h = abs(steps) * 2
    return "%s%d.%02d" % (sign, h // 100, h % 100)


def press(key):
    send("key", key=key, down=True)
    send("frames", n=1)
    send("key", key=key, down=False)


for _ in range(100):  # the boot, to the "Home" scene (a new player's daily reward is up there)
    if send("scene")["scene"] == "Home":
        break
    send("wait", seconds=0.5)
tape = send("replay", file=work + "/bot.replay", changes=True)

# --- run 1: level 1 driven by hand ------------------------------------------------------------
# The car reads the axis in the step it is set before, and the pedals a step after their key.
steps = tape["steps"]
throttle, axis = [0.0] * (steps + 1), [0.0] * (steps + 1)
held = {"v": 0.0, "h": 0.0}
changes = {}
for step, kind, value in tape["changes"]:
    changes.setdefault(step, []).append((kind, value))
for k in range(steps):
    for kind, value in changes.get(k, []):
        if kind in held:
            held[kind] = value
    throttle[k], axis[k] = held["v"], held["h"]
throttle[steps] = throttle[steps - 1]
send("level", level=0)
send("frames", n=1)  # the scene loads at the end of this frame: its first step comes next
keys = {"W": False, "S": False}
last_axis = None
seen_splits = []
for k in range(steps):
    if axis[k] != last_axis:
        send("axis", name="Horizontal", value=axis[k])
        last_axis = axis[k]
    want = {"W": throttle[k + 1] > 0.5, "S": throttle[k + 1] < -0.5}
    for key in keys:
        if want[key] != keys[key]:
            send("key", key=key, down=want[key])
            keys[key] = want[key]
    send("frames", n=1)
    if not seen_splits:
        g = send("ghost")
        if g["splits"] and active(SPLIT):
            seen_splits = g["splits"]
            # The reference run is this same drive: level with it at the split.
            check(text(SPLIT + "/txt_splitGap") == gap_text(0), "run 1 at the reference's split: " + text(SPLIT + "/txt_splitGap"))
for key in keys:
    send("key", key=key, down=False)
send("axis", name="Horizontal", value=0)
send("until", path="UIManager/CanvasParent/UICVictory", timeout=10)
run1 = send("ghost")
kept = send("replay", file=KEPT)
check(kept["result"] == "finish" and kept["poses"] and kept["time"] == tape["time"],
      "the hand-driven finish is kept as the best run: %s" % kept)
check(kept["splits"] == [s["steps"] for s in run1["splits"]] and len(kept["splits"]) == 3,
      "the kept run's poses give back the split times the run saw: %s, seen %s" % (kept["splits"], run1["splits"]))

# --- R: the level again at once, in the same scene ----------------------------------------------
press("R")
after = send("ghost")
car = send("get", path="Cars/Car0")["position"]
check(text(CLOCK) == "00:00.000" and after["clock"] == 0, "the clock is cleared one frame after R")
check(after["runs"] == 2, "the same scene ran on (no scene load): runs %s" % after["runs"])
check(abs(car[2] - (-3.5)) < 0.01 and abs(car[0]) < 0.01, "the car is back behind the start line: %s" % car)
check(not active("UIManager/CanvasParent/UICVictory") and active(CLOCK), "the victory screen gave way to the HUD")
check(after["rival"] == "YOUR BEST" and not after["shown"], "the ghost is the kept best, waiting for the start line")
check(text(HUD + "LevelPlate/GhostLine/GhostPlate/txt_ghost") == "GHOST: YOUR BEST", "the HUD names the ghost")

# --- run 2: the bot, slower for a moment; the ghost keeps to the best run's poses ---------------
send("bot", on=True)
poses_checked = 0
slowed = False
split_checked = False
for frame in range(3000):
    send("frames", n=1)
    g = send("ghost")
    if g["clock"] >= 100 and not slowed:
        send("bot", on=False)  # the player lifts off for half a second
        send("frames", n=25)
        send("bot", on=True)
        slowed = True
        continue
    if g["shown"] and (poses_checked == 0 or frame % 97 == 0):
        want = send("replay", file=KEPT, step=g["step"])["pose"]
        check(g["step"] == kept["startStep"] + g["clock"], "the ghost's step follows the clock: %s" % g)
        check(g["position"] == want["position"], "ghost at step %d: %s, recorded %s" % (g["step"], g["position"], want["position"]))
        norm = math.sqrt(sum(c * c for c in want["rotation"]))
        check(max(abs(a - b / norm) for a, b in zip(g["rotation"], want["rotation"])) < 1e-5,
              "ghost turned at step %d: %s, recorded %s" % (g["step"], g["rotation"], want["rotation"]))
        if poses_checked == 0:
            check(g["clock"] == 0 and g["step"] == kept["startStep"], "the ghost appears at the start line: %s" % g)
        poses_checked += 1
    if g["splits"] and not split_checked:
        live, best = g["splits"][0]["steps"], kept["splits"][0]
        gap = text(SPLIT + "/txt_splitGap")
        shown_time = text(SPLIT + "/txt_splitTime")
        check(gap == gap_text(live - best) and live > best, "split 1: shown %s, the runs' steps %d and %d" % (gap, live, best))
        check(shown_time == "S1  00:%02d.%03d" % (live * 20 // 1000, live * 20 % 1000), "split 1's time: " + shown_time)
        split_checked = True
        print("split 1: this run %d steps, the best %d: %s %s" % (live, best, shown_time, gap))
    if active("UIManager/CanvasParent/UICVictory"):
        break
print("ghost poses checked: %d; best run kept: %s s, start step %d" % (poses_checked, kept["time"], kept["startStep"]))
check(poses_checked >= 5 and split_checked, "checked %d poses, the split %s" % (poses_checked, split_checked))
end = send("ghost")
victory = "UIManager/CanvasParent/UICVictory/Panel/SplitList/"
check(text(victory + "txt_title") == "SPLITS  vs  YOUR BEST", "the victory list names its rival")
for i, s in enumerate(end["splits"]):
    check(text(victory + "Row%d/Gap" % (i + 1)) == gap_text(s["steps"] - s["rival"]), "victory split %d" % (i + 1))
check(text(victory + "Row4/Name") == "FINISH", "the finish closes the list")

game.stdin.close()
game.wait(timeout=60)
sys.exit(1 if failures else 0)
PY
