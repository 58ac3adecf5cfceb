#!/usr/bin/env bash
# Installs every Debian package Starlap needs to build, test and run. Safe to run again:
# it asks apt only for what is missing and prints nothing when everything is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev
  libopenal-dev libsndfile1-dev
  libfreetype-dev libfontconfig-dev fonts-wqy-microhei
  libstb-dev nlohmann-json3-dev libsqlite3-dev libspdlog-dev libcli11-dev zlib1g-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libnanoflann-dev
  libgl1-mesa-dri libegl1 libegl-mesa0 libgl1 xvfb
  desktop-file-utils appstream imagemagick
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
