#!/usr/bin/env bash
# Packs a build tree as a .deb, unpacks it into a fresh directory tree (no root, nothing installed
# system-wide) and starts the game from there:  deb_run.sh BUILD_DIR
# Checks the package's Depends, the install layout (binary, assets under share/starlap, desktop
# file, AppStream metadata, icons) and that the unpacked binary finds its assets and runs.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/starlap_*.deb)
echo "package: $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for need in libsdl2-2.0-0 libopenal1 libsqlite3-0 libbullet libepoxy0 libfreetype6 libfontconfig1 libgl1 libegl1 fonts-wqy-microhei; do
  grep -q "$need" <<<"$depends" || { echo "Depends lacks $need"; exit 1; }
done

root="$work/root"
dpkg -x "$deb" "$root"
for f in usr/bin/starlap usr/share/starlap/manifest.json usr/share/applications/org.starlap.Starlap.desktop \
         usr/share/metainfo/org.starlap.Starlap.metainfo.xml; do
  [ -e "$root/$f" ] || { echo "missing from the package: $f"; exit 1; }
done
for n in 16 32 48 64 128 256 512; do
  [ -s "$root/usr/share/icons/hicolor/${n}x${n}/apps/starlap.png" ] || { echo "missing icon ${n}x${n}"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/org.starlap.Starlap.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$root/usr/share/metainfo/org.starlap.Starlap.metainfo.xml" >/dev/null
fi

# Started from the unpacked tree, with the build's assets out of reach: it must use its own.
mkdir -p "$work/data"
(cd "$work" && env -u STARLAP_ASSETS "$root/usr/bin/starlap" --headless --run-for 5 --data-dir "$work/data" \
    --log-level info >"$work/run.log" 2>&1) || { cat "$work/run.log"; exit 1; }
grep -q "assets: $root/usr/share/starlap" "$work/run.log" || { echo "the assets were not found in the package"; cat "$work/run.log"; exit 1; }
"$root/usr/bin/starlap" --version 2>/dev/null | head -1 || true
echo "ran 5 game seconds from $root/usr/bin/starlap"
