#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
set -euo pipefail

# Qt's widgets and its offscreen platform for the program and the GUI tests; the desktop's opener
# for addresses and folders; an X server, a clicker and a screen grabber for the run with real
# windows (scripts/x11-run.sh).
packages=(cmake g++ make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev libicu-dev
          qt6-base-dev qt6-qpa-plugins libqt6test6 fonts-dejavu-core xdg-utils
          xvfb xauth xdotool imagemagick
          clang libclang-rt-14-dev)  # clang and its libFuzzer runtime: make fuzz

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
