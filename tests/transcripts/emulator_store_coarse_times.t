A prompt holds a version of the host file; another run writes a later
one, and the later version's bytes are then put back into the host file
under the earlier version's file number, size and times, as a restore
from a backup does: written into that file (kept meanwhile under a second
name), its write time restored with touch -r, its name given back. The
names differ, their lengths do not, so the sizes are equal. Where
versions are not held open (kv_cli.exe) the file system would give a file
the same number, size and time on its own (a freed number given again,
times in whole seconds); there only the write count tells the two
versions apart. (The Linux build holds its version open, and the write
into it moves its status-change time.) The prompt's next show prints the
later name. The prompt knew its version by writing it, or by reading it
after another run wrote it.

  $ . "$TESTDIR/skip.sh"
  $ export KV_EMULATED_HOST="$PWD/host.json" KV_CLI_LOG=off
  $ "$KV_CLI" help > /dev/null
  $ answered() {  # PATTERN [N]: waits for the Nth line of the prompt's with PATTERN
  >   for i in $(seq 3000); do
  >     [ "$(grep -c "$1" prompt.txt)" -ge "${2:-1}" ] && return; sleep 0.1
  >   done; echo "no answer: $1"
  > }
  $ stamp() { stat -c '%i %s %y' "$1"; }  # number, size, write time
  $ restored_later() {  # the later version's bytes under the held version's stamp
  >   ln host.json held.json && cp -p host.json before.json && was=$(stamp host.json)
  >   "$KV_CLI" /c0/u1 set name=later > /dev/null
  >   cat host.json > held.json && touch -m -r before.json held.json && mv held.json host.json
  >   [ "$(stamp host.json)" = "$was" ] ||
  >     kv_skip "the host file's number, size and time were not restored here"
  > }
  $ written() { echo "/c0/u1 set name=first" >&3; answered "first] ... Done"; }
  $ read_() {
  >   "$KV_CLI" /c0/u1 set name=first > /dev/null
  >   echo "/c0/u1 show name" >&3; answered "u1 name"
  > }
  $ for known in written read_; do
  >   "$KV_CLI" /c0/u1 set name=start > /dev/null
  >   rm -f commands prompt.txt && mkfifo commands
  >   timeout 1100 "$KV_CLI" < commands > prompt.txt 2>&1 & prompt=$!
  >   exec 3> commands
  >   echo "/c0/u0 show name" >&3; answered "u0 name"
  >   $known
  >   restored_later
  >   shown=$(grep -c "u1 name" prompt.txt)
  >   echo "/c0/u1 show name" >&3; answered "u1 name" $((shown + 1))
  >   exec 3>&-; wait $prompt; echo "$known: prompt status $?"
  >   tr -d '\r' < prompt.txt | sed 's/ *$//' | grep "u1 name" | tail -n 1
  > done
  written: prompt status 0
  //vm> /c0/u1 name = later
  read_: prompt status 0
  //vm> /c0/u1 name = later
