A prompt reads another run's version of the host file, and a later run
writes its own version between the prompt's read of the file and what
follows it: the write count the prompt notes with the version it read is
the one it read before the file, never the later run's. The prompt is
held by strace just after its first read of the file (-P: only the calls
on the host file; the stop comes as the read returns). Meanwhile the later
run writes, counting its write, and its bytes are put back into the held
version's file under that version's number, size and times, as a restore
from a backup does (emulator_store_coarse_times.t). Where versions are not
held open (kv_cli.exe) only the write count tells the two versions apart:
a count read after the file would vouch for the earlier bytes at the later
count. (The Linux build holds its version open, and the write into it
moves its status-change time.) The prompt's next show, at the latest,
prints the later name.

  $ . "$TESTDIR/strace_hold.sh" write:delay_exit=1
  $ export KV_EMULATED_HOST="$PWD/host.json" KV_CLI_LOG=off
  $ "$KV_CLI" help > /dev/null
  $ stamp() { stat -c '%i %s %y' "$1"; }  # number, size, write time
  $ "$KV_CLI" /c0/u1 set name=start > /dev/null

The prompt runs under strace, which stops it after each read of the host
file (a prompt this test leaves stopped is killed after 1,100 seconds).
`going` lets it go on from each stop until COMMAND succeeds; at the first
stop after `midway` was set, it runs that first.

  $ mkfifo commands
  $ strace -I1 -f -o prompt.trace -P "$PWD/host.json" -e trace=read -e signal=SIGSTOP \
  >   -e inject=read:signal=SIGSTOP \
  >   sh -c 'timeout -k 10 1100 "$KV_CLI" < commands > prompt.txt 2>&1; echo $? > prompt.status' &
  $ tracer=$!
  $ exec 3> commands
  $ midway="" handled=0
  $ going() {  # COMMAND...
  >   for i in $(seq 6000); do
  >     "$@" && return
  >     stops=$(grep -c 'stopped by SIGSTOP' prompt.trace 2> /dev/null || true)
  >     if [ "${stops:-0}" -gt "$handled" ]; then
  >       handled=$stops
  >       [ -z "$midway" ] || { $midway; midway=""; }
  >       kill -CONT "$(grep 'stopped by SIGSTOP' prompt.trace | tail -1 | cut -d' ' -f1)"
  >     fi
  >     sleep 0.05
  >   done; echo "not seen: $*"
  > }
  $ shown() { [ "$(grep -c "$1" prompt.txt 2> /dev/null)" -ge "${2:-1}" ]; }
  $ echo "/c0/u0 show name" >&3; going shown "u0 name"

Another run writes the version the prompt reads next; it stays under a
second name, and its times are kept in a copy.

  $ "$KV_CLI" /c0/u1 set name=first > /dev/null
  $ ln host.json held.json && cp -p host.json before.json && was=$(stamp host.json)

Held just after it read that version, the prompt still has its file open,
which wine does not replace: a copy of it takes the name first. The later
run writes, and its bytes go back into the held version's file, under
that version's times and name.

  $ later() {
  >   cp -p host.json copy.json && mv copy.json host.json
  >   "$KV_CLI" /c0/u1 set name=later > /dev/null
  >   cat host.json > held.json && touch -m -r before.json held.json && mv held.json host.json
  >   [ "$(stamp host.json)" = "$was" ] || touch unrestored
  > }
  $ midway=later
  $ echo "/c0/u1 show name" >&3; going shown "u1 name"
  $ echo "/c0/u1 show name" >&3; going shown "u1 name" 2
  $ exec 3>&-; going test -s prompt.status; wait $tracer
  $ [ ! -e unrestored ] ||
  >   kv_skip "the host file's number, size and time were not restored here"
  $ echo "prompt status $(cat prompt.status)"
  prompt status 0
  $ tr -d '\r' < prompt.txt | sed 's/ *$//' | grep "u1 name" | tail -n 1
  //vm> /c0/u1 name = later
