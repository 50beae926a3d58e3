The lock file removed at the two places of a change where a run looks at
it again: after the run wrote its temporary file and before its rename,
and between the lock file's open and the look at what was opened. A run is
held at each place by strace (-P: only the calls on that file). The Linux
build: wine's server opens, writes and renames the files, out of strace's
sight.

  $ . "$TESTDIR/skip.sh"
  $ kv_skip_under_wine "its server opens and writes the files, out of strace's sight"
  $ . "$TESTDIR/strace_hold.sh" write:delay_exit=1
  $ export KV_EMULATED_HOST="$PWD/host.json" KV_CLI_LOG=off
  $ "$KV_CLI" help > /dev/null
  $ seen() {  # the run's trace shows $1
  >   for i in $(seq 1200); do grep -q -- "$1" run.trace 2> /dev/null && return; sleep 0.05; done
  >   echo "not seen: $1"
  > }
  $ ended() {  # the run, let go by strace, has ended
  >   for i in $(seq 1200); do [ -s run.status ] && return; sleep 0.05; done; echo "not ended"
  > }

The lock file is removed once the run has written its temporary file (its
write held back by strace), before its last look and its rename: the
change says "Failed." with the lost-lock line, and the host file is the
version before it. The temporary file stays: a run whose lock was lost
leaves the name to the run that holds the lock now.

  $ strace -I1 -f -o run.trace -P "$PWD/host.json.tmp" -e trace=write -e signal=none \
  >   -e inject=write:delay_exit=600000000 \
  >   sh -c '"$KV_CLI" /c0/u0 set name=lost > run.txt 2>&1; echo $? > run.status' & tracer=$!
  $ seen 'write(' && rm host.json.lock
  $ kill -TERM $tracer; wait $tracer; ended
  $ echo "status $(cat run.status)"; sed 's|^.*/host\.json|host.json|' run.txt
  status 1
  Naming unit /c0/u0 to [lost] ... Failed.
  host.json.lock: cannot lock the emulated host file: the lock file was removed or replaced while this run held it
  $ jq -r '.machine.controllers[0].units[0].name' host.json
  database
  $ ls host.json*
  host.json
  host.json.tmp

The lock file is removed twice between a run's open of it and its look at
what it opened (the run stopped after each open of that name that gives
it a file): each time the run opens the name again, and its change is
made. The trace shows the stops and no other signal (the shell's
SIGCHLD would cut an open's line in two, its result on a line of its
own); an open's result is read from either.

  $ rm -f run.trace run.status
  $ strace -I1 -f -o run.trace -P "$PWD/host.json.lock" -e trace=open,openat -e signal=SIGSTOP \
  >   -e inject=open,openat:signal=SIGSTOP \
  >   sh -c '"$KV_CLI" /c0/u0 set name=kept > run.txt 2>&1; echo $? > run.status' &
  $ removed=0 handled=0
  $ for i in $(seq 2400); do
  >   [ -s run.status ] && break
  >   stops=$(grep -c 'stopped by SIGSTOP' run.trace 2> /dev/null || true)
  >   if [ "${stops:-0}" -gt "$handled" ]; then
  >     handled=$stops
  >     opened=$(grep -e 'host\.json\.lock' -e 'open resumed>' -e 'openat resumed>' run.trace | tail -1)
  >     case "$opened" in *" = "[0-9]*)
  >       [ $removed -lt 2 ] && rm host.json.lock && removed=$((removed + 1));;
  >     esac
  >     kill -CONT "$(grep 'stopped by SIGSTOP' run.trace | tail -1 | cut -d' ' -f1)"
  >   fi
  >   sleep 0.05
  > done
  $ echo "removed $removed times; status $(cat run.status)"; cat run.txt
  removed 2 times; status 0
  Naming unit /c0/u0 to [kept] ... Done.
  
  $ jq -r '.machine.controllers[0].units[0].name' host.json
  kept
