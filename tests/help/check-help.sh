#!/bin/sh
# Checks one help patch: HOSTRA SOURCE_DIR NAME WORKDIR.
# examples/NAME-help-patch.hostra must still save examples/NAME-help.json
# byte for byte, and examples/NAME-help.hostra run on that patch must print
# tests/help/NAME-help.out. Regenerate with scripts/help-patches.
set -u
hostra="$1"; src="$2"; name="$3"; work="$4"
rm -rf "$work"; mkdir -p "$work"
cd "$work" || exit 1
fail=0
if ! "$hostra" run "$src/examples/$name-help-patch.hostra" > build.out 2>&1; then
  echo "building the $name help patch failed:"; cat build.out; fail=1
elif ! diff -u "$src/examples/$name-help.json" "$name-help.json"; then
  echo "examples/$name-help.json is out of date; regenerate it with scripts/help-patches"; fail=1
fi
"$hostra" run --patch "$src/examples/$name-help.json" "$src/examples/$name-help.hostra" \
  > actual.out 2> actual.err
status=$?
if [ "$status" != 0 ]; then
  echo "the $name help script exited with $status:"; cat actual.err; fail=1
fi
if ! diff -u "$src/tests/help/$name-help.out" actual.out; then
  echo "the $name help script's output differs from tests/help/$name-help.out"; fail=1
fi
exit $fail
