#!/usr/bin/env bash
# Installs the Debian packages the build, the simulator and the tests need.
# Run as root; does nothing when everything is present.
set -euo pipefail

packages=(
  g++ make cmake pkg-config python3 git
  clang libclang-rt-14-dev
  libjpeg62-turbo-dev libpng-dev zlib1g-dev libfreetype-dev
  libx11-dev libxext-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  xvfb xdotool xauth
  fonts-dejavu-core fonts-wqy-microhei fonts-tlwg-garuda-ttf
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
