#!/usr/bin/env bash
# Takes the README's pictures of the levels again, from a release build, offscreen:
#   tools/docs_screens.sh [-o DIR] [-j JOBS] [BINARY] [SHOT...]
# BINARY defaults to build/release/app/starlap (cmake --preset release && cmake --build --preset
# release), DIR to docs/screens, JOBS (games at once) to 3, each on software GL with LP_NUM_THREADS
# (default 2) threads. SHOT is a name of `order` below (level-start, crash...); none: all of them.
# Needs nothing but the binary and ImageMagick (convert, montage, identify).
#
# Every game runs in a fresh data directory under the test driver, so game time moves only when
# a script line asks and each picture is the same moment on every run, pixel for pixel (but for
# the crash and fail pictures: a crash pushes the loose tyres in directions drawn anew each time,
# so the wreck behind them lies differently). Each script also checks what its caption says (the
# car in the air, on the plank, crashed, the ghost clear of the car, the screen that is open...);
# an answer that is not as expected, or a picture that is not written, fails the whole run and
# nothing in DIR is replaced. After a change to a level, a car or the physics a moment may move:
# the failing check names the shot. Look at the new pictures before committing them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/docs/screens
jobs=3
usage() { sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
while getopts o:j:h opt; do
  case $opt in
    o) out=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
bin=$root/build/release/app/starlap
if [ $# -gt 0 ] && [[ $1 == */* ]]; then bin=$1; shift; fi
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "docs_screens: -j wants a whole number of games at once, got '$jobs'" >&2; exit 2; }

die() { echo "docs_screens: $*" >&2; exit 1; }
[ -x "$bin" ] && [ -f "$bin" ] || die "no game binary at $bin (cmake --preset release && cmake --build --preset release)"
for tool in convert montage identify; do
  command -v "$tool" > /dev/null || die "ImageMagick's $tool is missing (apt-get install imagemagick)"
done

export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
# The wall clock the game starts with, and its zone: nothing on these screens may depend on the
# day they are taken.
export TZ=UTC
fake_time="2027-01-04 10:00:00"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

hud=UIManager/CanvasParent/UICGamePlay/obj_UIgame
menu=UIManager/CanvasParent/UICGamePlay/obj_GameMenu/Panel

# --- driver lines -------------------------------------------------------------------------------
# The level's HUD is up: the boot and the level's loading are over (its fade in takes a second
# more). The bot, when it drives, started with the level; the moments below count from here.
hud_up() { echo "{\"cmd\":\"until\",\"path\":\"$hud/Btn_openGameMenu\",\"active\":true,\"timeout\":30}"; }
# Tab once: the far chase camera (8.4 m behind, 1.6 m above), which lifts the car clear of the
# bottom banner and shows the road around it.
far_camera() {
  echo '{"cmd":"key","key":"Tab","down":true}'
  echo '{"cmd":"frames","n":1}'
  echo '{"cmd":"key","key":"Tab","down":false}'
}
frames() { echo "{\"cmd\":\"frames\",\"n\":$1}"; }
screenshot() { echo "{\"cmd\":\"screenshot\",\"path\":\"$work/$1.png\"}"; }
running() { echo '{"cmd":"run","expect":{"outcome":"running"}}'; }
# For ghost_clear: the ghost and the car as they stand.
where() {
  echo '{"cmd":"ghost"}'
  echo "{\"cmd\":\"get\",\"path\":\"Cars/Car$1\"}"
}

