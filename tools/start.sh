#!/usr/bin/env bash
# Starts the system from a build directory on a data directory of its own.
set -eu
build=$(cd "${1:-build}" && pwd)
data=${2:-$PWD/data}
mkdir -p "$data"
if [ -x "$build/bin/KESTOVAN" ]; then
  cd "$data" && exec "$build/bin/KESTOVAN"
fi
# Until the suite's start program exists: the console and keyboard demo.
exec "$build/platform/keydemo"
