A change whose later steps only tell the operating system of it is
reported as made, whatever those steps meet: the notice is best effort.
The write cache: the newer family reads the unit's type only to choose
the notice (a JBOD unit's disk keeps the setting, any other's drops it);
a type that cannot be read sends none. Both families' notices write the
disk's registry value, whose failure is not the change's either. On the
default host: c0 of the newer family, c2 of the older.

  $ . "$TESTDIR/audit_log.sh"
  $ export KV_EMULATED_HOST="$PWD/host.json"
  $ "$KV_CLI" show > /dev/null
  $ cp host.json default.json
  $ while read -r rule words; do
  >   jq --argjson r "$rule" '.faults = [$r]' default.json > host.json
  >   echo "[$words]"
  >   "$KV_CLI" $words quiet; echo "[status $?]"
  >   "$KV_CLI" ${words%% *} show cache
  >   jq -c '.faults[0].fired' host.json
  > done <<'ROWS'
  > {"match":{"layer":"firmware","controller":0,"opcode":"0x12","table":"0x0003","parameter":3},"action":{"code":"0x0204"},"skip":5} /c0/u0 set cache=off
  > {"match":{"layer":"os","kind":"registry"},"action":{"os_error":5},"count":"always"} /c0/u0 set cache=off
  > {"match":{"layer":"os","kind":"registry"},"action":{"os_error":5},"count":"always"} /c2/u0 set cache=off
  > ROWS
  [/c0/u0 set cache=off]
  Setting Write Cache Policy on /c0/u0 to [off] ... Done.
  
  [status 0]
  /c0/u0 Write Cache = off
  
  1
  [/c0/u0 set cache=off]
  Setting Write Cache Policy on /c0/u0 to [off] ... Done.
  
  [status 0]
  /c0/u0 Write Cache = off
  
  1
  [/c2/u0 set cache=off]
  Setting Write Cache Policy on /c2/u0 to [off] ... Done.
  
  [status 0]
  /c2/u0 Write Cache = off
  
  1
  $ kv_audit_lines
  CLI [Disable Write Cache(controller=0, unit=0): Success]
  CLI [Disable Write Cache(controller=0, unit=0): Success]
  CLI [Disable Write Cache(controller=2, unit=0): Success]

A deletion on a Windows version that needs the unit-deleted notice
(below 5.2) probes the controller after the unit is gone: a probe that
fails leaves the deletion reported as made, on both families.

  $ while read -r rule words; do
  >   jq --argjson r "$rule" '.machine.version.major = 5 | .machine.version.minor = 1 | .faults = [$r]' default.json > host.json
  >   echo "[$words]"
  >   "$KV_CLI" $words quiet; echo "[status $?]"
  >   "$KV_CLI" ${words%%/u*} show | grep -c '^u0 '
  >   jq -c '.faults[0].fired' host.json
  > done <<'ROWS'
  > {"match":{"layer":"firmware","controller":0,"opcode":0},"action":{"code":"0x0204"}} /c0/u0 del
  > {"match":{"layer":"firmware","controller":2,"kind":"prane","opcode":"0x12","table":"0x0402","parameter":9},"action":{"code":"0x0204"},"skip":1} /c2/u0 del
  > ROWS
  [/c0/u0 del]
  Deleting unit c0/u0 ...Done.
  
  
  [status 0]
  0
  1
  [/c2/u0 del]
  Deleting unit c2/u0 ...Done.
  
  
  [status 0]
  0
  1
  $ kv_audit_lines | tail -2
  CLI [Delete Unit(controller=0, unit=0, make os aware=yes): Success]
  CLI [Delete Unit(controller=2, unit=0, make os aware=yes): Success]

A new unit whose write cache was set asks afresh whether the battery
backup unit is there, only to warn of a cache left without one: a query
that fails keeps the answer known before, and the create stands as made.
Here c0's spare gives up its drive, and the query's read of the
battery's state (its sixth read of the run) fails.

  $ cp default.json host.json && "$KV_CLI" /c0/u3 del quiet > /dev/null
  $ jq '.faults = [{"match": {"layer": "firmware", "controller": 0, "opcode": "0x12", "table": 6, "parameter": 64}, "action": {"code": "0x0204"}, "skip": 5}]' host.json > f.json && mv f.json host.json
  $ "$KV_CLI" /c0 add type=single disk=11 nocache; echo "[status $?]"
  Creating new unit on controller /c0 ... Done. The new unit is /c0/u3.
  Setting AutoVerify=ON for the new unit ... Done.
  Setting default Keepwell policy to [balance] for the new unit ... Done.
  Setting default Command Queuing policy for unit /c0/u3 to [on] ... Done.
  Setting write cache = OFF for the new unit ... Done.
  
  [status 0]
  $ jq -c '.faults[0].fired' host.json
  1
  $ "$KV_CLI" /c0 show | grep '^u3 '
  u3    SINGLE    OK             -       -       -       1863.03   Ri     ON     
