Output that cannot be written ends the run with status 1, in every mode.
A full disk says so in one line on standard error; a pipe whose reader
has gone (`kv_cli show | head -1`) ends it without a word, as the
standard tools do: whoever stopped reading wanted no more. A command that
has begun runs to its end, so a change already made stays made and
logged; nothing more runs after it: a command file or the prompt stops
before its next line.

  $ cp "$FIXTURES/unitcmd/units.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ . "$TESTDIR/audit_log.sh"
  $ . "$TESTDIR/batch.sh"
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

  $ kv_outputs "/c0/u0 show name" "/c0 show autorebuild"
  /c0/u0 name = full                 
  
  /c0 Auto-Rebuild Policy = on
  
  $ kv_audit_lines
  CLI [Set Unit Name(controller=0, unit=0, name=full): Success]

A command file ends after a line whose output could not be written, with
its one line and status 1, whether it is a file on a disk or a FIFO whose
writer holds it open and feeds no further line: the run ends at once,
without waiting for the next line (one that waited would be stopped by
the timeout of a minute, status 124). The output goes to a file under a
size limit of 1 KiB, which takes the echo of "/c0 show" but not the view
(SIGXFSZ ignored, so that the write fails instead of killing the run), or
to /dev/full, which takes not even the echo: of a command, or of a
comment that is refused as written (a broken character after a UTF-8
mark), after which a file goes on.

  $ printf '/c0 show\n' > show.txt && printf '\357\273\277# \377\n' > comment.txt && mkfifo cmds.fifo
  $ for run in "show.txt show.txt limited.txt" "show.txt cmds.fifo limited.txt" \
  >            "show.txt cmds.fifo /dev/full" "comment.txt cmds.fifo /dev/full"; do
  >   set -- $run; exec 3<> cmds.fifo; cat $1 >&3
  >   (trap '' XFSZ; ulimit -f 1; timeout 60 "$KV_CLI" -f $2 > $3 2> err.txt 3<&-); status=$?
  >   exec 3<&-
  >   echo "$1 from $2 to $3: status $status, $([ -f $3 ] && head -c 18 $3 | tr -d '\n'), $(sed 's/: [^:]*$/: .../' err.txt)"
  > done
  show.txt from show.txt to limited.txt: status 1, //kvhost> /c0 show, Error: Could not write to standard output: ...
  show.txt from cmds.fifo to limited.txt: status 1, //kvhost> /c0 show, Error: Could not write to standard output: ...
  show.txt from cmds.fifo to /dev/full: status 1, , Error: Could not write to standard output: ...
  comment.txt from cmds.fifo to /dev/full: status 1, , Error: Could not write to standard output: ...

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
  
