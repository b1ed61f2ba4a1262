#!/usr/bin/env bash
# Builds the Debian package twice, each in a fresh copy of the tree, for the
# package tests: OUT/first and OUT/second.
#   build_twice.sh SOURCE_DIR OUT
set -euo pipefail
source_dir=$1
out=$2
rm -rf "$out"
mkdir -p "$out/first" "$out/second"
export JOBS=${JOBS:-4}
"$source_dir/scripts/package" "$out/first" >"$out/first.log" 2>&1 &
first=$!
"$source_dir/scripts/package" "$out/second" >"$out/second.log" 2>&1 &
second=$!
status=0
wait "$first" || { cat "$out/first.log"; status=1; }
wait "$second" || { cat "$out/second.log"; status=1; }
exit "$status"
