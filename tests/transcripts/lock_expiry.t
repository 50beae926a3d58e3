The controller management lock runs out: a change that takes it for its
lock time (5000 ms for a cache change or a SAF-TE enclosure write, 1000
ms per whole KiB of a firmware image) and never releases it (its run
killed, or here its unlock failing) leaves the controller locked until
that time has passed on the machine's clock, and no longer. The machine's
clock stands still at the host file's "time_ms", which each step sets;
the host file records when the lock runs out ("management_lock_expires").

The default host's c0 (family 8) takes the cache change, the firmware
host's c0 the download of an image of 20000 bytes (19 whole KiB: 19000
ms). (The SAF-TE enclosure writes take the lock as the cache change does:
lock_release.t.)

  $ export KV_EMULATED_HOST="$PWD/host.json"
  $ "$KV_CLI" help > /dev/null && cp host.json default.json
  $ cp "$FIXTURES/firmware/host.json" firmware.json
  $ perl "$FIXTURES/firmware/mkimage.pl" good.img size=20000 srl=30 lowest=25 version="KF62 7.35.00.003"
  $ t0=1796904000000
  $ edit() { jq "$@" host.json > f.json && mv f.json host.json; }
  $ at() {
  >   edit --argjson t $((t0 + $1)) --argjson f "$2" '.machine.time_ms = $t
  >     | .faults = (if $f then [{"match": {"layer": "driver", "kind": "unlock"}, "action": {"os_error": 31}}] else [] end)'
  > }
  $ lock() {
  >   jq -c --argjson c "$1" --argjson t $t0 '.machine.controllers[$c]
  >     | [.management_lock // false, if .management_lock_expires then .management_lock_expires - $t else null end]' host.json
  > }

Each change in five steps: at 0 ms with its unlock failing (the change
stands, the release's error follows, the lock stays); a moment before its
time runs out ("Already locked", the lock and its expiry as they were);
when it has run out, its unlock failing again (the lock is taken afresh,
for the lock time from then); when that has run out, with the unlock
working (the lock is released); and at once after (an unlock releases the
lock at once, not when its time runs out). Each step shows its exit
status, what it printed and the lock afterwards: taken, and when it runs
out in milliseconds after 0.

  $ steps() {
  >   local host=$1 c=$2 time=$3 step clock fails; shift 3
  >   cp $host.json host.json
  >   for step in "0 true" "$((time - 1)) false" "$time true" "$((2 * time)) false" "$((2 * time)) false"; do
  >     set -- $step "$@"; clock=$1 fails=$2; shift 2
  >     at $clock $fails
  >     "$KV_CLI" "$@" > out.txt 2>&1; echo "at $clock: status $?, lock $(lock $c)"
  >     grep -E 'Done|Failed|locked|\(0x' out.txt | sed 's/^/  /'
  >   done
  > }
  $ steps default 0 5000 /c0/u0 set cache=off quiet
  at 0: status 1, lock [true,5000]
    Setting Write Cache Policy on /c0/u0 to [off] ... Done.
    (0x0A:0x001F): A device attached to the system is not functioning.\r (esc)
  at 4999: status 1, lock [true,5000]
    Setting Write Cache Policy on /c0/u0 to [off] ... Failed.
    (0x07:0x1002): Already locked
  at 5000: status 1, lock [true,10000]
    Setting Write Cache Policy on /c0/u0 to [off] ... Done.
    (0x0A:0x001F): A device attached to the system is not functioning.\r (esc)
  at 10000: status 0, lock [false,null]
    Setting Write Cache Policy on /c0/u0 to [off] ... Done.
  at 10000: status 0, lock [false,null]
    Setting Write Cache Policy on /c0/u0 to [off] ... Done.
  $ steps firmware 0 19000 /c0 update fw=good.img force
  at 0: status 1, lock [true,19000]
    Examining compatibility data from firmware image and /c0 ... Done.
    Downloading the firmware from file good.img ... Done. 
    (0x0A:0x001F): A device attached to the system is not functioning.\r (esc)
  at 18999: status 1, lock [true,19000]
    Examining compatibility data from firmware image and /c0 ... Done.
    Downloading the firmware from file good.img ... Failed.
    (0x07:0x1002): Already locked
  at 19000: status 1, lock [true,38000]
    Examining compatibility data from firmware image and /c0 ... Done.
    Downloading the firmware from file good.img ... Done. 
    (0x0A:0x001F): A device attached to the system is not functioning.\r (esc)
  at 38000: status 0, lock [false,null]
    Examining compatibility data from firmware image and /c0 ... Done.
    Downloading the firmware from file good.img ... Done. 
  at 38000: status 0, lock [false,null]
    Examining compatibility data from firmware image and /c0 ... Done.
    Downloading the firmware from file good.img ... Done. 

A host file of an older version records a lock without when it runs out:
such a lock is not held, and the next change takes the lock at once.

  $ cp default.json host.json && at 0 false && edit '.machine.controllers[0].management_lock = true'
  $ "$KV_CLI" /c0/u0 set cache=off quiet; echo "status $?, lock $(lock 0)"
  Setting Write Cache Policy on /c0/u0 to [off] ... Done.
  
  status 0, lock [false,null]
