#!/usr/bin/env bash
# Recorded runs play back exactly: replay_runs.sh BINARY
# A bot run recorded headless replays to the same result line at other frame lengths; one
# recorded in an (offscreen) window replays headless and in the window to the same result; a
# damaged or cut-short replay is refused; a run left before its end, also one longer than the
# bot's allowance for a play, replays to where it was left. A run restarted in place (R)
# records the new run, which replays as recorded in a freshly loaded level, also after a crash
# and its restart.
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
# Also one left after longer than the bot is given for a play (a car parked on the start line).
run --headless --fixed-dt 0.1 --level 0 --record "$work/parked.replay" --run-for 200 > /dev/null
got=$(run --headless --fixed-dt 0.1 --replay "$work/parked.replay")
code=$?
[ $code -eq 0 ] && [[ "$got" == *'"result":"unfinished"'* ]] || fail "a run left after 200 s: exit $code, '$got'"

# Restarted in place (R): mid-run, and after a crash with the fail screen up. Each play's line
# is printed; the replay written is the last run's, and it plays as recorded in a fresh level.
restart() { printf '%s\n' '{"cmd":"key","key":"R","down":true}' '{"cmd":"frames","n":1}' '{"cmd":"key","key":"R","down":false}'; }
{
  echo '{"cmd":"until","path":"UIManager/CanvasParent/UICGamePlay","timeout":20}'
  echo '{"cmd":"wait","seconds":6}'
  restart
  echo '{"cmd":"wait","seconds":4}'
  echo '{"cmd":"place","path":"Cars/Car0","position":[0,-30,-30]}'
  echo '{"cmd":"until","path":"UIManager/CanvasParent/UICFail","timeout":10}'
  restart
  echo '{"cmd":"until","path":"UIManager/CanvasParent/UICVictory","timeout":60}'
} > "$work/restart.jsonl"
run --headless --level 0 --bot --record "$work/restart.replay" --drive "$work/restart.jsonl" > "$work/restart.out"
lines=$(grep -c '"result"' "$work/restart.out")
last=$(grep '"result"' "$work/restart.out" | tail -1)
[ "$lines" -eq 2 ] && [[ "$(grep '"result"' "$work/restart.out" | head -1)" == *'"result":"crash"'* ]] &&
  [[ "$last" == *'"result":"finish"'* ]] || fail "restarted runs: $(cat "$work/restart.out")"
got=$(run --headless --fixed-dt 0.05 --replay "$work/restart.replay")
code=$?
[ $code -eq 0 ] && [ "$got" = "$last" ] || fail "a run after two restarts replayed in a fresh level: exit $code, '$got', recorded '$last'"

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

# A run that no longer ends as recorded (here: the recorded time moved, the file re-packed).
python3 - "$work/bot.replay" "$work/moved.replay" "$work/damaged.replay" "$work/short.replay" <<'PY'
import struct, sys, zlib
magic = b"starlap-replay 2\n"
data = open(sys.argv[1], "rb").read()
assert data.startswith(magic), "--record writes format 2"
body = bytearray(zlib.decompress(data[len(magic) + 12:]))
at = 0
def varint():
    global at
    value = shift = 0
    while True:
        byte = body[at]; at += 1
        value |= (byte & 0x7F) << shift; shift += 7
        if not byte & 0x80:
            return value
n = varint(); at += n          # the game version
for _ in range(5): varint()    # level, car, steps, start step + 1, result
time = struct.unpack_from("<f", body, at)[0]
struct.pack_into("<f", body, at, time + 0.02)
packed = zlib.compress(bytes(body), 9)
open(sys.argv[2], "wb").write(magic + struct.pack("<III", len(packed), len(body), zlib.crc32(packed)) + packed)
flipped = bytearray(data); flipped[-5] ^= 0x40   # one byte of the contents changed
open(sys.argv[3], "wb").write(bytes(flipped))
open(sys.argv[4], "wb").write(data[: len(data) // 2])  # cut short
PY
msg=$(run --headless --replay "$work/moved.replay" 2>&1 >/dev/null)
code=$?
[ $code -eq 1 ] && [[ "$msg" == *"no longer runs as recorded"* ]] || fail "a moved replay: exit $code, '$msg'"

for bad in damaged short; do
  msg=$(run --headless --replay "$work/$bad.replay" 2>&1 >/dev/null)
  code=$?
  [ $code -eq 1 ] && [[ "$msg" == *"damaged"* ]] || fail "$bad replay: exit $code, '$msg'"
done
run --headless --replay "$work/bot.replay" --level 0 2>/dev/null
[ $? -eq 2 ] || fail "--replay with --level is not refused"
exit $failed
