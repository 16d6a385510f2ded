#!/usr/bin/env bash
# Installs, with apt-get, whatever this machine lacks to build, test and run Vornlet.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-qpa-plugins qt6-serialbus-dev qt6-svg-dev libgl-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev libbdd-dev
    clang libclang-rt-14-dev clang-format
    xvfb xauth fontconfig fonts-dejavu-core
    libx11-dev
    libpugixml-dev libxml2-utils
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" </dev/null
fi
