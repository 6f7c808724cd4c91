#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang
  # Links the test programs faster than the default linker; runs the layering check.
  lld python3
  libgtest-dev libgmock-dev libbenchmark-dev
  liblua5.1-0-dev libtinyxml2-dev zlib1g-dev liblz4-dev libfreetype-dev
  libcurl4-openssl-dev libpng-dev libsdl2-dev
  # The online hub's statistics and achievements.
  libsqlite3-dev
  # Hashes the users' hub secrets.
  libssl-dev
  # The game data sources (data/) are YAML, read by the game data tool at build time.
  libyaml-cpp-dev
  # Fonts the text tests lay out with: Latin and Japanese glyphs.
  fonts-dejavu-core fonts-vlgothic
  # OpenGL 4.5 through EGL (libgl1-mesa-dri holds llvmpipe; nothing else pulls it in) and the
  # build-time shader compilers.
  libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri glslang-tools spirv-cross
  # Benchmark-only comparisons.
  libabsl-dev libmimalloc-dev libtbb-dev
  # A virtual X display for the tests of the program's window, and Xlib's headers for its
  # handler of a lost display connection.
  xvfb libx11-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
