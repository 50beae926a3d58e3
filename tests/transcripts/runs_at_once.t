Runs at once on one emulated host: every change lands, and the audit log
and the request log keep every line whole, none lost or overwritten.

  $ . "$TESTDIR/audit_log.sh"
  $ export KV_EMULATED_HOST="$PWD/host.json"
  $ "$KV_CLI" help > /dev/null
  $ sed -i 's/^  "format": 1,$/  "format": 1,\n  "request_log": "requests.jsonl",/' host.json

Six runs of 50 flushes each, all at once: 300 audit lines, each whole, and
six times the request lines one such run writes, each a whole record. (A
run that appended by seeking to the end and then writing could land on
the line another run had just written there.)

  $ requestKinds() { jq -R -r 'try (fromjson | .op) catch "broken"' requests.jsonl | sort | uniq -c; }
  $ for i in $(seq 50); do echo "/c0/u0 flush"; done > flushes.txt
  $ "$KV_CLI" -f flushes.txt > /dev/null && requestKinds | awk '{ print 6 * $1, $2 }' > six-runs.txt
  $ rm requests.jsonl ProgramData/Orvo/kv_mgmt.log
  $ for run in 1 2 3 4 5 6; do
  >   timeout 1500 "$KV_CLI" -f flushes.txt > out$run.txt 2>&1 &
  > done; wait
  $ cat out*.txt | grep -v '^//vm>' | sort | uniq -c
      300 
      300 Flushing write-cache on unit /c0/u0 ...Done.
  $ kv_audit_lines | sort | uniq -c
      300 CLI [Flush Write Cache(controller=0, unit=0): Success]
  $ requestKinds | awk '{ print $1, $2 }' | cmp - six-runs.txt && echo "every request line"
  every request line

Two command files that change /c0 at once, 60 changes each: all 120 land
and each run ends well. A run's unlocked read of the host file (to see
whether the other changed it) must not make the other's replacement of
the file fail.

  $ for i in $(seq 60); do echo "/c0/u0 set name=first$i"; done > first.txt
  $ for i in $(seq 60); do echo "/c0/u1 set name=second$i"; done > second.txt
  $ rm ProgramData/Orvo/kv_mgmt.log
  $ timeout 1500 "$KV_CLI" -f first.txt > first.out 2>&1 & first=$!
  $ timeout 1500 "$KV_CLI" -f second.txt > second.out 2>&1; echo "second: status $?"
  second: status 0
  $ wait $first; echo "first: status $?"
  first: status 0
  $ cat first.out second.out | grep -v '^//vm>' | sed 's/[0-9]*] /N] /' | sort | uniq -c
      120 
       60 Naming unit /c0/u0 to [firstN] ... Done.
       60 Naming unit /c0/u1 to [secondN] ... Done.
  $ kv_audit_lines | grep -c "Name"
  120
  $ "$KV_CLI" /c0/u0 show name; "$KV_CLI" /c0/u1 show name
  /c0/u0 name = first60 * (re)
  
  /c0/u1 name = second60 * (re)
  

A field the emulator writes back as it answers (a counter that a request
raises: CONTRIBUTING.md, "A new host-file field") keeps every raise when
runs change the host file at once. The pattern, on a fixture of free
drives of its own (the default host has none): pairs of runs at once,
each creating units whose last request (a read of the new unit's
parameter 13) raises the counter, here the "fired" of a driver rule with
a "code" alone, which fires and changes nothing else. Every unit lands
and the count holds: a raise that was not reported as a change, or not
made under the lock, loses counts here. A counter whose raises depend on
how the runs interleave has no fixed figure: a second rule counts every
other parameter read, and a run reads more or fewer as it meets the
other's units. Its figure is the number of requests that raise it in the
request log, of both runs. A new field's case takes this form with its
own field and no rule (while a rule may fire, every request runs under
the lock, whatever requestMayChange says).

  $ jq '.request_log = "free-requests.jsonl" | .faults = [
  >   {"match": {"layer": "driver", "kind": "firmware", "opcode": "0x12", "parameter": 13},
  >    "action": {"code": 1}, "count": "always"},
  >   {"match": {"layer": "driver", "kind": "firmware", "opcode": "0x12"},
  >    "action": {"code": 1}, "count": "always"}]' "$FIXTURES/hosts/free_drives.json" > free.json
  $ creations() { for d in "$@"; do echo "/c0 add type=single disk=$d"; done; }
  $ creations 0 1 2 3 > 1a.txt; creations 4 5 6 7 > 1b.txt; creations 8 9 10 11 > 2a.txt; creations 12 13 14 15 > 2b.txt
  $ export KV_EMULATED_HOST="$PWD/free.json" KV_CLI_LOG=off
  $ for pair in 1 2; do
  >   timeout 1500 "$KV_CLI" -f ${pair}a.txt > ${pair}a.out 2>&1 & first=$!
  >   timeout 1500 "$KV_CLI" -f ${pair}b.txt > ${pair}b.out 2>&1; second=$?
  >   wait $first; echo "pair $pair: status $? and $second"
  > done
  pair 1: status 0 and 0
  pair 2: status 0 and 0
  $ cat [12][ab].out | grep -c '^Creating new unit on controller /c0 \.\.\. Done\.'
  16
  $ jq -c '[.faults[0].fired, (.machine.controllers[0].units | length)]' free.json
  [16,16]
  $ reads=$(jq -s '[.[] | select(.kind == "firmware" and .opcode == 18 and .parameter != 13)] | length' free-requests.jsonl)
  $ jq --argjson reads "$reads" -c '[.faults[1].fired > 0, .faults[1].fired == $reads]' free.json
  [true,true]
