#!/usr/bin/env bash
# 80 game minutes on a mediation network that answers every load at once and never fills, then
# fill comes back: every ad format retries on its back-off (2, 4 … 64 s, so at most 80 failed
# loads in the 4800 s, one log line each), and the interstitial fills within one back-off step
# of fill returning. Usage: ads_nofill_backoff.sh BINARY
set -eu
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log=$data/log
printf '%s\n' '{"cmd":"wait","seconds":4800}' '{"cmd":"ads","network":"mediation","fill":1}' \
  '{"cmd":"ads","network":"direct","fill":1}' '{"cmd":"wait","seconds":65}' |
  "$bin" --headless --data-dir "$data" --ads fillRate=0 --ads loadLatency=0 --log-file "$log" \
    --drive >"$data/answers" 2>/dev/null
fail() { echo "$1"; exit 1; }
most=80
for what in "Interstitial failed to load" "Rewarded ad failed to load" "Banner failed to load" \
    "MREC failed to load" "Interstitial ad failed to load"; do
  n=$(grep -c "$what" "$log" || true)
  [ "$n" -le "$most" ] || fail "$what: $n lines in 80 minutes, at most $most expected"
  [ "$n" -ge $((most - 1)) ] || fail "$what: only $n lines; the retries stopped"
done
lines=$(wc -l <"$log")
[ "$lines" -le 500 ] || fail "$lines log lines in 80 minutes without fill"
grep -q "Interstitial loaded" "$log" || fail "the interstitial did not fill within 65 s of fill returning"
echo "no-fill back-off ok ($lines log lines)"
