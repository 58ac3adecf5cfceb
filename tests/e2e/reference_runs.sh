#!/usr/bin/env bash
# The shipped levels pass the level checker, which also replays every reference run and fails
# when one no longer reproduces its recorded time and end position; the star limits are the
# ones the reference times set; a broken level file makes the checker exit 1 naming it.
# reference_runs.sh BINARY SOURCE_DIR
set -u
bin=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
out=$("$bin" levels check)
code=$?
[ $code -eq 0 ] || { echo "$out" | grep -v ': ok (coins under [a-zA-Z]*)$' >&2; echo "FAIL: levels check exit $code" >&2; failed=1; }
python3 "$src/tools/pin_star_limits.py" --check > /dev/null || { echo "FAIL: star limits not pinned to the reference runs" >&2; failed=1; }
list=$("$bin" levels list)
[ "$(echo "$list" | grep -c 'level[0-9]')" -eq "$(ls "$src"/assets/levels/level*.json | wc -l)" ] || { echo "FAIL: levels list: $list" >&2; failed=1; }
mkdir -p "$work/levels"
echo '{"title": "Broken", "cointAmount": 1, "track": [{"straight": 80}], "colour": 3}' > "$work/levels/level2.json"
out=$("$bin" levels check "$work/levels/level2.json")
code=$?
[ $code -eq 1 ] && [[ "$out" == *"colour: unknown field"* ]] && [[ "$out" == *"cointAmount: says 1"* ]] ||
  { echo "FAIL: broken level: exit $code: $out" >&2; failed=1; }
exit $failed
