#!/usr/bin/env python3
"""A new player's first session with one device and nothing else: keys alone, or a game pad alone.

From the launch ad through the daily reward, a car bought with the gold, the level map and the first
level driven to the finish (the bot off: a scripted path of steering and throttle), and back Home.

  keys  headless; then the controls page rebinds the accelerator to I, the next level drives with
        I, and after a restart of the game the binding is still there and still drives.
  pad   a virtual pad of SDL's own (the driver's "pad" command) in an offscreen window, since
        headless runs open no devices; then pad Back changes the camera, and the pad rumbles for
        a crash and for a hard landing.

Every command must answer ok; a few checks compare answers with each other (the car moved, the
camera went further back). Usage: journey.py keys|pad BINARY
"""
import json
import math
import os
import subprocess
import sys
import tempfile

HUD = "UIManager/CanvasParent/UICGamePlay/obj_UIgame"
MENU = "UIManager/CanvasParent/UICMainMenu"
CALENDAR = "UIManager/CanvasParent/UICDailyLogin/Panel"
KEYS_PAGE = "UIManager/CanvasParent/UICKeyBindings/Panel"
SETTINGS = "UIManager/CanvasParent/UICSetting/Panel"
VICTORY = "UIManager/CanvasParent/UICVictory/Panel"
FRAME = 1 / 60  # the driver's frame, headless and offscreen alike
CAR1_PRICE = 4500
START_GOLD = CAR1_PRICE + 100
DAY1_REWARD = 100


class Script:
    """Driver commands, with checks that look at several answers once the run is over."""

    def __init__(self):
        self.lines = []
        self.checks = []  # (what, function of the answers)

    def cmd(self, **c):
        self.lines.append(json.dumps(c))
        return len(self.lines) - 1  # the index of its answer

    def frames(self, n):
        if n > 0:
            self.cmd(cmd="frames", n=n)

    def check(self, what, fn):
        self.checks.append((what, fn))


class Keys:
    """The keyboard: the menus' fixed keys and the driving keys as bound."""

    name = "keys"
    ok, back, up, down, left, right = "Return", "Escape", "Up", "Down", "Left", "Right"

    def __init__(self, s):
        self.s = s

    def tap(self, key, settle=10):
        self.s.cmd(cmd="key", key=key, down=True)
        self.s.frames(1)
        self.s.cmd(cmd="key", key=key, down=False)
        self.s.frames(settle)

    def hold(self, key, down):
        self.s.cmd(cmd="key", key=key, down=down)

    def drive_first_level(self):
        """Accelerator held; the two 60-degree bends steered by taps of D and A, firmer through the
        middle of each bend, lighter as it straightens (the steering keys ramp)."""
        events = [(0.0, "W", True)]

        def taps(key, t0, t1, on, period=0.3):
            t = t0
            while t < t1 - 1e-9:
                events.extend([(t, key, True), (t + on, key, False)])
                t += period

        taps("D", 8.45, 13.6, 0.15)
        taps("D", 13.6, 15.8, 0.05)
        taps("A", 19.05, 24.0, 0.15)
        taps("A", 24.0, 26.5, 0.05)
        done = 0
        for t, key, down in sorted(events):
            at = round(t / FRAME)
            self.s.frames(at - done)
            done = max(done, at)
            self.s.cmd(cmd="key", key=key, down=down)
        return "W"


class Pad:
    """A game pad of SDL's virtual joystick driver: its buttons and axes as a player moves them."""

    name = "pad"
    ok, back, up, down, left, right = "a", "b", "dpup", "dpdown", "dpleft", "dpright"

    def __init__(self, s):
        self.s = s

    def tap(self, button, settle=10):
        self.s.cmd(cmd="pad", button=button, down=True)
        self.s.frames(1)
        self.s.cmd(cmd="pad", button=button, down=False)
        self.s.frames(settle)

    @staticmethod
    def stick_for(steer):
        """How far to lean the stick for `steer` on "Horizontal": past its 0.15 dead zone."""
        return 0.0 if steer == 0 else math.copysign(0.15 + 0.85 * abs(steer), steer)

    def drive_first_level(self):
        """Right trigger pulled all the way; the stick leaned gently into each bend and back."""
        self.s.cmd(cmd="pad", axis="righttrigger", value=1.0)
        plan = [(8.1, 0.03), (8.6, 0.064), (12.5, 0.03), (13.5, 0.0),
                (17.6, -0.03), (18.1, -0.064), (21.9, -0.03), (22.9, 0.0)]
        done = 0
        for t, steer in plan:
            at = round(t / FRAME)
            self.s.frames(at - done)
            done = at
            self.s.cmd(cmd="pad", axis="leftx", value=round(self.stick_for(steer), 4))
        return None


