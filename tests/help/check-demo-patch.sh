#!/bin/sh
# Checks the demo patch: HOSTRA SOURCE_DIR WORKDIR. examples/demo-patch.hostra
# must still save examples/demo-patch.json byte for byte (scripts/help-patches
# rewrites it).
set -u
hostra="$1"; src="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
cd "$work" || exit 1
if ! "$hostra" run "$src/examples/demo-patch.hostra" > build.out 2>&1; then
  echo "building the demo patch failed:"; cat build.out; exit 1
fi
if ! diff -u "$src/examples/demo-patch.json" demo-patch.json; then
  echo "examples/demo-patch.json is out of date; regenerate it with scripts/help-patches"
  exit 1
fi
