#!/bin/sh
# Runs a build step with its output kept in a log: nothing shows when it
# succeeds; when it fails, its messages (without the progress lines) and the
# log's name, and its exit status. With V=1 the step's output shows as it
# comes, unfiltered.
#   tools/quiet.sh LOG COMMAND [ARG...]
set -u

[ $# -ge 2 ] || {
  echo "quiet: usage: tools/quiet.sh LOG COMMAND [ARG...]" >&2
  exit 2
}
log=$1
shift
if [ -n "${V:-}" ]; then
  exec "$@"
fi
mkdir -p "$(dirname "$log")" 2>/dev/null
status=0
"$@" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  # Progress and bookkeeping lines of CMake and make say nothing about the
  # failure.
  grep -v -E '^\[ *[0-9]+%\] (Building|Linking|Built target|Generating)|^Scanning dependencies|^Consolidate compiler|^-- |make(\[[0-9]+\])?: \*\*\* .*Waiting for unfinished jobs|^gmake(\[[0-9]+\])?: \*\*\* .*Waiting' \
    "$log" >&2
  echo "(failed with exit status $status; the full output is in $log)" >&2
fi
exit "$status"
