#!/usr/bin/env bash
# Installs the programs of a build: tools/install.sh BUILD PREFIX [GROUP]
#
# Without GROUP the programs go to PREFIX/bin, mode 0755 (the shared-directory set-up).
# With GROUP they are installed set-group-id to that group, mode 2755: the data files then belong
# to GROUP with mode 0660, the users stay outside it, and the programs read their settings only
# from PREFIX/bin/kestovan.conf (a file of root's, writable by nobody else).
set -eu
build=$(cd "${1:?build directory}" && pwd)
prefix=${2:?installation directory}
group=${3:-}
if [ -n "$group" ] && ! getent group "$group" >/dev/null; then
  echo "install: there is no group $group (make it first: groupadd $group)" >&2
  exit 1
fi
mkdir -p "$prefix/bin"
chmod 0755 "$prefix" "$prefix/bin"
for program in "$build"/bin/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  case "$(basename "$program")" in
    # The library's sample programs and test probes: never part of an installation (a probe
    # writes a data file without asking for any level).
    SMPA | SMPB | SMPGO | PRBA | PRBB | PRBL) continue ;;
  esac
  target="$prefix/bin/$(basename "$program")"
  rm -f "$target"
  cp "$program" "$target"
  if [ -n "$group" ]; then
    chgrp "$group" "$target"
    chmod 2755 "$target"
  else
    chmod 0755 "$target"
  fi
done
if [ -n "$group" ]; then
  echo "Installed in $prefix/bin, set-group-id $group."
  echo "Settings: $prefix/bin/kestovan.conf (owned by root, mode 0644)."
else
  echo "Installed in $prefix/bin."
fi
