#!/usr/bin/env bash
# Records the reference run of every level (the bot driving car 0) into assets/replays/, after a
# level, a car or the physics changed: tools/make_reference_replays.sh [BINARY] [LEVEL...]
# The runs are written in the binary's replay format (format 2: the inputs with the car's poses,
# which the ghost and the split times need); older text replays still play but drive no ghost.
# LEVEL is the zero-based level (0 is level2.json); none given: every level. Prints each run's
# result line. Then set the star limits from the times (tools/pin_star_limits.py) and commit both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/debug/app/starlap}
shift || true
levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then
  n=2
  while [ -f "$root/assets/levels/level$n.json" ]; do levels+=($((n - 2))); n=$((n + 1)); done
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$root/assets/replays"
failed=0
for level in "${levels[@]}"; do
  out="$root/assets/replays/level$((level + 2)).replay"
  if ! line=$("$bin" --headless --data-dir "$data" --log-level error --level "$level" --car 0 --bot --record "$out.new"); then
    echo "level $level: the bot did not finish: $line" >&2
    rm -f "$out.new"
    failed=1
    continue
  fi
  mv "$out.new" "$out"
  echo "$line"
done
exit $failed
