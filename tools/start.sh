#!/usr/bin/env bash
# Starts the system from a build directory on a data directory of its own.
set -eu
build=${1:-build}
data=${2:-$PWD/data}
mkdir -p "$data"
if [ -x "$build/suite/KESTOVAN" ]; then
  cd "$data" && exec "$OLDPWD/$build/suite/KESTOVAN"
fi
exec "$build/platform/keydemo"