def close_launch_ad(s, dev):
    s.cmd(cmd="network", state="local")
    s.cmd(cmd="until", path="AdOverlay/FullScreenAd/btn_close", active=True, timeout=8)
    dev.tap(dev.ok, 5)  # the first key finds the ad's close button and presses it
    s.cmd(cmd="get", path="AdOverlay/FullScreenAd", expect={"activeSelf": False})


def first_session(s, dev):
    """The journey every device makes, from the launch ad back to Home."""
    close_launch_ad(s, dev)

    s.cmd(cmd="until", path=CALENDAR + "/btn_close", active=True, timeout=20)
    s.cmd(cmd="wait", seconds=1.5)
    dev.tap(dev.ok, 30)  # today's reward
    s.cmd(cmd="record", expect={"record": {"gold": START_GOLD + DAY1_REWARD}})
    dev.tap(dev.ok, 30)  # the calendar's close has the focus now
    s.cmd(cmd="screens", expect={"open": ["UICMainMenu"]})

    dev.tap(dev.right, 30)  # the next car, not owned
    dev.tap(dev.down, 2)
    s.cmd(cmd="screens", expect={"focus": MENU + "/obj_homePanel/obj_lockPanel/btn_buyCar", "ring": True})
    dev.tap(dev.ok, 10)  # UNLOCK
    dev.tap(dev.ok, 10)  # BUY, in the notice
    s.cmd(cmd="record", expect={"record": {"gold": START_GOLD + DAY1_REWARD - CAR1_PRICE, "idSkin": 1,
                                           "carStatus": [True, True, False, False, False]}})
    dev.tap(dev.down, 2)
    s.cmd(cmd="screens", expect={"focus": MENU + "/obj_homePanel/btn_play"})
    dev.tap(dev.ok, 30)
    s.cmd(cmd="screens", expect={"open": ["UICLevels"]})
    dev.tap(dev.ok, 2)  # PLAY on the level map starts the next new level, the first
    s.cmd(cmd="until", path=HUD + "/Btn_openGameMenu", active=True, timeout=10)
    s.cmd(cmd="scene", expect={"scene": "GamePlay"})
    s.cmd(cmd="get", path="obj_uiControll", expect={"groupAlpha": 0.0})  # the touch controls keep away
    return drive_to_finish(s, dev)


def drive_to_finish(s, dev):
    gas = dev.drive_first_level()
    s.cmd(cmd="get", path="obj_uiControll", expect={"groupAlpha": 0.0})
    s.cmd(cmd="until", path=VICTORY + "/Btn_Next", active=True, timeout=25)
    if gas:
        dev.hold(gas, False)
    else:
        s.cmd(cmd="pad", axis="righttrigger", value=0.0)
    s.cmd(cmd="record", expect={"record": {"maxLevel": 1}})  # the first level is done
    s.cmd(cmd="wait", seconds=1)
    # The keys were in use on the way here: the ring is on NEXT as soon as the screen opens.
    s.cmd(cmd="screens", expect={"focus": VICTORY + "/Btn_Next", "ring": True})
    dev.tap(dev.left, 2)  # HOME, beside it
    s.cmd(cmd="screens", expect={"focus": VICTORY + "/Btn_replay"})
    dev.tap(dev.ok, 2)
    s.cmd(cmd="until", path=MENU + "/obj_homePanel/btn_play", active=True, timeout=10)
    s.cmd(cmd="scene", expect={"scene": "Home"})
    s.cmd(cmd="wait", seconds=1.5)  # the fade from the level clears


def distance(a, b):
    return math.dist(a["position"], b["position"])


