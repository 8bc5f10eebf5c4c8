#!/usr/bin/env bash
# Installs the Debian packages the build, the simulator and the tests need.
# Does nothing when everything is present, as any user; installing what is
# missing needs root.
set -euo pipefail

packages=(
  g++ make cmake ninja-build pkg-config python3 git ccache
  clang libclang-rt-dev lld
  libjpeg62-turbo-dev libpng-dev zlib1g-dev libfreetype-dev
  libx11-dev libxext-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  xvfb xdotool xauth
  fonts-dejavu-core fonts-wqy-microhei fonts-tlwg-garuda-ttf
  rime-data-pinyin-simp
  libsodium-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if ((EUID != 0)); then
  echo "setup: these packages are missing: ${missing[*]}" >&2
  echo "setup: installing them needs root: run tools/setup.sh as root, then run this again." >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another package manager run (an unattended upgrade, a second setup started
# beside this one) holds the package locks for a while: wait for them rather
# than fail at once.
wait_for_lock=(-o DPkg::Lock::Timeout=300)
apt-get "${wait_for_lock[@]}" update -q
apt-get "${wait_for_lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
