#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing vantiko need, where they are missing.
# With --web also those of the web page edition and its browser tests (Emscripten and headless Chromium).
set -euo pipefail

packages=(
  cmake ninja-build g++ clang-14 pkg-config python3
  libsdl2-dev libx11-dev libxext-dev libsndfile1-dev libpng-dev hershey-fonts-data
  libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev libclang-rt-14-dev
  xvfb xdotool imagemagick x11-apps desktop-file-utils
)
web_packages=(emscripten chromium-headless-shell)

case ${1:-} in
  --web) packages+=("${web_packages[@]}") ;;
  "") ;;
  *) echo "usage: scripts/install-deps.sh [--web]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