def drives_with(s, dev, key, seconds=4):
    """Holds `key` in a level just started and checks that the car went some way."""
    before = s.cmd(cmd="get", path="Cars/Car1")
    dev.hold(key, True)
    s.cmd(cmd="wait", seconds=seconds)
    dev.hold(key, False)
    after = s.cmd(cmd="get", path="Cars/Car1")
    s.check(f"{key} drives the car", lambda a: distance(a[before], a[after]) > 10)


def open_keys_page(s, dev):
    dev.tap(dev.down, 2)   # PLAY
    dev.tap(dev.up, 2)     # the car arrows
    dev.tap(dev.up, 2)     # the settings
    s.cmd(cmd="screens", expect={"focus": MENU + "/btn_settings"})
    dev.tap(dev.ok, 10)
    s.cmd(cmd="screens", expect={"focus": SETTINGS + "/Btn_openControllers"})  # TRY EACH SCHEME, as it opens
    dev.tap(dev.down, 2)   # KEYS & PAD
    s.cmd(cmd="screens", expect={"focus": SETTINGS + "/Btn_openKeyBindings"})
    dev.tap(dev.ok, 10)
    s.cmd(cmd="screens", expect={"open": ["UICKeyBindings"]})


def keys_journey(binary, data):
    s = Script()
    dev = Keys(s)
    first_session(s, dev)
    # The controls page: the accelerator's first key becomes I, then back to the menu.
    open_keys_page(s, dev)
    dev.tap(dev.ok, 2)  # the accelerator's first key waits
    dev.tap("I", 2)
    s.cmd(cmd="get", path=KEYS_PAGE + "/Row_Accelerate/btn_slot0/Label", expect={"text": "I"})
    dev.tap(dev.back, 10)  # the page goes back to the settings
    dev.tap(dev.back, 10)  # and the settings to the menu
    s.cmd(cmd="screens", expect={"open": ["UICMainMenu"]})
    # The next level, driven with I.
    dev.tap(dev.down, 2)
    dev.tap(dev.ok, 30)
    dev.tap(dev.ok, 2)
    s.cmd(cmd="until", path=HUD + "/Btn_openGameMenu", active=True, timeout=10)
    s.cmd(cmd="record", expect={"record": {"level": 1}})  # the second level
    drives_with(s, dev, "I")
    dev.tap(dev.back, 5)  # the pause menu, then home from it
    s.cmd(cmd="get", path="UIManager/CanvasParent/UICGamePlay/obj_GameMenu", expect={"activeInHierarchy": True})
    run(binary, data, s, [])

    # A restart: the binding is stored, the page shows it, and it drives.
    s = Script()
    dev = Keys(s)
    s.cmd(cmd="prefs", key="Bindings")
    s.check("the rebinding is stored", lambda a: json.loads(a[0]["value"])["Accelerate"]["keys"] == ["I", "Up"])
    close_launch_ad(s, dev)
    s.cmd(cmd="until", path=MENU + "/obj_homePanel/btn_play", active=True, timeout=20)
    s.cmd(cmd="wait", seconds=1.5)
    open_keys_page(s, dev)
    s.cmd(cmd="get", path=KEYS_PAGE + "/Row_Accelerate/btn_slot0/Label", expect={"text": "I"})
    dev.tap(dev.back, 10)
    dev.tap(dev.back, 10)
    dev.tap(dev.down, 2)
    dev.tap(dev.ok, 30)
    dev.tap(dev.ok, 2)
    s.cmd(cmd="until", path=HUD + "/Btn_openGameMenu", active=True, timeout=10)
    drives_with(s, dev, "I")
    run(binary, data, s, [])


def camera_distance(a, cam, car):
    return distance(a[cam], a[car])


