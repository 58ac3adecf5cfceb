#!/usr/bin/env bash
# The bot drives every shipped level with one car, headless: bot_levels.sh BINARY CAR LEVELS...
# Each run must end in a finish (exit 0, a JSON line saying "finish") and be the run recorded in
# assets/replays/botruns.json (its time and coins), which the star limits and the balance table
# are made from: a car, level or physics change that moves it needs tools/make_reference_replays.sh.
set -u
bin=$1 car=$2
shift 2
runs="$(dirname "$0")/../../assets/replays/botruns.json"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failed=0
for level in "$@"; do
  line=$("$bin" --headless --data-dir "$data" --log-level error --fixed-dt 0.02 --level "$level" --car "$car" --bot)
  code=$?
  echo "$line"
  if [ $code -ne 0 ] || [[ "$line" != *'"result":"finish"'* ]]; then
    echo "level $level with car $car: exit $code" >&2
    failed=1
  fi
  if ! python3 - "$runs" "$level" "$car" "$line" <<'PY'
import json, sys
runs, level, car, line = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
want = json.load(open(runs))["levels"][level]["cars"][car]
got = json.loads(line)
if got["result"] != want["result"] or abs(got["time"] - want["time"]) > 0.005 or got["coins"] != want["coins"]:
    print(f"level {level} with car {car}: the bot drove {got['result']} in {got['time']} s with {got['coins']} coins, "
          f"botruns.json says {want['result']} in {want['time']} s with {want['coins']} coins", file=sys.stderr)
    sys.exit(1)
PY
  then
    failed=1
  fi
done
exit $failed
