#!/bin/sh
# Runs one script test: HOSTRA SCRIPT WORKDIR.
# stdout must equal SCRIPT's .out file; when a .err file exists stderr must
# equal it; the exit status must equal the .status file (0 when absent).
# The script runs inside WORKDIR, so files it writes stay there; it is
# copied there and named by its file name, as errors name the script.
set -u
hostra="$1"; script="$2"; work="$3"
base="${script%.hostra}"
rm -rf "$work"; mkdir -p "$work"
cd "$work" || exit 1
cp "$script" . || exit 1
"$hostra" run "$(basename "$script")" > actual.out 2> actual.err
status=$?
want_status=0
[ -f "$base.status" ] && want_status=$(cat "$base.status")
fail=0
if ! diff -u "$base.out" actual.out > diff.txt; then
  echo "stdout differs from $base.out:"; cat diff.txt; fail=1
fi
if [ -f "$base.err" ] && ! diff -u "$base.err" actual.err > diff-err.txt; then
  echo "stderr differs from $base.err:"; cat diff-err.txt; fail=1
fi
if [ "$status" != "$want_status" ]; then
  echo "exit status $status, expected $want_status"; cat actual.err; fail=1
fi
exit $fail
