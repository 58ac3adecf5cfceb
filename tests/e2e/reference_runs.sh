#!/usr/bin/env bash
# The shipped levels pass the level checker, which also replays every reference run (failing
# when one no longer reproduces its recorded time and end position) and backs every car up from
# every start; the star limits and map figures are the ones the bot's runs set, and the balance
# of cars, levels and gold holds; a broken level file, and a level whose start barrier is taken
# away, make the checker exit 1 naming them.
# reference_runs.sh BINARY SOURCE_DIR
set -u
bin=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
out=$("$bin" levels check)
code=$?
[ $code -eq 0 ] || { echo "$out" | grep -v ': ok (coins under [a-zA-Z]*)$' >&2; echo "FAIL: levels check exit $code" >&2; failed=1; }
python3 "$src/tools/pin_star_limits.py" --check > /dev/null || { echo "FAIL: star limits or map figures not pinned to the bot's runs" >&2; failed=1; }
python3 "$src/tools/balance_table.py" --check > /dev/null || { echo "FAIL: the balance of cars, levels and gold" >&2; failed=1; }
list=$("$bin" levels list)
[ "$(echo "$list" | grep -c 'level[0-9]')" -eq "$(ls "$src"/assets/levels/level*.json | wc -l)" ] || { echo "FAIL: levels list: $list" >&2; failed=1; }
mkdir -p "$work/levels" "$work/config" "$work/replays"
echo '{"title": "Broken", "cointAmount": 1, "track": [{"straight": 80}], "colour": 3}' > "$work/levels/level2.json"
out=$("$bin" levels check "$work/levels/level2.json")
code=$?
[ $code -eq 1 ] && [[ "$out" == *"colour: unknown field"* ]] && [[ "$out" == *"cointAmount: says 1"* ]] ||
  { echo "FAIL: broken level: exit $code: $out" >&2; failed=1; }
# A copy of level 7 without the barrier behind its start: every car backs off the end of the road.
cp "$src/assets/config/levels.json" "$work/config/"
cp "$src/assets/replays/level7.replay" "$work/replays/"
grep -v '{"barrier": 0}' "$src/assets/levels/level7.json" > "$work/levels/level7.json"
grep -q '{"barrier": 0}' "$src/assets/levels/level7.json" || { echo "FAIL: level7.json has no start barrier to take away" >&2; failed=1; }
out=$("$bin" levels check "$work/levels/level7.json")
code=$?
[ $code -eq 1 ] && [[ "$out" == *"$work/levels/level7.json:"* ]] && [ "$(echo "$out" | grep -c 'unsafe start: .*backing up at full power from the start, leaves the road')" -eq 5 ] ||
  { echo "FAIL: level 7 without its start barrier: exit $code: $out" >&2; failed=1; }
cp "$src/assets/levels/level7.json" "$work/levels/level7.json"
out=$("$bin" levels check "$work/levels/level7.json")
[[ "$out" != *"unsafe start"* ]] || { echo "FAIL: level 7 with its barrier: $out" >&2; failed=1; }
exit $failed
