#!/bin/sh
# Fails when the checked-in reference page is not what the module registers
# now: HOSTRA REFERENCE.md WORKDIR.
set -u
hostra="$1"; reference="$2"; work="$3"
mkdir -p "$work"
if ! "$hostra" info --markdown > "$work/reference.md"; then
  echo "hostra info --markdown failed"; exit 1
fi
if ! diff -u "$reference" "$work/reference.md"; then
  echo "$reference is out of date; regenerate it with scripts/reference"
  exit 1
fi
