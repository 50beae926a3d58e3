scripts/stress-store.py checks that every change said "Done." is in the
host file. A run that made too few changes to tell anything fails, and
says how many it checked; a word or a program it cannot use is refused in
one line.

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
  $ stress /bin/false
  stress-store.py: /bin/false help: status 1
  [1]
