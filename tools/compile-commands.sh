#!/bin/sh
# Writes compile_commands.json at the repository root for editors (clangd
# and the like): the compile commands of the host tree and of a firmware
# tree, merged. A tree not configured yet is left out; without either the
# file is not written.
#   tools/compile-commands.sh HOST_TREE FW_TREE   (from the repository root)
set -eu

OUT=compile_commands.json
files=""
for tree in "$@"; do
  [ -f "$tree/compile_commands.json" ] && files="$files $tree/compile_commands.json"
done
[ -n "$files" ] || exit 0

# Each file is "[", entries "{ ... }" separated by "},", then "]": the
# entries of all of them joined with commas make one array.
awk '
  FNR == 1 && NR > 1 && body { pending = 1 }
  /^\[$/ || /^\]$/ { next }
  { if (pending) { sub(/^\{/, "{"); print ","; pending = 0 } print; body = 1 }
' $files | awk 'BEGIN { print "[" } { print } END { print "]" }' >"$OUT.tmp"
mv "$OUT.tmp" "$OUT"
