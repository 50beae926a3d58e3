# Sourced by transcripts that hold a run with strace
# (". "$TESTDIR/strace_hold.sh" INJECTION, INJECTION an -e inject= value
# of the kind the transcript uses that does nothing to `true`, e.g.
# write:delay_exit=1): skips the transcript with a line (skip.sh) where
# strace is missing or injects nothing, and turns the leak check off,
# which cannot run under ptrace.
. "$TESTDIR/skip.sh"
command -v strace > /dev/null || kv_skip "no strace"
strace -o /dev/null -e trace=none -e inject="$1" true 2> /dev/null ||
  kv_skip "strace injects nothing here"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
