#!/usr/bin/env bash
# Fails when a folder includes one it may not: the floors of engine/ and game/ below, one line per
# folder with the folders it may include (its own is always allowed). Includes only go down a
# floor, never up and never both ways between two folders. Prints every offending line.
#
#   tools/check_layers.sh [ROOT]    ROOT defaults to the checkout this script lives in
set -u
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

engine_all="engine/core engine/platform engine/physics engine/audio engine/ui engine/render engine/window"
game_below_boot="game/util game/core game/audio game/analytics game/ads game/gameplay game/ui game/garage"

# folder: the folders it may include, from the ground floor up.
rules=(
  "engine/core:"
  "engine/platform:engine/core"
  "engine/physics:engine/core"
  "engine/audio:engine/core engine/platform"
  "engine/ui:engine/core"
  "engine/render:engine/core engine/platform engine/ui engine/physics"
  "engine/window:engine/core engine/platform engine/ui engine/render engine/physics engine/audio"
  "sdk:$engine_all"
  "game/util:$engine_all"
  "game/core:$engine_all sdk game/util"
  "game/audio:$engine_all sdk game/util game/core"
  "game/analytics:$engine_all sdk game/util game/core"
  "game/ads:$engine_all sdk game/util game/core game/audio game/analytics"
  "game/gameplay:$engine_all sdk game/util game/core game/audio game/analytics game/ads"
  "game/ui:$engine_all sdk game/util game/core game/audio game/analytics game/ads game/gameplay"
  "game/garage:$engine_all sdk game/util game/core game/audio game/analytics game/ads game/gameplay game/ui"
  "game/boot:$engine_all sdk $game_below_boot"
)

# The folder an include names: "engine/ui/Text.h" -> engine/ui, "sdk/ads/X.h" -> sdk.
target_of() {
  case $1 in
    sdk/*) echo sdk ;;
    app/*) echo app ;;
    engine/*/* | game/*/*) echo "${1%%/*}/$(echo "$1" | cut -d/ -f2)" ;;
    *) echo "${1%%/*}" ;;
  esac
}

bad=0
for rule in "${rules[@]}"; do
  dir=${rule%%:*}
  allowed=" $dir ${rule#*:} "
  [ -d "$dir" ] || continue
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    inc=$(echo "$hit" | sed -E 's/.*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/')
    target=$(target_of "$inc")
    case $allowed in
      *" $target "*) ;;
      *)
        echo "layering violation: $dir may not include $target: $hit"
        bad=1
        ;;
    esac
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(engine|game|sdk|app)/' "$dir" --include='*.h' --include='*.cpp' || true)
done

# Every folder with sources has a floor: a new folder must be given its line above.
for dir in engine/* game/*; do
  [ -d "$dir" ] || continue
  [ -n "$(find "$dir" -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ] || continue
  found=0
  for rule in "${rules[@]}"; do [ "${rule%%:*}" = "$dir" ] && found=1; done
  if [ $found -eq 0 ]; then
    echo "layering: $dir has no line in tools/check_layers.sh; give it its floor"
    bad=1
  fi
done

[ $bad -eq 0 ] && echo "layering ok"
exit $bad