# --- checks on the answers ----------------------------------------------------------------------
# "x y z" of the Nth answer (default the first) about the object NAME (a get of it).
position_of() {
  grep -F "\"name\":\"$2\"" "$1" | sed -n "${3:-1}p" | grep -o '"position":\[[^]]*\]' | head -n 1 |
    sed 's/.*\[//; s/\]//; s/,/ /g'
}
# ghost_clear NAME CAR: at each `where`, the ghost is not shown or stands at least 5.5 m from the
# car: behind the chase camera or well ahead, never drawn over the car.
ghost_clear() {
  local answers=$work/$1.answers n=0 ghost car
  while IFS= read -r ghost; do
    n=$((n + 1))
    [[ $ghost == *'"shown":true'* ]] || continue
    car=$(position_of "$answers" "Car$2" "$n")
    [ -n "$car" ] || { echo "no position of Car$2 beside ghost answer $n"; return 1; }
    ghost=$(grep -o '"position":\[[^]]*\]' <<< "$ghost" | sed 's/.*\[//; s/\]//; s/,/ /g')
    awk -v g="$ghost" -v c="$car" 'BEGIN {
      split(g, a, " "); split(c, b, " ");
      d = sqrt((a[1] - b[1]) ^ 2 + (a[2] - b[2]) ^ 2 + (a[3] - b[3]) ^ 2);
      if (d < 5.5) { printf "the ghost is %.1f m from the car, over it on screen\n", d; exit 1 } }' ||
      return 1
  done < <(grep -F '"rival":' "$answers")
  [ "$n" -gt 0 ] || { echo "no ghost answer to check"; return 1; }
}
# within NAME OBJECT WHAT AWK-CONDITION: the object's position (x, y, z) meets the condition.
within() {
  local pos
  pos=$(position_of "$work/$1.answers" "$2")
  [ -n "$pos" ] || { echo "no position of $2 in the answers"; return 1; }
  awk -v p="$pos" "BEGIN { split(p, v, \" \"); x = v[1]; y = v[2]; z = v[3]; if (!($4)) exit 1 }" ||
    { echo "$2 at ($pos) is not $3"; return 1; }
}
# The picture exists and has the window's size.
png() {
  local size
  size=$(identify -format '%wx%h' "$work/$1.png" 2> /dev/null) || { echo "no picture $1.png was written"; return 1; }
  [ "$size" = "$2" ] || { echo "$1.png is $size, not $2"; return 1; }
}

# play NAME SIZE GHOST TOUCH GAME-ARG...: runs the driver script $work/NAME.jsonl against a fresh
# data directory, offscreen at SIZE, with the ghost car on or off (1, 0) and the on-screen
# controls shown always or automatically (for touch only: hidden, as a bot drives).
play() {
  local name=$1 size=$2 ghost=$3 touch=$4
  shift 4
  local data=$work/$name.data
  mkdir -p "$data"
  # A first level's hint lies over the road for five seconds: these are the screens of a player
  # who has seen it.
  "$bin" prefs set Last_Lose 0 --int --data-dir "$data" > /dev/null &&
    "$bin" prefs set Ghost "$ghost" --int --data-dir "$data" > /dev/null &&
    "$bin" prefs set TouchControls "$touch" --data-dir "$data" > /dev/null || { echo "could not set up $data"; return 1; }
  if ! "$bin" --offscreen --size "$size" --data-dir "$data" --fake-time "$fake_time" --log-level warning \
    --log-file "$work/$name.log" "$@" --drive "$work/$name.jsonl" > "$work/$name.answers" 2> "$work/$name.err"; then
    echo "the game or a driver answer failed:"
    grep -n '"ok":false' "$work/$name.answers" | head -n 5
    tail -n 5 "$work/$name.err" "$work/$name.log" 2> /dev/null | grep -v '^==> \|^$'
    return 1
  fi
}

# --- the shots ----------------------------------------------------------------------------------
# Each shot_NAME is one game making $work/NAME.png (and any other picture named with it in
# `shots` below); the two sheets are put together from several games' pictures.

# The first level before the start line: the clock not started, the touch layout A.
shot_level-start() {
  { hud_up; frames 60
    echo '{"cmd":"run","expect":{"outcome":"running","steps":0}}'
    echo "{\"cmd\":\"get\",\"path\":\"$hud/objTut\",\"expect\":{\"activeInHierarchy\":false}}"
    echo "{\"cmd\":\"get\",\"path\":\"$hud/ClockPlate/txt_timePlay\",\"expect\":{\"text\":\"00:00.000\"}}"
    echo '{"cmd":"get","path":"obj_uiControll/Layout0","expect":{"activeInHierarchy":true}}'
    screenshot level-start
  } > "$work/level-start.jsonl"
  play level-start 1280x720 1 always --level 0 --car 0 && png level-start 1280x720
}

