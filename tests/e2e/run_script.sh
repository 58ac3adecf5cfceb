#!/usr/bin/env bash
# Runs one driver script against a fresh data directory: starlap run_script.sh BINARY SCRIPT [ARGS...]
set -u
bin=$1 script=$2
shift 2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$bin" --headless --data-dir "$data" --log-level error --drive "$script" "$@"
