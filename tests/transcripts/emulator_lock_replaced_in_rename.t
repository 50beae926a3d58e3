A run renames its new version into place, past its last look at its lock,
while the lock file at the name is removed, emptied, or replaced by a copy
of itself (as a backup, a sync or a restore of the folder puts one back),
holding the same count or another one. A second run then takes the lock
of the file there now: it waits for the first run's temporary file and
reads the version renamed into place before it changes anything, so that
both changes said "Done." stay. The first run is held inside its rename by
strace, which delays the call and lets it go when strace is told to end; the
second is seen waiting at a lock (/proc/locks). The Linux build: wine's
server renames the file and takes the locks, out of strace's and
/proc/locks' sight.

  $ . "$TESTDIR/skip.sh"
  $ kv_skip_under_wine "its server renames the file and takes the locks, out of strace's and /proc/locks' sight"
  $ . "$TESTDIR/strace_hold.sh" rename:delay_enter=1
  $ export KV_EMULATED_HOST="$PWD/host.json" KV_CLI_LOG=off
  $ "$KV_CLI" help > /dev/null

  $ in_rename() {  # the first run sits in its rename of the temporary file
  >   for i in $(seq 1200); do
  >     grep -q 'rename(".*host\.json\.tmp"' first.trace 2> /dev/null && return; sleep 0.05
  >   done; echo "no rename"
  > }
  $ waiting() {  # the second run waits at the lock file's lock or at the temporary file's
  >   local files  # looked at again each time: the second run may make the lock file anew
  >   for i in $(seq 1200); do
  >     files=$(stat -c ':%i ' host.json.tmp host.json.lock 2> /dev/null | paste -sd'|')
  >     grep -- '->' /proc/locks | grep -Eq "${files:-none}" && return; sleep 0.05
  >   done; echo "not waiting"
  > }
  $ ended() {  # the first run, let go by strace, has ended
  >   for i in $(seq 1200); do [ -s first.status ] && return; sleep 0.05; done; echo "not ended"
  > }

Each way of putting something else at the lock file's name: the copy from
another count is the lock file as it was two changes before.

  $ removed() { rm host.json.lock; }
  $ emptied() { : > host.json.lock; }
  $ copied() { cp host.json.lock copy; mv copy host.json.lock; }
  $ copied_older() { mv older host.json.lock; }
  $ for replace in removed emptied copied copied_older; do
  >   cp host.json.lock older
  >   "$KV_CLI" /c0/u0 set name=database > /dev/null; "$KV_CLI" /c0/u1 set name=backup > /dev/null
  >   rm -f first.trace first.status
  >   strace -I1 -f -o first.trace -e trace=rename -e signal=none \
  >     -e inject=rename:delay_enter=600000000 \
  >     sh -c '"$KV_CLI" /c0/u0 set name=first > first.txt 2>&1; echo $? > first.status' &
  >   tracer=$!
  >   in_rename && $replace
  >   "$KV_CLI" /c0/u1 set name=second > second.txt 2>&1 & second=$!
  >   waiting; kill -TERM $tracer; wait $tracer; ended
  >   echo "$replace: first $(cat first.status) $(tr -d '\n' < first.txt)"
  >   wait $second; echo "$replace: second $? $(tr -d '\n' < second.txt)"
  >   jq -r '.machine.controllers[0].units[0:2] | map(.name) | join(" ")' host.json
  > done
  removed: first 0 Naming unit /c0/u0 to [first] ... Done.
  removed: second 0 Naming unit /c0/u1 to [second] ... Done.
  first second
  emptied: first 0 Naming unit /c0/u0 to [first] ... Done.
  emptied: second 0 Naming unit /c0/u1 to [second] ... Done.
  first second
  copied: first 0 Naming unit /c0/u0 to [first] ... Done.
  copied: second 0 Naming unit /c0/u1 to [second] ... Done.
  first second
  copied_older: first 0 Naming unit /c0/u0 to [first] ... Done.
  copied_older: second 0 Naming unit /c0/u1 to [second] ... Done.
  first second