# Mid-run on the first level with the joystick layout (B), chosen in the settings from the pause
# menu before the car moves; the jeep, its second split just shown.
shot_level-midrun() {
  { hud_up
    frames 60  # the fade into the level is over: it takes the presses until then
    echo "{\"cmd\":\"click\",\"path\":\"$hud/Btn_openGameMenu\",\"expect\":{\"clicked\":true}}"
    echo "{\"cmd\":\"click\",\"path\":\"$menu/Btn_openSetting\",\"expect\":{\"clicked\":true}}"
    echo '{"cmd":"click","path":"UIManager/CanvasParent/UICSetting/Panel/btn_Control_B","expect":{"clicked":true}}'
    echo '{"cmd":"click","path":"UIManager/CanvasParent/UICSetting/Panel/CloseButton","expect":{"clicked":true}}'
    echo "{\"cmd\":\"click\",\"path\":\"$menu/Btn_continue\",\"expect\":{\"clicked\":true}}"
    echo '{"cmd":"record","expect":{"record":{"steeringControll":1}}}'
    echo '{"cmd":"bot","on":true}'
    far_camera
    frames 599
    running
    echo '{"cmd":"get","path":"obj_uiControll/Layout1","expect":{"activeInHierarchy":true}}'
    echo "{\"cmd\":\"get\",\"path\":\"$hud/ClockPlate/SplitReadout/SplitPlate\",\"expect\":{\"activeInHierarchy\":true}}"
    where 3
    screenshot level-midrun
  } > "$work/level-midrun.jsonl"
  play level-midrun 1280x720 1 always --level 0 --car 3 && ghost_clear level-midrun 3 && png level-midrun 1280x720
}

# The opening coins of the first level sweeping round its first bend, with the frame-rate overlay.
shot_coins-along-a-curve() {
  { hud_up; frames 270; running; where 2; screenshot coins-along-a-curve; } > "$work/coins-along-a-curve.jsonl"
  play coins-along-a-curve 1280x720 1 always --level 0 --car 2 --bot --show-fps &&
    ghost_clear coins-along-a-curve 2 && png coins-along-a-curve 1280x720
}

# The sports car in the air over the first jump's gap (level 5), from the far camera.
shot_level-jump() {
  { hud_up; far_camera; frames 380; running; where 2; screenshot level-jump; } > "$work/level-jump.jsonl"
  play level-jump 1280x720 1 always --level 4 --car 2 --bot && ghost_clear level-jump 2 &&
    within level-jump Car2 "over the gap between the kicker and the landing ramp" 'z < -66.3 && z > -67.5 && y > 1.3' &&
    png level-jump 1280x720
}

# The sports car on the last and narrowest plank of level 6, the finish ahead.
shot_level-plank() {
  { hud_up; frames 1620; running; where 2; screenshot level-plank; } > "$work/level-plank.jsonl"
  play level-plank 1280x720 1 always --level 5 --car 2 --bot && ghost_clear level-plank 2 &&
    within level-plank Car2 "on the last plank" 'x > -80.5 && x < -77.3 && z < -160 && z > -200 && y > -0.5' &&
    png level-plank 1280x720
}

# The jeep climbing the spiral of level 8, its upper turn beside it, from the far camera.
shot_level-spiral() {
  { hud_up; far_camera; frames 570; running; where 3; screenshot level-spiral; } > "$work/level-spiral.jsonl"
  play level-spiral 1280x720 1 always --level 7 --car 3 --bot && ghost_clear level-spiral 3 &&
    within level-spiral Car3 "up the spiral" 'y > 4' && png level-spiral 1280x720
}

# Level 7's bends in a 21:9 window, the sports car.
shot_level-21x9() {
  { hud_up; frames 660; running; where 2; screenshot level-21x9; } > "$work/level-21x9.jsonl"
  play level-21x9 2560x1080 1 always --level 6 --car 2 --bot && ghost_clear level-21x9 2 && png level-21x9 2560x1080
}

