#!/usr/bin/env bash
# Recorded runs play back exactly: replay_runs.sh BINARY
# A bot run recorded headless replays to the same result line at other frame lengths; one
# recorded in an (offscreen) window replays headless and in the window to the same result; a
# damaged replay is refused.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
run() { "$bin" --data-dir "$work/data" --log-level error "$@"; }

want=$(run --headless --level 0 --bot --record "$work/bot.replay")
[ -s "$work/bot.replay" ] || fail "no replay written"
for dt in 0.02 0.05 0.25; do
  got=$(run --headless --fixed-dt "$dt" --replay "$work/bot.replay")
  code=$?
  [ $code -eq 0 ] || fail "replay at frame length $dt: exit $code"
  [ "$got" = "$want" ] || fail "replay at frame length $dt: '$got', recorded '$want'"
done

# A run left before its end (here: quit after 6 s) replays to the same point.
run --headless --level 1 --bot --record "$work/left.replay" --run-for 6 > /dev/null
got=$(run --headless --fixed-dt 0.1 --replay "$work/left.replay")
code=$?
[ $code -eq 0 ] && [[ "$got" == *'"result":"unfinished"'* ]] || fail "a run left before its end: exit $code, '$got'"

export SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=true
# Mesa's software rasteriser keeps allocations past exit in code it unloads, where no leak
# suppression can name it: leak checking is off for the windowed runs (under ASan builds).
wrun() { ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" run "$@"; }
echo '{"cmd":"until","path":"UIManager/CanvasParent/UICVictory","timeout":60}' > "$work/wait.jsonl"
windowed=$(wrun --offscreen --size 320x180 --level 0 --bot --record "$work/window.replay" --drive "$work/wait.jsonl" | head -1)
[[ "$windowed" == *'"result":"finish"'* ]] || fail "windowed bot run: '$windowed'"
got=$(run --headless --replay "$work/window.replay")
code=$?
[ $code -eq 0 ] && [ "$got" = "$windowed" ] || fail "windowed recording replayed headless: exit $code, '$got', recorded '$windowed'"
wrun --offscreen --size 320x180 --replay "$work/bot.replay" --drive "$work/wait.jsonl" > "$work/window.out"
code=$?
got=$(head -1 "$work/window.out")
[ $code -eq 0 ] && [ "$got" = "$want" ] || fail "headless recording replayed in the window: exit $code, '$got', recorded '$want'"

# A run that no longer ends as recorded (here: the recorded time moved, the file re-summed).
python3 - "$work/bot.replay" "$work/moved.replay" <<'PY'
import sys
lines = open(sys.argv[1]).read().split("\n")
body = "\n".join(l if not l.startswith("end ") else l.replace(l.split()[2], float.hex(float.fromhex(l.split()[2]) + 0.02), 1)
                 for l in lines if not l.startswith("check ")).rstrip("\n") + "\n"
h = 2166136261
for c in body.encode():
    h = ((h ^ c) * 16777619) & 0xFFFFFFFF
open(sys.argv[2], "w").write(body + "check %08x\n" % h)
PY
msg=$(run --headless --replay "$work/moved.replay" 2>&1 >/dev/null)
code=$?
[ $code -eq 1 ] && [[ "$msg" == *"no longer runs as recorded"* ]] || fail "a moved replay: exit $code, '$msg'"

sed 's/^level 0$/level 1/' "$work/bot.replay" > "$work/damaged.replay"
msg=$(run --headless --replay "$work/damaged.replay" 2>&1 >/dev/null)
code=$?
[ $code -eq 1 ] && [[ "$msg" == *"damaged"* ]] || fail "damaged replay: exit $code, '$msg'"
run --headless --replay "$work/bot.replay" --level 0 2>/dev/null
[ $? -eq 2 ] || fail "--replay with --level is not refused"
exit $failed
