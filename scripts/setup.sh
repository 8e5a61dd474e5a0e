#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the programs need.
# Safe to run again; runs without prompts.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    clang libclang-rt-dev
    libgtest-dev libbenchmark-dev
    qt6-base-dev
    zlib1g-dev libjpeg62-turbo-dev libzip-dev
    fonts-noto-cjk fonts-dejavu-core
    xdg-utils
    qpdf poppler-utils poppler-data ffmpeg libwmf-bin gsfonts python3-ezdxf python3-odf
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