# The first level finished by the pickup, three stars and its splits ahead of the reference run
# (the free car's, which the bot in that car drives to the hundredth), once the result has shown
# itself.
shot_victory() {
  { hud_up
    echo '{"cmd":"run","until":"ended","timeout":60,"expect":{"outcome":"finished","stars":3}}'
    echo '{"cmd":"until","path":"UIManager/CanvasParent/UICVictory","active":true,"timeout":5}'
    frames 150
    echo '{"cmd":"screens","expect":{"open":["UICVictory"]}}'
    screenshot victory
  } > "$work/victory.jsonl"
  play victory 1280x720 1 always --level 0 --car 1 --bot && png victory 1280x720
}

# The pause button pressed mid-run on the first level (the pickup, the ghost well behind).
shot_pause() {
  { hud_up; frames 780; running; where 1
    echo "{\"cmd\":\"click\",\"path\":\"$hud/Btn_openGameMenu\",\"expect\":{\"clicked\":true}}"
    frames 60
    echo '{"cmd":"scene","expect":{"timeScale":0.0}}'
    echo "{\"cmd\":\"get\",\"path\":\"$menu\",\"expect\":{\"activeInHierarchy\":true}}"
    screenshot pause
  } > "$work/pause.jsonl"
  play pause 1280x720 1 always --level 0 --car 1 --bot && ghost_clear pause 1 && png pause 1280x720
}

# The free car put on level 3's road 15 m before its first spikes and driven into them: a tenth
# of a second into the blast, then the fail screen once it has shown itself.
shot_crash() {
  { hud_up; frames 60; far_camera
    echo '{"cmd":"place","path":"Cars/Car0","position":[2.4,0.1,-20]}'
    frames 10
    echo '{"cmd":"key","key":"W","down":true}'
    echo '{"cmd":"run","until":"ended","timeout":10,"expect":{"outcome":"crashed"}}'
    frames 6
    screenshot crash
    echo '{"cmd":"key","key":"W","down":false}'
    echo '{"cmd":"until","path":"UIManager/CanvasParent/UICFail","active":true,"timeout":5}'
    frames 60
    echo '{"cmd":"screens","expect":{"open":["UICFail"]}}'
    screenshot fail
  } > "$work/crash.jsonl"
  play crash 1280x720 1 always --level 2 --car 0 && png crash 1280x720 && png fail 1280x720
}

# Two moments of a level of pools (24) and of one of spikes (25), for the greyscale sheet: the
# free car, no ghost and no on-screen controls, so nothing lies over the hazards.
grey_level() {
  local name=$1 level=$2 first=$3 second=$4
  { hud_up; frames "$first"; running; screenshot "$name-a"; frames "$second"; running; screenshot "$name-b"; } > "$work/$name.jsonl"
  play "$name" 1280x720 0 automatic --level "$level" --car 0 --bot && png "$name-a" 1280x720 && png "$name-b" 1280x720
}
sheet_greyscale() {
  montage "$work"/grey-pools-a.png "$work"/grey-pools-b.png "$work"/grey-spikes-a.png "$work"/grey-spikes-b.png \
    -tile 2x2 -geometry 640x360+0+0 "$work/greyscale-colour.png" &&
    convert "$work/greyscale-colour.png" -colorspace Gray -depth 8 "$work/greyscale.png" && png greyscale 1280x720
}

