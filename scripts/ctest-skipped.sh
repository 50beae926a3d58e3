#!/usr/bin/env bash
# Prints the tests that the last ctest run of a build folder skipped, each
# with the line it gave for it ("Skipped: WHY", tests/run_transcript.sh),
# from ctest's log of that run; nothing when none was skipped.
set -euo pipefail
log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $3 }
  /^Skipped: / && name != "" && !(name in seen) { seen[name]; lines[++n] = name ": " substr($0, 10) }
  END {
    if (n == 0) exit
    print "Skipped tests:"
    for (i = 1; i <= n; i++) print "  " lines[i]
  }' "$log"
