#!/bin/sh
# Writes seed sessions for the GDB server's fuzz target into DIR: what gdb
# sends when it attaches, reads, plants stops, runs and steps, each packet
# framed with its checksum.
#   tests/fuzz/gdb_seeds.sh DIR
set -eu
dir=$1
mkdir -p "$dir"

# frame PAYLOAD...: "$payload#cs" for each, acknowledged with "+".
frame() {
  for p in "$@"; do
    printf '%s' "$p" | od -An -v -tu1 |
      awk -v p="$p" '{ for (i = 1; i <= NF; i++) s += $i } END { printf "+$%s#%02x", p, s % 256 }'
  done
}

frame 'qSupported:multiprocess+;swbreak+;hwbreak+;qRelocInsn+' 'vCont?' '?' 'qAttached' \
  'qXfer:features:read:target.xml:0,ffb' 'qfThreadInfo' 'qsThreadInfo' 'qC' 'g' \
  'm8000000,40' 'p19' >"$dir/attach"
frame 'Z0,8000198,2' 'Z1,800019c,2' 'c' 'z0,8000198,2' 'vCont;s:1' 's' 'g' 'D' >"$dir/breakpoints"
frame 'Z2,20000000,4' 'Z3,20000000,4' 'Z4,20000010,8' 'c' 'z2,20000000,4' 'c' 'k' >"$dir/watchpoints"
frame 'M20000000,4:78563412' 'm20000000,4' 'X20000004,0:' 'Pf=99010008' 'pf' \
  'qRcmd,7265736574' 'qRcmd,68616c74' 'vKill;1' >"$dir/memory"
{ frame 'c'; printf '\003'; frame 'g' 'D'; } >"$dir/interrupt"
