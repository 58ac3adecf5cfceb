#!/usr/bin/env bash
# Install bookkeeping across starts on fake days: the first start counts no day, a start on the
# next local day counts one, a second start that day none, and a clock set back a day none (the
# earlier day is stored). Usage: install_days.sh BINARY
set -eu
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export TZ=Europe/Paris
start() { "$bin" --headless --data-dir "$data" --log-level off --run-for 3 --fake-time "$1"; }
get() { "$bin" prefs get "$1" --data-dir "$data"; }
check() {
  local got
  got=$(get "$1")
  if [ "$got" != "$2" ]; then echo "after $3: $1 is $got, expected $2"; exit 1; fi
}
# The local day number of a local time in January (Paris is UTC+1 then).
day() { echo $(( ( $(date -d "$1" +%s) + 3600 ) / 86400 )); }

start "2027-01-04 23:59:50"
check daysPlayed 0 "the first start"
check FirstGame 1 "the first start"
check dayLastOpen "$(day "2027-01-04 23:59:50")" "the first start"
first_install=$(get timeInstall)
start "2027-01-05 00:00:10"
check daysPlayed 1 "a start just after local midnight"
start "2027-01-05 18:00:00"
check daysPlayed 1 "a second start the same day"
start "2027-01-04 12:00:00"
check daysPlayed 1 "a start with the clock set back a day"
check dayLastOpen "$(day "2027-01-04 12:00:00")" "the clock set back"
check timeInstall "$first_install" "later starts"
echo "install bookkeeping ok"
