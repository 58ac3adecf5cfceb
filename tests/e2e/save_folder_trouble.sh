#!/usr/bin/env bash
# A save folder in trouble never stops the game or loses what it holds: a damaged store is moved
# aside and the game starts; a read-only folder and a file-size limit are told once, the stored
# record is used and the file is left as it was. Usage: save_folder_trouble.sh BINARY
set -u
bin=$(realpath "$1")
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail=0
record='{"gold":77}'
# Runs the game to the Home scene and past a background notice (a save); output in $work/out.
play() {
  "$@" --headless --log-level warning --drive >"$work/out" 2>&1 <<'LINES'
{"cmd":"wait","seconds":8}
{"cmd":"scene","expect":{"scene":"Home"}}
{"cmd":"background"}
{"cmd":"prefs","key":"PLAYER_DATA"}
{"cmd":"foreground"}
LINES
}
told() { grep -c -- "$1" "$work/out"; }
want() { if ! eval "$1"; then echo "FAIL ($2): $1"; cut -c1-300 "$work/out"; fail=1; fi; }
fresh() {
  rm -rf "$work/d"
  "$bin" --headless --run-for 1 --log-level off --data-dir "$work/d"
  "$bin" prefs set PLAYER_DATA "$record" --data-dir "$work/d"
}

# 1. A store cut short (as a failing disk leaves it): moved aside whole, the game starts.
fresh
head -c 6000 "$work/d/prefs.db" >"$work/cut" && cp "$work/cut" "$work/d/prefs.db"
play "$bin" --data-dir "$work/d"
want '[ "$(told "was damaged")" -eq 1 ]' "damaged store told once"
want 'grep -q "\"ok\":true,\"key\":\"PLAYER_DATA\"" "$work/out"' "the game reached Home and saved"
want 'cmp -s "$work/cut" "$work/d"/prefs.db.damaged-*' "the damaged file is kept whole"
want '"$bin" prefs check --data-dir "$work/d" >/dev/null' "the new store is sound"
play "$bin" --data-dir "$work/d"
want '[ "$(told "damaged")" -eq 0 ]' "told only once"

# 2. A read-only folder (as a user who cannot write there).
fresh
cp "$work/d/prefs.db" "$work/before"
chmod -R a+rX "$work" && chmod a-w "$work/d" "$work/d"/*
as=()
if [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv >/dev/null; then as=(setpriv --reuid=65534 --regid=65534 --clear-groups); else as=(skip); fi
fi
if [ "${as[0]:-}" != skip ]; then
  (cd / && play "${as[@]}" "$bin" --data-dir "$work/d")
  want '[ "$(told "save file")" -eq 1 ]' "read-only folder told once"
  want 'grep -q -F "gold\\\":77" "$work/out"' "the stored record is used"
  want 'cmp -s "$work/before" "$work/d/prefs.db"' "the file is left as it was"
else
  echo "skipped the read-only folder: running as root without setpriv"
fi
chmod -R u+w "$work/d"

# 3. A file-size limit (as a full disk): the writes fail, the game goes on.
fresh
cp "$work/d/prefs.db" "$work/before"
(ulimit -f 12; play "$bin" --data-dir "$work/d")
want '[ "$(told "save file")" -eq 1 ]' "file-size limit told once"
want 'grep -q -F "gold\\\":77" "$work/out"' "the stored record is used under a size limit"
want 'cmp -s "$work/before" "$work/d/prefs.db"' "the file keeps what it had"
exit $fail
