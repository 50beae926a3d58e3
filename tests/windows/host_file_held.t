kv_cli.exe against emulated host files that a passing reader holds open
(an indexer, a virus scanner, another run reading it): Windows refuses to
replace a file so held, and to open one in a way its holder does not
share. Such a refusal is tried again for a few seconds, so the run waits
for the reader and goes on; a reader that stays longer than that stops
the run with one line, the host file as it was.

The holder holds its file until the test lets it go (seen_waiting.py):
once the run is seen trying again and again, TRIED opened ten times (a
run that is not held back opens none of its files more than seven
times), or, with TRIED "-", once the run has ended. A held host file
is replaced by a rename of host.json.tmp onto it, which opens that file
at each try.

  $ . "$TESTDIR/../transcripts/audit_log.sh"
  $ export KV_EMULATED_HOST="$PWD/host.json" KV_CLI_LOG=on
  $ "$KV_CLI" /c0 set autorebuild=on > /dev/null
  $ whileHeld() {  # FILE SHARING TRIED COMMAND...
  >   rm -f release held.txt && mkfifo release && exec 3<> release
  >   "$KV_PROBE" hold "$1" $2 < release > held.txt 3>&- & holder=$!
  >   until grep -q 'held\|error' held.txt 2>/dev/null; do sleep 0.1; done
  >   local tried=$3 opens=10; shift 3
  >   [ "$tried" = - ] && opens=0
  >   python3 "$TESTDIR/seen_waiting.py" 3 "$tried" $opens -- "$KV_CLI" "$@" 2> err.txt & run=$!
  >   exec 3>&-; wait $run; echo "status $?"
  >   sed 's|^.*[/\\]host\.json:|host.json:|' err.txt
  >   wait $holder; tr -d '\r' < held.txt | tail -1
  > }

Held sharing reading: a change waits, then replaces the host file. Held
with nothing shared: a show waits, then reads it; a change waits for its
lock file, and its audit line for the audit log.

  $ whileHeld host.json "" host.json.tmp /c0 set autorebuild=off
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  released
  $ whileHeld host.json alone host.json /c0 show autorebuild
  /c0 Auto-Rebuild Policy = off
  
  status 0
  released
  $ whileHeld host.json.lock alone host.json.lock /c0 set autorebuild=on
  Setting Auto-Rebuild Policy on /c0 to on ... Done.
  
  status 0
  released
  $ whileHeld ProgramData/Orvo/kv_mgmt.log alone ProgramData/Orvo/kv_mgmt.log /c0 set autorebuild=off
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  released
  $ kv_audit_lines
  CLI [Set Auto Rebuild (controller=0, policy=7(CBOD, JBOD, FAILED DISK)): Success]
  CLI [Set Auto Rebuild (controller=0, policy=0(OFF)): Success]
  CLI [Set Auto Rebuild (controller=0, policy=7(CBOD, JBOD, FAILED DISK)): Success]
  CLI [Set Auto Rebuild (controller=0, policy=0(OFF)): Success]

Held until the run has ended: the change fails with one line and the file
keeps the version it had.

  $ cp host.json before.json
  $ whileHeld host.json "" - /c0 set autorebuild=on
  Setting Auto-Rebuild Policy on /c0 to on ... Failed.
  status 1
  host.json: cannot replace the emulated host file: Access (is )?denied. \(Windows error 5\) (re)
  released
  $ cmp -s host.json before.json && echo "as it was"
  as it was
  $ ls host.json*
  host.json
  host.json.lock
