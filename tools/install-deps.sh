#!/usr/bin/env bash
# Installs the Debian packages the build needs when one is missing (as root), or names them.
set -eu
packages=(g++ cmake ninja-build googletest libgtest-dev libgmock-dev libbenchmark-dev libncurses-dev libsqlite3-dev tmux)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
