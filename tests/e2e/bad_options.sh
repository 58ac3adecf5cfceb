#!/usr/bin/env bash
# Options that cannot be used are refused with a message naming the option, exit status 2, and
# nothing created: no data folder, no store; --version and --help answer and create nothing.
# Usage: bad_options.sh BINARY
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
echo '{"parameters":' >"$work/broken.json"
mkfifo "$work/fifo"
ln -s "$work/broken.json" "$work/link"
printf '%.0s[' $(seq 1 200) >"$work/deep.json"
truncate -s 17M "$work/huge.json"
# Replays that read but are of a level or a car the game does not have (FNV-1a checksum, as written).
fnv() { local h=2166136261 c; for c in $(od -An -tu1 -v "$1"); do h=$(( ((h ^ c) * 16777619) & 0xffffffff )); done; printf '%08x' "$h"; }
version=$("$bin" --version | cut -d' ' -f2)
for lc in "99 0" "0 7"; do
  set -- $lc
  printf 'starlap-replay 1\ngame %s\nlevel %s\ncar %s\nsteps 10\nend finish 0x1p+0 0 0x0p+0 0x0p+0 0x0p+0\nchanges 0\n' \
    "$version" "$1" "$2" >"$work/body"
  { cat "$work/body"; printf 'check %s\n' "$(fnv "$work/body")"; } >"$work/level$1-car$2.replay"
done
# A device of our own to point --record at (root only); the real ones are never risked.
device=""
if [ "$(id -u)" = 0 ] && mknod "$work/device" c 1 7 2>/dev/null; then device="$work/device"; fi
fail=0
# Each case: the option named in the message | the arguments | what the message says (optional).
while IFS='|' read -r option args said; do
  [ -z "$option" ] && continue
  case "$args" in *DEVICE*) [ -n "$device" ] || continue; args=${args//DEVICE/$device} ;; esac
  data="$work/data"
  dirarg="--data-dir \"$data\""
  case "$args" in *--data-dir*) dirarg="" ;; esac
  out=$(XDG_DATA_HOME="$work/xdg" timeout 20 bash -c "\"$bin\" $dirarg $args" 2>&1 </dev/null)
  status=$?
  if [ $status -ne 2 ] || ! grep -q -- "$option" <<<"$out"; then
    echo "FAIL [$args]: status $status, wanted 2 and a message naming $option; got: $out"; fail=1
  fi
  if [ -n "$said" ] && ! grep -qF -- "$said" <<<"$out"; then
    echo "FAIL [$args]: wanted the message to say '$said'; got: $out"; fail=1
  fi
  if grep -qE '[0-9]{40}' <<<"$out"; then echo "FAIL [$args]: a number of 40 digits or more in: $out"; fail=1; fi
  for made in "$data" "$work/xdg"; do
    if [ -e "$made" ]; then echo "FAIL [$args]: created $made before refusing"; fail=1; rm -rf "$made"; fi
  done
