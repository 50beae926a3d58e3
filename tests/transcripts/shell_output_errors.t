Output that cannot be written ends the run with status 1, in every mode.
A full disk says so in one line on standard error; a pipe whose reader
has gone (`kv_cli show | head -1`) ends it without a word, as the
standard tools do: whoever stopped reading wanted no more. A command that
has begun runs to its end, so a change already made stays made and
logged; nothing more runs after it: a command file or the prompt stops
before its next line.

  $ cp "$FIXTURES/unitcmd/units.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ . "$TESTDIR/audit_log.sh"
  $ printf '/c0 set autorebuild=off\n' > set.txt
  $ run() { "$@" > /dev/full 2> err.txt; echo "status $? $(cat err.txt)"; }

Standard output on /dev/full (a disk without room): a view, a change, a
command file and the prompt.

  $ run "$KV_CLI" /c0 show
  status 1 Error: Could not write to standard output: No space left on device
  $ run "$KV_CLI" /c0/u0 set name=full
  status 1 Error: Could not write to standard output: No space left on device
  $ run "$KV_CLI" -f set.txt
  status 1 Error: Could not write to standard output: No space left on device
  $ run "$KV_CLI" < set.txt
  status 1 Error: Could not write to standard output: No space left on device

The name was changed and logged; the command file and the prompt stopped
at the echo of their first line, before it ran, so auto-rebuild stays on.

  $ "$KV_CLI" /c0/u0 show name; "$KV_CLI" /c0 show autorebuild
  /c0/u0 name = full                 
  
  /c0 Auto-Rebuild Policy = on
  
  $ kv_audit_lines
  CLI [Set Unit Name(controller=0, unit=0, name=full): Success]

A pipe whose reader has gone before the first byte, and one whose reader
goes after 30 bytes of a long output (4000 comment lines before the
change): the command file stops where its output could no longer go.

  $ python3 -c 'import os, subprocess, sys; r, w = os.pipe(); os.close(r); print("status", subprocess.call(sys.argv[1:], stdout=w))' "$KV_CLI" /c0 show
  status 1
  $ { for i in $(seq 4000); do echo "# comment $i"; done; cat set.txt; } > long.txt
  $ "$KV_CLI" -f long.txt | head -c 30; echo " status ${PIPESTATUS[0]}"
  //kvhost> # comment 1
  //kvhost status 1
  $ "$KV_CLI" /c0 show autorebuild
  /c0 Auto-Rebuild Policy = on
  

Standard error that cannot be written ends the run as well (status 1),
though nothing can say so: at the prompt the failed command's message is
lost, and the line after it does not run.

  $ printf 'bogus\n/c0 set autorebuild=off\n' | "$KV_CLI" 2> /dev/full; echo "status $?"
  //kvhost> //kvhost> status 1
  $ "$KV_CLI" /c0 show autorebuild
  /c0 Auto-Rebuild Policy = on
  