def pad_journey(binary, data):
    s = Script()
    dev = Pad(s)
    s.cmd(cmd="pad")  # plugged in before the game shows anything
    for bad in ({"button": "turbo", "down": True}, {"button": "a"}, {"axis": "leftx", "value": 1.5},
                {"axis": "lefttrigger", "value": -0.2}, {"button": "a", "down": True, "axis": "leftx", "value": 0}):
        s.cmd(cmd="pad", expectError=True, **bad)
    first_session(s, dev)
    # Pad Back is the camera: at the start line of a level the view goes further back.
    s.cmd(cmd="level", level=0)
    s.cmd(cmd="until", path=HUD + "/Btn_openGameMenu", active=True, timeout=10)
    s.cmd(cmd="wait", seconds=2)
    cam0, car0 = s.cmd(cmd="get", path="Main Camera"), s.cmd(cmd="get", path="Cars/Car1")
    dev.tap("back", 60)
    cam1, car1 = s.cmd(cmd="get", path="Main Camera"), s.cmd(cmd="get", path="Cars/Car1")
    s.check("pad Back moves the camera back",
            lambda a: camera_distance(a, cam1, car1) > camera_distance(a, cam0, car0) + 0.4)
    # A hard landing and a crash rumble the pad.
    s.cmd(cmd="place", path="Cars/Car1", position=[0, 4.5, -10])
    s.cmd(cmd="wait", seconds=2)
    landed = s.cmd(cmd="pad")
    s.check("a hard landing rumbles", lambda a: a[landed]["rumble"]["count"] == 1)
    s.cmd(cmd="place", path="Cars/Car1", position=[0, 0.5, -10])
    s.cmd(cmd="wait", seconds=2)
    soft = s.cmd(cmd="pad")
    s.check("a gentle drop does not", lambda a: a[soft]["rumble"]["count"] == 1)
    s.cmd(cmd="place", path="Cars/Car1", position=[30, 1, -30])  # over the sea
    s.cmd(cmd="until", path="UIManager/CanvasParent/UICFail", active=True, timeout=10)
    crashed = s.cmd(cmd="pad")
    s.check("a crash rumbles", lambda a: a[crashed]["rumble"]["count"] == 2 and a[crashed]["rumble"]["low"] == 1.0)
    run(binary, data, s, ["--offscreen", "--size", "640x360"])


def run(binary, data, s, extra):
    script = os.path.join(data, "script.jsonl")
    with open(script, "w") as f:
        f.write("\n".join(s.lines) + "\n")
    args = [binary, "--data-dir", data, "--log-level", "error", "--ads", "autoClose=false"] + (extra or ["--headless"])
    env = dict(os.environ)
    if extra:
        # Mesa's software rasteriser keeps allocations past exit in code it unloads, where no leak
        # suppression can name it: leak checking is off for the offscreen run (under ASan builds).
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    out = subprocess.run(args + ["--drive", script], stdout=subprocess.PIPE, text=True, timeout=600, env=env)
    answers = [json.loads(line) for line in out.stdout.splitlines() if line.strip()]
    bad = [(i, s.lines[i], a) for i, a in enumerate(answers) if not a.get("ok")]
    for i, line, a in bad[:5]:
        print(f"FAIL at command {i + 1}: {line}\n  -> {json.dumps(a)[:600]}", file=sys.stderr)
    if len(answers) != len(s.lines):
        print(f"FAIL: {len(s.lines)} commands, {len(answers)} answers (the run ended early)", file=sys.stderr)
        sys.exit(1)
    if bad:
        sys.exit(1)
    if out.returncode != 0:
        print(f"FAIL: the game exited with {out.returncode}", file=sys.stderr)
        sys.exit(1)
    if os.environ.get("JOURNEY_ANSWERS"):
        with open(os.environ["JOURNEY_ANSWERS"], "a") as f:
            f.write("\n".join(f"{line}\n  -> {json.dumps(a)}" for line, a in zip(s.lines, answers)) + "\n")
    for what, fn in s.checks:
        if not fn(answers):
            print(f"FAIL: {what}", file=sys.stderr)
            sys.exit(1)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("keys", "pad"):
        sys.exit(__doc__)
    os.environ.setdefault("SDL_VIDEODRIVER", "offscreen")
    os.environ.setdefault("ALSOFT_DRIVERS", "null")
    with tempfile.TemporaryDirectory() as data:
        # A player with a car's price in gold, and today's reward still to claim.
        subprocess.run([sys.argv[2], "prefs", "set", "PLAYER_DATA", json.dumps({"gold": START_GOLD}), "--text",
                        "--data-dir", data], check=True, stdout=subprocess.DEVNULL)
        (keys_journey if sys.argv[1] == "keys" else pad_journey)(sys.argv[2], data)
    print(f"{sys.argv[1]} alone: launch ad, daily reward, a car bought, the first level finished, back home")


if __name__ == "__main__":
    main()
