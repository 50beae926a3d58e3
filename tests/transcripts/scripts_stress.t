scripts/stress-store.py checks that every change said "Done." is in the
host file. A run that made too few changes to tell anything fails, and
says how many it checked; a word or a program it cannot use is refused in
one line.

The script, the programs the rows hand it and the rows' own checks start
the interpreter some thirty times: a "python3" found first in PATH may be
a launcher that chooses one each time, so the interpreter itself is put
first.

  $ mkdir bin && ln -s "$(python3 -c 'import sys; print(sys.executable)')" bin/python3
  $ export PATH="$PWD/bin:$PATH"
  $ stress() { python3 "$TESTDIR/../../scripts/stress-store.py" "$@"; }
  $ printf '#!/bin/sh\n[ "$1" = help ] && exit 0\necho "Failed."; exit 1\n' > refuses.sh
  $ chmod +x refuses.sh
  $ stress --rounds 1 --writers 16 --actions remove ./refuses.sh > out.txt; echo "status $?"
  status 1
  $ grep -E '^(  refused|checked|too few)' out.txt
    refused or failed 128: status 1, output 'Failed.\n', errors ''
  checked 0 changes said Done.: lost 0, doubled 0, names no run wrote 0
  too few changes said Done. to tell anything: 0, fewer than 100 (--min-done)

  $ stress --actions remove,unplug ./refuses.sh
  stress-store.py: --actions: "unplug" is no action (expected remove, shorten, copy, kill)
  [1]
  $ stress --writers 0 ./refuses.sh
  stress-store.py: --writers: 0 is out of range (at least 1)
  [1]

A program that is not there (by default build-rel/kv_cli, or with --wine
build-windows/kv_cli.exe, which a fresh clone has neither of), that cannot
be run or that fails its first run is refused in one line with status 1,
and the script's folder (in TMPDIR) is gone.

  $ mkdir -p clone/scripts tmp && cp "$TESTDIR/../../scripts/stress-store.py" clone/scripts/
  $ printf 'not a program\n' > text.txt && cp text.txt bytes.txt && chmod +x bytes.txt
  $ refused() {
  >   TMPDIR=$PWD/tmp python3 clone/scripts/stress-store.py "$@" 2>&1 | sed "s|$PWD/||g"
  >   echo "status ${PIPESTATUS[0]}, left in TMPDIR: $(ls -A tmp | wc -l)"
  > }
  $ refused
  stress-store.py: clone/build-rel/kv_cli: no such program (build it: cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel --target kv_cli)
  status 1, left in TMPDIR: 0
  $ refused --wine
  stress-store.py: clone/build-windows/kv_cli.exe: no such program (README.md, "The Windows build")
  status 1, left in TMPDIR: 0
  $ refused --wine ./missing.exe
  stress-store.py: ./missing.exe: no such program (README.md, "The Windows build")
  status 1, left in TMPDIR: 0
  $ refused ./missing
  stress-store.py: ./missing: no such program
  status 1, left in TMPDIR: 0
  $ refused ./text.txt
  stress-store.py: ./text.txt: not a program that can be run
  status 1, left in TMPDIR: 0
  $ refused ./bytes.txt
  stress-store.py: ./bytes.txt: cannot be run: Exec format error
  status 1, left in TMPDIR: 0
  $ refused /bin/false
  stress-store.py: /bin/false help: status 1
  status 1, left in TMPDIR: 0

A program that leaves the host file broken ends the rounds with the line
that says so, and status 1.

  $ printf '#!/bin/sh\n[ "$1" = help ] && exit 0\necho broken > "$KV_EMULATED_HOST"; echo Done.\n' > breaks.sh
  $ chmod +x breaks.sh
  $ refused --rounds 3 --writers 16 --actions remove ./breaks.sh | grep -v '^lock file'
  round 0: the host file is no whole host file: not whole JSON (Expecting value: line 1 column 1 (char 0))
  kv_cli, 16 writers, 1 rounds in \d+ s: 128 runs, 0 changes said Done., 0 runs killed (re)
  checked 0 changes said Done.: lost 0, doubled 0, names no run wrote 0
  too few changes said Done. to tell anything: 0, fewer than 100 (--min-done)
  status 1, left in TMPDIR: 0

Told to stop (SIGTERM) while its runs run, the script kills them, says so
in one line with status 130 and leaves nothing: each run holds a shared
lock until it ends, so that none is left once the lock can be had alone.

  $ printf '%s\n' '#!/bin/sh' '[ "$1" = help ] && exit 0' \
  >   'exec python3 -c "import fcntl, signal; f = open(\"held.lock\", \"a\"); fcntl.flock(f, fcntl.LOCK_SH); open(\"started.txt\", \"a\").write(\"run\\n\"); signal.pause()"' \
  >   > blocks.sh && chmod +x blocks.sh
  $ TMPDIR=$PWD/tmp python3 clone/scripts/stress-store.py ./blocks.sh > out.txt 2>&1 & stresser=$!
  $ for i in $(seq 1200); do [ -s started.txt ] && break; sleep 0.05; done; cat started.txt | head -1
  run
  $ kill -TERM $stresser; wait $stresser; echo "status $?"; cat out.txt
  status 130
  stress-store.py: stopped by SIGTERM
  $ python3 -c 'import fcntl; fcntl.flock(open("held.lock", "a"), fcntl.LOCK_EX | fcntl.LOCK_NB)' &&
  >   echo "no run left, left in TMPDIR: $(ls -A tmp | wc -l)"
  no run left, left in TMPDIR: 0
