A writer killed in the middle of a change leaves its temporary file
beside the host file. A run that then takes the lock meets that file: its
writer may have renamed a version into place that nothing else tells, so
the run waits for the writer and reads the latest version before its
change. Here nothing else tells indeed: a prompt holds the version it
wrote; another run writes a later one, which is then put back under the
prompt's version's file number, size and times, with the lock file as it
was when the prompt wrote (restored from a backup), and the temporary file
as a killed writer left it. The prompt's next change is made on the later
version, and the temporary file is gone.

  $ . "$TESTDIR/skip.sh"
  $ export KV_EMULATED_HOST="$PWD/host.json" KV_CLI_LOG=off
  $ "$KV_CLI" /c0/u1 set name=start > /dev/null
  $ answered() {  # PATTERN: waits for the prompt's answer to the command it was just given
  >   for i in $(seq 3000); do grep -q "$1" prompt.txt && return; sleep 0.1; done
  >   echo "no answer: $1"
  > }
  $ stamp() { stat -c '%i %s %y' "$1"; }  # number, size, write time
  $ mkfifo commands
  $ timeout 1100 "$KV_CLI" < commands > prompt.txt 2>&1 & prompt=$!
  $ exec 3> commands
  $ echo "/c0/u1 set name=first" >&3; answered "first] ... Done"
  $ ln host.json held.json && cp -p host.json before.json && was=$(stamp host.json) && cp host.json.lock lock-before
  $ "$KV_CLI" /c0/u1 set name=later
  Naming unit /c0/u1 to [later] ... Done.
  
  $ cat host.json > held.json && touch -m -r before.json held.json && mv held.json host.json
  $ cp lock-before host.json.lock && head -c 100 host.json > host.json.tmp
  $ [ "$(stamp host.json)" = "$was" ] ||
  >   kv_skip "the host file's number, size and time were not restored here"
  $ echo "/c0/u0 set name=second" >&3; answered "second] ... Done"
  $ exec 3>&-; wait $prompt; echo "prompt: status $?"
  prompt: status 0
  $ tr -d '\r' < prompt.txt | grep Naming
  //vm> Naming unit /c0/u1 to [first] ... Done.
  //vm> Naming unit /c0/u0 to [second] ... Done.
  $ jq -r '.machine.controllers[0].units[0:2] | map(.name) | join(" ")' host.json
  second later
  $ ls host.json.tmp
  ls: cannot access 'host.json.tmp': No such file or directory
  [2]
