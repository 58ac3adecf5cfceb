#!/usr/bin/env bash
# SIGHUP (a closed terminal), SIGTERM and SIGINT end the game the way quitting does, in every
# mode: the quit notice goes out, so a run being recorded is written as left ("unfinished"), the
# record is in the store, and the exit status is the run's, not a death by signal.
# Usage: stop_signals.sh BINARY
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"; kill $(jobs -p) 2>/dev/null' EXIT
failed=0

# Waits until FILE holds PATTERN (at most 30 s).
await() {
  for _ in $(seq 1 300); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

one() {  # one MODE SIGNAL
  local mode=$1 sig=$2 dir="$work/$1-$2" pid
  # Software GL keeps allocations past exit in code it unloads, where no suppression can name it.
  case $mode in offscreen*) export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ;; esac
  mkdir -p "$dir"
  local common=(--data-dir "$dir/data" --log-file "$dir/log" --level 0 --record "$dir/run.replay")
  case $mode in
    headless) "$bin" --headless --fixed-dt 0.02 --run-for 100000 "${common[@]}" >"$dir/out" & pid=$! ;;
    offscreen) "$bin" --offscreen --run-for 600 "${common[@]}" >"$dir/out" & pid=$! ;;
    # The driver then waits for its next line: the signal must wake it.
    headless-drive | offscreen-drive)
      local how=--headless
      [ "$mode" = offscreen-drive ] && how=--offscreen
      mkfifo "$dir/in"
      "$bin" "$how" --drive "${common[@]}" <"$dir/in" >"$dir/out" & pid=$!
      exec 9>"$dir/in"
      echo '{"cmd":"wait","seconds":8}' >&9
      ;;
  esac
  if ! await "$dir/log" "boot: loading bar full"; then
    echo "FAIL: $mode $sig: the game never got past its loading screen" >&2
    failed=1
  fi
  sleep 1
  kill "-$sig" "$pid"
  wait "$pid"
  local code=$?
  exec 9>&-
  if [ "$code" -ne 0 ] && [ "$code" -ne 1 ]; then
    echo "FAIL: $mode $sig: exit $code (killed by the signal, not quit)" >&2
    failed=1
  fi
  grep -q "SIG$sig received: quitting" "$dir/log" || { echo "FAIL: $mode $sig: no quit on the signal" >&2; failed=1; }
  # The left run's replay, played back, ends where the run was left.
  "$bin" --headless --data-dir "$dir/replayed" --log-level error --replay "$dir/run.replay" 2>/dev/null |
    grep -q '"result":"unfinished"' ||
    { echo "FAIL: $mode $sig: the left run's replay was not written at the quit" >&2; failed=1; }
  "$bin" prefs get PLAYER_DATA --data-dir "$dir/data" | grep -q '"isNew"' ||
    { echo "FAIL: $mode $sig: no record in the store" >&2; failed=1; }
}

for mode in headless headless-drive offscreen offscreen-drive; do
  for sig in HUP TERM INT; do one "$mode" "$sig"; done
done
[ $failed -eq 0 ] && echo "stop signals: every mode quits and saves on SIGHUP, SIGTERM and SIGINT"
exit $failed
