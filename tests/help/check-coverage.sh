#!/bin/sh
# Fails when the help scripts leave out a feature: SOURCE_DIR.
# Every message of docs/reference.md (which test docs.reference keeps
# current) and every attribute in one of its inspector categories must be
# used on a line of examples/*-help.hostra or *-help-patch.hostra that is
# not a comment. `float` and `int` are also used by a number sent alone
# (`e 250.0`, `e 2000`), `preset` by the runner's preset command. Of the
# colours one is enough: the scripts set a few of them.
set -u
src="$1"
used=$(cat "$src"/examples/*-help.hostra "$src"/examples/*-help-patch.hostra | grep -v '^[[:space:]]*#')
features=$(awk '
  /^### Messages/ { table = "messages"; next }
  /^#### Without a category/ { table = ""; next }
  /^#### Color/ { table = "colours"; next }
  /^#### / { table = "attributes"; next }
  /^##/ { table = ""; next }
  table != "" && /^\| `/ {
    split($0, cell, "`")
    if (table != "colours" || cell[2] !~ /color|candycane[0-9]/) print cell[2]
  }
' "$src/docs/reference.md" | sort -u)
missing=""
for name in $features; do
  if printf '%s\n' "$used" | grep -q -e "\(^\|[[:space:]@]\)$name\([[:space:]]\|\$\)"; then
    continue
  fi
  case "$name" in
    # The host boxes' `anything` takes every message without a routine of
    # its own: the print box on outlet 2 gets `mouse` and `sustain` so.
    anything) continue ;;
    float) printf '%s\n' "$used" | grep -q -e '^[^[:space:]]* -\{0,1\}[0-9]*\.[0-9]*$' && continue ;;
    int) printf '%s\n' "$used" | grep -q -e '^[^[:space:]]* -\{0,1\}[0-9][0-9]*$' && continue ;;
  esac
  missing="$missing $name"
done
if [ -n "$missing" ]; then
  echo "the help scripts never use:$missing"
  exit 1
fi
