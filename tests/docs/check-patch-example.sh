#!/bin/sh
# Loads the hand-written patch of docs/patch-format.md and plays its script:
# HOSTRA SOURCE_DIR WORKDIR. The output must equal tests/docs/patch-format.out,
# and the patch saved back must load and play the same.
set -u
hostra="$1"; src="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
cd "$work" || exit 1
fail=0
if ! "$hostra" run --patch "$src/examples/patch-format.json" "$src/examples/patch-format.hostra" \
     > actual.out 2> actual.err; then
  echo "the hand-written patch did not load and play:"; cat actual.err; fail=1
fi
if ! diff -u "$src/tests/docs/patch-format.out" actual.out; then
  echo "the hand-written patch plays differently from tests/docs/patch-format.out"; fail=1
fi
printf 'save saved.json\n' | "$hostra" run --patch "$src/examples/patch-format.json" - > /dev/null 2>&1
if ! "$hostra" run --patch saved.json "$src/examples/patch-format.hostra" > resaved.out 2>&1 ||
   ! diff -u "$src/tests/docs/patch-format.out" resaved.out; then
  echo "the hand-written patch saved by the host plays differently"; fail=1
fi
exit $fail
