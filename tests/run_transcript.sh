#!/bin/sh
# run_transcript.sh CRAM TRANSCRIPT
#   Runs one cram transcript as a test of ctest: cram's report and status
#   as they are, but for a transcript that skipped itself (kv_skip,
#   tests/transcripts/skip.sh), which ends with status 77, the test's
#   SKIP_RETURN_CODE, after a line "Skipped: WHY". A transcript that skips
#   without saying why fails: a skip is a case not taken, and its reader
#   must learn why. scripts/ctest-skipped.sh lists the lines after a run.
cram=$1
transcript=$2
note=$(mktemp "${TMPDIR:-/tmp}/kv-skip.XXXXXX") || exit 1
report=$(KV_SKIP_NOTE=$note "$cram" --shell=/bin/bash --indent=2 "$transcript" 2>&1)
status=$?
why=$(cat "$note")
rm -f "$note"
printf '%s\n' "$report"
case $status:$report in
  0:*"# Ran 1 tests, 1 skipped, 0 failed."*) ;;
  *) exit "$status" ;;
esac
if [ -z "$why" ]; then
  echo "Skipped without saying why: a transcript skips with kv_skip (tests/transcripts/skip.sh)"
  exit 1
fi
echo "Skipped: $why"
exit 77
