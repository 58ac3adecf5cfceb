#!/usr/bin/env bash
# The window's size and fullscreen state carry over to the next start, under the prefs key
# "Window" (not in the player record): the settings' switch is kept, a --size wins over the
# remembered size, a stored value that is no window state is said and replaced, and offscreen
# runs leave it alone. Windows on SDL's offscreen driver. Usage: window_memory.sh BINARY
set -eu
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=true ALSOFT_DRIVERS=null
# Mesa's software rasteriser keeps allocations past exit in code it unloads, where no leak
# suppression can name it: leak checking is off for these windowed runs (under ASan builds).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
S=UIManager/CanvasParent/UICSetting/Panel
run() {  # run ARGS...: one windowed start driven by standard input; its log in $data/log
  "$bin" --data-dir "$data" --ads-profile nofill --log-file "$data/log" --drive "$@" >"$data/answers" ||
    { echo "run $*:"; grep -v '"ok":true' "$data/answers"; exit 1; }
}
stored() {  # stored EXPECTED
  local got
  got=$("$bin" prefs get Window --data-dir "$data")
  [ "$got" = "$1" ] || { echo "Window holds '$got', expected '$1'"; exit 1; }
}
said() {  # said TEXT: the last run's log has it
  grep -qF -- "$1" "$data/log" || { echo "the log lacks: $1"; cat "$data/log"; exit 1; }
}
settings='{"cmd":"until","path":"UIManager/CanvasParent/UICDailyLogin/Panel/btn_close","active":true,"timeout":15}
{"cmd":"wait","seconds":1.5}
{"cmd":"click","path":"UIManager/CanvasParent/UICDailyLogin/Panel/btn_close","expect":{"clicked":true}}
{"cmd":"click","path":"UIManager/CanvasParent/UICMainMenu/btn_settings","expect":{"clicked":true}}'

# A sized window switched to fullscreen in the settings.
run --size 1024x768 <<JSON
$settings
{"cmd":"click","path":"$S/Btn_fullscreen","expect":{"clicked":true}}
{"cmd":"frames","n":2}
JSON
stored "1024x768 fullscreen"

# The next start opens as it was left; back to a window.
run <<JSON
$settings
{"cmd":"click","path":"$S/Btn_windowed","expect":{"clicked":true}}
{"cmd":"frames","n":2}
JSON
said "Window 1024x768 points, 1024x768 pixels, fullscreen,"
stored "1024x768"

# A size on the command line wins, and is what the next start finds.
echo '{"cmd":"frames","n":2}' | run --size 800x600
said "Window 800x600 points"
stored "800x600"

# A value that is no window state: said, the default size, then replaced.
"$bin" prefs set Window "huge" --data-dir "$data" >/dev/null
echo '{"cmd":"frames","n":2}' | run
said "holds no window state"
said "Window 1280x720 points"
stored "1280x720"

# Offscreen runs have no window of the player's: nothing changes.
"$bin" --offscreen --size 640x360 --data-dir "$data" --ads-profile nofill --log-level error --run-for 0.5
stored "1280x720"
echo "window state kept across starts"
