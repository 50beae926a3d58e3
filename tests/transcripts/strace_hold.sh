# Sourced by transcripts that hold a run with strace
# (". "$TESTDIR/strace_hold.sh" INJECTION, INJECTION an -e inject= value
# of the kind the transcript uses that does nothing to `true`, e.g.
# write:delay_exit=1): skips the transcript with a line where strace is
# missing or injects nothing, and turns the leak check off, which cannot
# run under ptrace.
command -v strace > /dev/null || { echo "skipped: no strace"; exit 80; }
strace -o /dev/null -e trace=none -e inject="$1" true 2> /dev/null ||
  { echo "skipped: strace injects nothing here"; exit 80; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
