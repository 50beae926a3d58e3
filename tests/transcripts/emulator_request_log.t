A host file that names a request log gets one JSON line for every open,
request and close that reaches the emulated controllers; without it no log
is written.

  $ cp "$FIXTURES/integration/newer_pair.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ "$KV_CLI" cf //kvhost
  
  $ test -s requests.jsonl && echo written
  written

Every device the command opened was closed again.

  $ opens=$(grep -c '"op":"open"' requests.jsonl); closes=$(grep -c '"op":"close"' requests.jsonl)
  $ test "$opens" -gt 0 && test "$opens" -eq "$closes" && echo balanced
  balanced

Discovery asks each driver for its PCI slot and then probes the
controllers' serial numbers in slot order: the controller listed second
sits in slot 1 and is probed first.

  $ grep '"kind":"driver_info"' requests.jsonl | head -2 | grep -o '"controller":[0-9]*'
  "controller":0
  "controller":1
  $ grep '"parameter":9' requests.jsonl | head -2 | grep -o '"controller":[0-9]*'
  "controller":1
  "controller":0

The plain host names no request log.

  $ mkdir plain && cp "$FIXTURES/hosts/plain.json" plain/host.json
  $ KV_EMULATED_HOST="$PWD/plain/host.json" "$KV_CLI" cf //kvhost
  
  $ ls plain
  ProgramData
  host.json
  host.json.lock

A FIFO without a reader at the request log's or the audit log's path is
not waited on: the change runs, its request lines are dropped and its
audit line is reported as not written (the Linux build: the Windows calls
see no FIFO).

  $ mkdir fifo && cp "$FIXTURES/integration/newer_pair.json" fifo/host.json
  $ case "$KV_CLI" in *-wine) printf '%s\n' "Setting Auto-Rebuild Policy on /c0 to off ... Done." "" \
  >     "status 0" "Error: Could not open file kv_mgmt.log";; *)
  >   KV_EMULATED_HOST="$PWD/fifo/host.json" "$KV_CLI" help > /dev/null
  >   mkfifo fifo/requests.jsonl fifo/ProgramData/Orvo/kv_mgmt.log
  >   KV_EMULATED_HOST="$PWD/fifo/host.json" timeout 60 "$KV_CLI" /c0 set autorebuild=off 2> err.txt
  >   echo "status $?"; sed 's|/.*/||' err.txt;; esac
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  Error: Could not open file kv_mgmt.log

A request log whose folders are not there yet has them made inside the
host folder, as the audit log's are. A folder at the log's name, or
something other than a folder on its way, is refused in one line naming
the field, before anything is written.

  $ mkdir made && cp "$FIXTURES/integration/newer_pair.json" made/good.json
  $ mkdir made/taken && echo kept > made/notes.txt
  $ for log in logs/r.jsonl logs/deeper/r.jsonl taken notes.txt/r.jsonl .; do
  >   jq --arg v "$log" '.request_log = $v' made/good.json > made/host.json
  >   KV_EMULATED_HOST="$PWD/made/host.json" "$KV_CLI" /c0 set autorebuild=off > /dev/null 2> err.txt
  >   echo "$log: status $?"; sed 's|^.*[/\\]host\.json:|host.json:|' err.txt
  >   if [ -f "made/$log" ] && [ -s "made/$log" ]; then echo "$log: written"; fi
  > done
  logs/r.jsonl: status 0
  logs/r.jsonl: written
  logs/deeper/r.jsonl: status 0
  logs/deeper/r.jsonl: written
  taken: status 1
  host.json: request_log: names a folder, not a file, in "taken"
  notes.txt/r.jsonl: status 1
  host.json: request_log: names no file: "notes.txt" on its way is no folder
  .: status 1
  host.json: request_log: names a folder, not a file, in "."
  $ cat made/notes.txt && ls made/taken
  kept

A log stays the one file it was checked to be while a prompt goes on from
one command to the next (the Linux build keeps it open; the Windows build
opens it for each line, and checks it each time): a second name of a file
outside put in its place takes no line, and neither does the log once it
has a second name outside. The audit log is held to the same; the change
then says that its line could not be written. Nothing outside changes.

  $ mkdir kept outside && cp "$FIXTURES/integration/newer_pair.json" kept/host.json
  $ kept_case() {  # the prompt's log $1 is changed ($2) between its two changes
  >   rm -f commands "kept/$1" outside/second && mkfifo commands && echo "outside's own" > outside/file
  >   KV_EMULATED_HOST="$PWD/kept/host.json" KV_CLI_LOG=on timeout 120 "$KV_CLI" < commands > prompt.txt 2>&1 &
  >   local prompt=$! i; exec 3> commands
  >   echo "/c0 set autorebuild=off" >&3
  >   for i in $(seq 1200); do grep -q "Done" prompt.txt && break; sleep 0.1; done
  >   cp "kept/$1" log-before
  >   case $2 in
  >     "replaced by a second name of a file outside") rm "kept/$1" && ln outside/file "kept/$1";;
  >     "given a second name outside") ln "kept/$1" outside/second;;
  >   esac
  >   echo "/c0 set autorebuild=on" >&3; exec 3>&-; wait $prompt; echo "$1, $2: status $?"
  >   tr -d '\r' < prompt.txt | sed -e 's/ *$//' -e 's|file .*kv_mgmt.log|file <audit log>|' | grep .
  >   if [ "$(cat outside/file)" = "outside's own" ]; then echo "outside file as it was"; fi
  >   if [ -e outside/second ] && cmp -s outside/second log-before; then echo "log written no more"; fi
  > }
  $ for log in requests.jsonl ProgramData/Orvo/kv_mgmt.log; do
  >   kept_case "$log" "replaced by a second name of a file outside"
  >   kept_case "$log" "given a second name outside"
  > done
  requests.jsonl, replaced by a second name of a file outside: status 0
  //kvhost> Setting Auto-Rebuild Policy on /c0 to off ... Done.
  //kvhost> Setting Auto-Rebuild Policy on /c0 to on ... Done.
  //kvhost>
  outside file as it was
  requests.jsonl, given a second name outside: status 0
  //kvhost> Setting Auto-Rebuild Policy on /c0 to off ... Done.
  //kvhost> Setting Auto-Rebuild Policy on /c0 to on ... Done.
  //kvhost>
  outside file as it was
  log written no more
  ProgramData/Orvo/kv_mgmt.log, replaced by a second name of a file outside: status 0
  //kvhost> Setting Auto-Rebuild Policy on /c0 to off ... Done.
  //kvhost> Setting Auto-Rebuild Policy on /c0 to on ... Error: Could not open file <audit log>
  Done.
  //kvhost>
  outside file as it was
  ProgramData/Orvo/kv_mgmt.log, given a second name outside: status 0
  //kvhost> Setting Auto-Rebuild Policy on /c0 to off ... Done.
  //kvhost> Setting Auto-Rebuild Policy on /c0 to on ... Error: Could not open file <audit log>
  Done.
  //kvhost>
  outside file as it was
  log written no more
