A run whose lock file is removed while the run is inside a change: another
run makes the lock file anew, takes its lock and changes the host file.
The first run's change is refused in one line naming the lock file, with
status 1, and writes nothing: the other run's change stays. (A run is held
inside a change by a record lock on its request log, the lock it takes
before it appends a line; the Linux build: wine's server does not wait for
another process's record lock.)

  $ . "$TESTDIR/skip.sh"
  $ kv_skip_under_wine "the wine server does not wait for another process's record lock"
  $ export KV_EMULATED_HOST="$PWD/host.json" KV_CLI_LOG=off
  $ "$KV_CLI" help > /dev/null

Every call runs under the lock while a fault rule counts down (this one
lets a thousand opens pass), and each logs its open: a run is held with
the lock at its first open.

  $ jq '.request_log = "requests.jsonl"
  >     | .faults = [{"match": {"layer": "os", "kind": "open"}, "skip": 1000}]' host.json > set.json
  $ mv set.json host.json && : > requests.jsonl
  $ python3 -c 'import fcntl, os, time
  > log = os.open("requests.jsonl", os.O_RDWR)
  > fcntl.lockf(log, fcntl.LOCK_EX, 1, 0x7fffffff00000000)
  > print("held", flush=True)
  > while not os.path.exists("go"): time.sleep(0.05)' > holder.txt & holder=$!
  $ waiting() {  # runs held at the request log's lock: at least $1
  >   local log; log=$(stat -c %i requests.jsonl)
  >   for i in $(seq 1200); do
  >     [ "$(grep -- '->' /proc/locks | grep -c ":$log ")" -ge "$1" ] && return; sleep 0.05
  >   done; echo "not held"
  > }
  $ until grep -q held holder.txt 2>/dev/null; do sleep 0.05; done
  $ "$KV_CLI" /c0/u0 set name=first > first.txt 2>&1 & first=$!
  $ waiting 1 && rm host.json.lock
  $ "$KV_CLI" /c0/u1 set name=second > second.txt 2>&1 & second=$!
  $ waiting 2 && touch go && wait $holder
  $ wait $first; echo "first: status $?"; sed 's|^.*/host\.json|host.json|' first.txt
  first: status 1
  host.json.lock: cannot lock the emulated host file: the lock file was removed or replaced while this run held it
  $ wait $second; echo "second: status $?"; cat second.txt
  second: status 0
  Naming unit /c0/u1 to [second] ... Done.
  
  $ ("$KV_CLI" /c0/u0 show name; "$KV_CLI" /c0/u1 show name) | sed 's/ *$//'
  /c0/u0 name = database
  
  /c0/u1 name = second
  
  $ ls host.json*
  host.json
  host.json.lock

The lock file is removed just after a run's last look at it, while that
run writes its new version (here a stand-in holds the temporary file's
writer's lock, as a run does from making the file until its rename is
done). A run that then makes the lock file anew waits for that writer
before it reads the host file, so that its change starts from the
writer's version: both changes stay.

  $ "$KV_CLI" /c0/u0 set name=database > /dev/null
  $ jq '.machine.controllers[0].units[0].name = "writer"' host.json > host.json.tmp
  $ python3 -c 'import fcntl, os, time
  > tmp = os.open("host.json.tmp", os.O_RDWR)
  > fcntl.lockf(tmp, fcntl.LOCK_EX, 1, 0x7ffffffe00000000)
  > print("held", flush=True)
  > while not os.path.exists("renamed"): time.sleep(0.05)
  > os.rename("host.json.tmp", "host.json")' > writer.txt & writer=$!
  $ until grep -q held writer.txt 2>/dev/null; do sleep 0.05; done
  $ rm host.json.lock
  $ "$KV_CLI" /c0/u1 set name=after > after.txt 2>&1 & after=$!
  $ blocked() {  # a run waits for the temporary file's writer
  >   local tmp; tmp=$(stat -c %i host.json.tmp)
  >   for i in $(seq 1200); do
  >     grep -- '->' /proc/locks | grep -q ":$tmp " && return; sleep 0.05
  >   done; echo "not waiting"
  > }
  $ blocked && touch renamed && wait $writer
  $ wait $after; echo "status $?"; cat after.txt
  status 0
  Naming unit /c0/u1 to [after] ... Done.
  
  $ ("$KV_CLI" /c0/u0 show name; "$KV_CLI" /c0/u1 show name) | sed 's/ *$//'
  /c0/u0 name = writer
  
  /c0/u1 name = after
  
