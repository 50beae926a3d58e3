kv_cli.exe against emulated host files that a passing reader holds open
(an indexer, a virus scanner, another run reading it): Windows refuses to
replace a file so held, and to open one in a way its holder does not
share. Such a refusal is tried again for a few seconds, so the run waits
for the reader and goes on; a reader that stays longer than that stops
the run with one line, the host file as it was.

  $ . "$TESTDIR/../transcripts/audit_log.sh"
  $ export KV_EMULATED_HOST="$PWD/host.json" KV_CLI_LOG=on
  $ "$KV_CLI" /c0 set autorebuild=on > /dev/null
  $ whileHeld() {  # FILE MILLISECONDS SHARING COMMAND...
  >   rm -f held.txt; "$KV_PROBE" hold "$1" "$2" $3 > held.txt & holder=$!
  >   until grep -q held held.txt 2>/dev/null; do sleep 0.1; done
  >   shift 3; "$KV_CLI" "$@" 2> err.txt; echo "status $?"
  >   sed 's|^.*[/\\]host\.json:|host.json:|' err.txt
  >   wait $holder; tr -d '\r' < held.txt | tail -1
  > }

Held for two seconds, sharing reading: a change waits, then replaces the
host file. Held with nothing shared: a show waits, then reads it; a change
waits for its lock file, and its audit line for the audit log.

  $ whileHeld host.json 2000 "" /c0 set autorebuild=off
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  released
  $ whileHeld host.json 2000 alone /c0 show autorebuild
  /c0 Auto-Rebuild Policy = off
  
  status 0
  released
  $ whileHeld host.json.lock 2000 alone /c0 set autorebuild=on
  Setting Auto-Rebuild Policy on /c0 to on ... Done.
  
  status 0
  released
  $ whileHeld ProgramData/Orvo/kv_mgmt.log 2000 alone /c0 set autorebuild=off
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  released
  $ kv_audit_lines
  CLI [Set Auto Rebuild (controller=0, policy=7(CBOD, JBOD, FAILED DISK)): Success]
  CLI [Set Auto Rebuild (controller=0, policy=0(OFF)): Success]
  CLI [Set Auto Rebuild (controller=0, policy=7(CBOD, JBOD, FAILED DISK)): Success]
  CLI [Set Auto Rebuild (controller=0, policy=0(OFF)): Success]

Held for longer than the run waits: the change fails with one line and the
file keeps the version it had.

  $ cp host.json before.json
  $ whileHeld host.json 8000 "" /c0 set autorebuild=on
  Setting Auto-Rebuild Policy on /c0 to on ... Failed.
  status 1
  host.json: cannot replace the emulated host file: Access (is )?denied. \(Windows error 5\) (re)
  released
  $ cmp -s host.json before.json && echo "as it was"
  as it was
  $ ls host.json*
  host.json
  host.json.lock
