#!/usr/bin/env bash
# The bot drives every shipped level with one car, headless: bot_levels.sh BINARY CAR LEVELS...
# Each run must end in a finish (exit 0, a JSON line saying "finish").
set -u
bin=$1 car=$2
shift 2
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
done
exit $failed