done <<EOF_CASES
--run-for|--headless --run-for nan
--run-for|--headless --run-for -1
--run-for|--headless --run-for 1e300
--fixed-dt|--headless --fixed-dt nan
--fixed-dt|--headless --fixed-dt 0
--at|--offscreen --screenshot "$work/x.png" --at nan
--at|--offscreen --at 3
--screenshot|--headless --screenshot "$work/x.png" --at 1
--drive|--headless --drive "$work/folder"
--drive|--headless --drive "$work/missing.jsonl"
--data-dir|--headless --run-for 1 --data-dir ""
--run-for|--headless --run-for x
--log-file|--headless --run-for 1 --log-file ""
--scene|--headless --scene ""
--size|--offscreen --size 16384x16384
--size|--offscreen --size 10x10
--size|--offscreen --size 1280x
--fake-time|--headless --fake-time "1900-01-01 00:00:00"
--fake-time|--headless --fake-time "2200-01-01 00:00:00"
--fake-time|--headless --fake-time "2026-02-30 10:00:00"
--fake-time|--headless --fake-time ""
--ads-profile|--headless --ads-profile nope
--ads|--headless --ads fillRate=lots
--ads|--headless --ads noSuchSetting=1
--remote-config|--headless --remote-config "$work/broken.json"
--remote-config|--headless --remote-config "$work/missing.json"
--level|--headless --level 30 --bot
--level|--headless --level 99
--level|--headless --level -1|wants a level from 0 to 29, got -1
--drive|--headless --drive /dev/zero|'/dev/zero' is a character device, not a regular file
--drive|--headless --drive "$work/fifo"|is a named pipe (FIFO), not a regular file
--replay|--headless --replay "$work/folder"|folder' is a folder, not a file
--replay|--headless --replay /dev/urandom|'/dev/urandom' is a character device, not a regular file
--replay|--headless --replay "$work/fifo"|is a named pipe (FIFO), not a regular file
--replay|--headless --replay "$work/level99-car0.replay"|is of level 99, past the level table (levels 0 to 29)
--replay|--headless --replay "$work/level0-car7.replay"|drives car 7; the cars are 0 to 4
--remote-config|--headless --remote-config /dev/zero|'/dev/zero' is a character device, not a regular file
--remote-config|--headless --remote-config "$work/fifo"|is a named pipe (FIFO), not a regular file
--remote-config|--headless --remote-config "$work/folder"|is a folder, not a file
--remote-config|--headless --remote-config "$work/deep.json"|nested deeper than 128 levels
--remote-config|--headless --remote-config "$work/huge.json"|is 17825792 bytes, more than the 16777216 bytes (16 MiB) the game reads
--record|--headless --level 0 --record "$work/folder"|folder' is a folder: a replay is written only to a regular file or a new path
--record|--headless --level 0 --record "$work/fifo"|is a named pipe (FIFO): a replay is written only to a regular file or a new path
--record|--headless --level 0 --record "$work/link"|is a symbolic link: a replay is written only to a regular file or a new path
--record|--headless --level 0 --record "$work/broken.json/run.replay"|is a regular file, not a folder
--record|--headless --level 0 --record DEVICE|is a character device: a replay is written only to a regular file or a new path
--scene|--headless --scene NoSuch|no scene named 'NoSuch' (there are: Demo, GamePlay, Home, Loading)
EOF_CASES
# Nothing the refused --record cases pointed at was replaced.
[ -p "$work/fifo" ] && [ -d "$work/folder" ] && [ -L "$work/link" ] || { echo "FAIL: a --record target was replaced"; fail=1; }
[ -z "$device" ] || [ -c "$device" ] || { echo "FAIL: the device given to --record was replaced"; fail=1; }
# The documented bounds themselves are taken.
for args in "--fixed-dt 0.0001" "--fixed-dt 1"; do
  out=$(XDG_DATA_HOME="$work/xdg" timeout 20 "$bin" --data-dir "$work/ok" --headless --run-for 0 --log-level error $args 2>&1 </dev/null)
  status=$?
  [ $status -eq 0 ] || { echo "FAIL [$args]: status $status, wanted 0; got: $out"; fail=1; }
done
rm -rf "$work/ok"
# The two informative options answer at once, create nothing and exit 0.
out=$(XDG_DATA_HOME="$work/xdg" "$bin" --version 2>&1 </dev/null)
status=$?
if [ $status -ne 0 ] || ! grep -Eq '^starlap [0-9]+\.[0-9]+\.[0-9]+$' <<<"$out"; then
  echo "FAIL [--version]: status $status, wanted 0 and 'starlap X.Y.Z'; got: $out"; fail=1
fi
out=$(XDG_DATA_HOME="$work/xdg" "$bin" --help 2>&1 </dev/null)
status=$?
[ $status -eq 0 ] || { echo "FAIL [--help]: status $status"; fail=1; }
for word in --headless --level --bot --replay --record --drive --show-fps prefs events levels; do
  grep -q -- "$word" <<<"$out" || { echo "FAIL [--help]: says nothing of $word"; fail=1; }
done
[ -e "$work/xdg" ] && { echo "FAIL: --version or --help created $work/xdg"; fail=1; }
exit $fail