# One moment of each level, 9 s after its HUD is up, the free car driven by the bot (no ghost,
# no on-screen controls), labelled with the level's number, name and file.
level_tile() {
  local n=$1
  { hud_up; frames 540; running; screenshot "tile-$n"; } > "$work/tile-$n.jsonl"
  play "tile-$n" 1280x720 0 automatic --level "$n" --car 0 --bot && png "tile-$n" 1280x720
}
sheet_levels() {
  local list n file title fonts font labels=()
  list=$("$bin" levels list) || { echo "levels list failed"; return 1; }
  while read -r n file title; do
    labels+=(-label "$n  $title ($file.json)" "$work/tile-$((n - 1)).png")
  done < <(awk 'NR > 1 { t = $3; for (i = 4; i <= NF - 5; i++) t = t " " $i; print $1, $2, t }' <<< "$list")
  [ ${#labels[@]} -gt 0 ] || { echo "levels list named no level"; return 1; }
  # ImageMagick's default font may not be installed; any sans it knows will do.
  fonts=$(convert -list font | awk '$1 == "Font:" { print $2 }')
  font=$(grep -m 1 -x DejaVu-Sans <<< "$fonts" || grep -m 1 Sans <<< "$fonts") ||
    { echo "ImageMagick knows no sans font to label the levels with"; return 1; }
  # 256 colours keep the sheet a few hundred KB (full colour at 16 bits, as montage scales, is 3 MB).
  montage -background '#1b2030' -fill white -font "$font" -pointsize 13 "${labels[@]}" -tile 6x \
    -geometry 240x135+2+2 "$work/levels-full.png" &&
    convert "$work/levels-full.png" -depth 8 +dither -colors 256 "$work/levels.png"
}
level_count() { "$bin" levels list | awk 'NR > 1' | wc -l; }

# --- running them -------------------------------------------------------------------------------
# shot: its pictures, in the order they land in DIR.
declare -A shots=(
  [level-start]="level-start" [level-midrun]="level-midrun" [coins-along-a-curve]="coins-along-a-curve"
  [level-jump]="level-jump" [level-plank]="level-plank" [level-spiral]="level-spiral"
  [level-21x9]="level-21x9" [victory]="victory" [pause]="pause" [crash]="crash fail"
  [greyscale]="greyscale" [levels]="levels"
)
order=(level-start level-midrun coins-along-a-curve level-jump level-plank level-spiral level-21x9 victory pause
  crash greyscale levels)
wanted=("$@")
[ ${#wanted[@]} -gt 0 ] || wanted=("${order[@]}")
for s in "${wanted[@]}"; do
  [ -n "${shots[$s]+set}" ] || die "no shot named '$s' (shots: ${order[*]})"
done

# Every game is a job; at most $jobs run at once. A job's failure is kept in $work/NAME.failed.
run_job() {
  local name=$1
  shift
  if ! "$@" > "$work/$name.why" 2>&1; then
    cp "$work/$name.why" "$work/$name.failed"
  fi
}
pending=0
job() {
  while [ "$pending" -ge "$jobs" ]; do
    wait -n || true
    pending=$((pending - 1))
  done
  run_job "$@" &
  pending=$((pending + 1))
}

for s in "${wanted[@]}"; do
  case $s in
    levels)
      tiles=$(level_count)
      [ "$tiles" -gt 0 ] || die "starlap levels list named no level"
      for ((n = 0; n < tiles; n++)); do job "tile-$n" level_tile "$n"; done
      ;;
    greyscale)
      job grey-pools grey_level grey-pools 23 420 180
      job grey-spikes grey_level grey-spikes 24 300 180
      ;;
    *) job "$s" "shot_$s" ;;
  esac
done
wait
# The sheets are put together once all their games have run.
for s in "${wanted[@]}"; do
  case $s in
    levels) ls "$work"/tile-*.failed > /dev/null 2>&1 || run_job levels sheet_levels ;;
    greyscale) ls "$work"/grey-*.failed > /dev/null 2>&1 || run_job greyscale sheet_greyscale ;;
  esac
done

failed=0
for f in "$work"/*.failed; do
  [ -e "$f" ] || continue
  failed=1
  echo "docs_screens: $(basename "$f" .failed): $(tr '\n' ' ' < "$f")" >&2
done
[ "$failed" -eq 0 ] || die "no picture was replaced in $out"
mkdir -p "$out" || die "cannot make $out"
for s in "${wanted[@]}"; do
  for p in ${shots[$s]}; do
    [ -s "$work/$p.png" ] || die "$p.png was not made; no picture was replaced in $out"
  done
done
for s in "${wanted[@]}"; do
  for p in ${shots[$s]}; do
    cp "$work/$p.png" "$out/$p.png"
    echo "$out/$p.png"
  done
done
