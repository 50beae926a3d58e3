# Sourced by transcripts (". "$TESTDIR/batch.sh"").
#
# kv_batch LINE...
#   Runs the lines as commands typed at the prompt of one kv_cli run, where
#   a failed command prints its message and the run goes on, and writes
#   each command's output (standard output and error as they came) to
#   batch/1, batch/2, ... The prompt runs each line through the same line
#   preparation and command dispatch as a one-shot run of the same words,
#   and prints the same lines, but for the end of a failed command: one
#   empty line after its message instead of two, and no status of its own
#   (a run at the prompt ends with 0 whatever its commands did). A failed
#   command's status, and its second empty line, show only in a one-shot
#   run: a case that compares them runs the command alone. The prompt run's
#   own status is compared: any other than 0 is said in a line. Many short
#   commands cost one program start instead of one each, which counts most
#   under wine. Lines must not ask for a confirmation: one would read the
#   next line.
kv_batch() {
  rm -rf batch && mkdir batch || return 1
  local all prompt rest status i=0 line
  # The dot keeps the output's last line ends; the status follows it.
  all=$(printf '%s\n' "$@" | "$KV_CLI" 2>&1; echo ".$?")
  status=${all##*.}
  all=${all%.*}.
  # The run starts with the prompt, e.g. "//kvhost> ".
  prompt="${all%%>*}> "
  rest=${all#"$prompt"}
  for line in "$@"; do
    i=$((i + 1))
    case "$rest" in
      *"$prompt"*) ;;
      *) echo "kv_batch: no prompt after line $i ($line): $rest"; return 1 ;;
    esac
    printf '%s' "${rest%%"$prompt"*}" > "batch/$i"
    rest=${rest#*"$prompt"}
  done
  if [ "$rest" != . ]; then
    echo "kv_batch: more output than lines: $rest"
    return 1
  fi
  if [ "$status" != 0 ]; then
    echo "kv_batch: the run ended with status $status"
    return 1
  fi
}

# kv_print_batch LABEL...
#   Prints "[LABEL]" and the output of the matching batch line whole, its
#   empty lines too, for each label in turn; a label written
#   "WORDS | FILTER" shows the output through the shell command FILTER
#   (e.g. "/c0 show rebuild | sed -n 6,9p"). The status is that of the
#   last output's filter.
kv_print_batch() {
  local label i=0
  for label in "$@"; do
    i=$((i + 1))
    echo "[$label]"
    case $label in
      *" | "*) eval "${label#* | }" < "batch/$i" ;;
      *) cat "batch/$i" ;;
    esac
  done
}

# kv_shown LINE...
#   Runs the lines in one kv_cli run and prints "[LINE]" and that line's
#   output whole, for each line in turn; a line written "WORDS | FILTER"
#   runs WORDS and shows its output through FILTER (kv_print_batch).
kv_shown() {
  kv_batch "${@%% | *}" && kv_print_batch "$@"
}

# kv_words PREFIX WORDS...
#   Runs "PREFIX WORDS" for each WORDS in one kv_cli run and prints each
#   one's output whole under "[WORDS]".
kv_words() {
  local prefix=$1
  shift
  kv_batch "${@/#/$prefix }" && kv_print_batch "$@"
}

# kv_quiet LINE...
#   Runs the lines in one kv_cli run for what they change, as
#   '"$KV_CLI" LINE > /dev/null' runs each: their standard output goes,
#   and what they write on standard error is shown (a failed command's
#   message and its empty line).
kv_quiet() {
  local status
  printf '%s\n' "$@" | "$KV_CLI" > /dev/null
  status=$?
  [ "$status" = 0 ] || echo "kv_quiet: the run ended with status $status"
}

# kv_apart HELPER ARGS...
#   Calls HELPER (kv_shown, kv_outputs, kv_each, ...) with its prompt
#   run's standard error kept apart: the outputs it prints, and the
#   filters they go through, hold standard output alone, and what the run
#   wrote on standard error follows them, on standard error, as a one-shot
#   run's error shows beside a filtered output. The status is HELPER's.
kv_apart() {
  local kv_apart_cli=$KV_CLI status
  : > kv_apart.err || return 1
  KV_CLI=kv_apart_run "$@"
  status=$?
  cat kv_apart.err >&2
  rm -f kv_apart.err
  return "$status"
}
kv_apart_run() {
  "$kv_apart_cli" 2>> kv_apart.err
}

# kv_queue WORDS...
#   Queues a command line, its words joined by spaces as a one-shot run
#   joins its arguments.
# kv_run_queue
#   Runs the queued lines in one kv_cli run (kv_shown) and empties the
#   queue. Not in a pipe: a pipe runs it in a subshell, whose emptied
#   queue is lost, and the next call would run the same lines again.
kv_queue() {
  kv_queued+=("$*")
}
kv_run_queue() {
  local lines=("${kv_queued[@]}")
  kv_queued=()
  kv_shown "${lines[@]}"
}

# kv_outputs LINE...
#   Runs the lines in one kv_cli run and prints their outputs one after
#   the other, whole, as a loop of one-shot runs of commands that succeed
#   prints them.
kv_outputs() {
  local i
  kv_batch "$@" || return
  for ((i = 1; i <= $#; i++)); do
    cat "batch/$i"
  done
}

# kv_each FUNCTION LINE...
#   Runs the lines in one kv_cli run, then calls FUNCTION LINE for each
#   line with that line's output on its standard input.
kv_each() {
  local function=$1 line i=0
  shift
  kv_batch "$@" || return
  for line in "$@"; do
    i=$((i + 1))
    "$function" "$line" < "batch/$i"
  done
}

# kv_first_lines PREFIX WORDS...
#   Runs "PREFIX WORDS" for each WORDS in one kv_cli run and prints the
#   first line of each one's output.
kv_first_lines() {
  local prefix=$1
  shift
  kv_each kv_first_line "${@/#/$prefix }"
}
kv_first_line() {
  head -1
}
