# Sourced by transcripts that cannot run everywhere
# (". "$TESTDIR/skip.sh"").
#
# kv_skip WHY...
#   Ends the transcript as skipped, saying why in one line. ctest reports
#   it as skipped and the line with it (tests/run_transcript.sh); run by
#   hand, cram shows it as skipped.
kv_skip() {
  printf 'skipped: %s\n' "$*"
  [ -z "${KV_SKIP_NOTE:-}" ] || printf '%s\n' "$*" > "$KV_SKIP_NOTE"
  exit 80
}

# kv_skip_under_wine WHY...
#   Skips the transcript when the program under test is the Windows build
#   under wine (kv_cli-wine).
kv_skip_under_wine() {
  case "$KV_CLI" in *-wine) kv_skip "under wine: $*" ;; esac
}
