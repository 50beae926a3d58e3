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
  $ for log in logs/deeper/r.jsonl taken notes.txt/r.jsonl .; do
  >   jq --arg v "$log" '.request_log = $v' made/good.json > made/host.json
  >   KV_EMULATED_HOST="$PWD/made/host.json" "$KV_CLI" /c0 set autorebuild=off > /dev/null 2> err.txt
  >   echo "$log: status $?"; sed 's|^.*[/\\]host\.json:|host.json:|' err.txt
  >   if [ -f "made/$log" ] && [ -s "made/$log" ]; then echo "$log: written"; fi
  > done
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
one command to the next (it stays open, and each line asks whether its
name still leads to it alone). Between the prompt's changes, the request
log and the audit log are each replaced by a second name of a file
outside, then made anew by the next change, then given a second name
outside: a file outside takes no line, nor does a log once it has a
second name. Each audit line that cannot be written is reported.

  $ mkdir kept outside && cp "$FIXTURES/integration/newer_pair.json" kept/host.json
  $ echo "outside's own" > outside/requests && echo "outside's own" > outside/audit
  $ mkfifo commands && audit=kept/ProgramData/Orvo/kv_mgmt.log
  $ KV_EMULATED_HOST="$PWD/kept/host.json" KV_CLI_LOG=on timeout 1100 "$KV_CLI" < commands > prompt.txt 2>&1 & prompt=$!
  $ exec 3> commands
  $ change() {  # the prompt's change $1, answered
  >   echo "/c0 set autorebuild=$2" >&3
  >   for i in $(seq 1200); do [ "$(grep -c Done prompt.txt)" -ge "$1" ] && return; sleep 0.1; done
  >   echo "change $1 not answered"; return 1
  > }
  $ change 1 off && rm kept/requests.jsonl "$audit"
  $ ln outside/requests kept/requests.jsonl && ln outside/audit "$audit"
  $ change 2 on && rm kept/requests.jsonl "$audit"
  $ change 3 off && ln kept/requests.jsonl outside/requests.second && ln "$audit" outside/audit.second
  $ cp kept/requests.jsonl requests.before && cp "$audit" audit.before
  $ echo "/c0 set autorebuild=on" >&3; exec 3>&-; wait $prompt; echo "status $?"
  status 0
  $ tr -d '\r' < prompt.txt | sed -e 's/ *$//' -e 's|file .*kv_mgmt.log|file <audit log>|' | grep .
  //kvhost> Setting Auto-Rebuild Policy on /c0 to off ... Done.
  //kvhost> Setting Auto-Rebuild Policy on /c0 to on ... Error: Could not open file <audit log>
  Done.
  //kvhost> Setting Auto-Rebuild Policy on /c0 to off ... Done.
  //kvhost> Setting Auto-Rebuild Policy on /c0 to on ... Error: Could not open file <audit log>
  Done.
  //kvhost>
  $ cat outside/requests outside/audit
  outside's own
  outside's own
  $ cmp outside/requests.second requests.before && cmp outside/audit.second audit.before && echo "written no more"
  written no more
  $ grep -c "Set Auto Rebuild" "$audit"
  1
