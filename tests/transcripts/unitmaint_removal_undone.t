A removal that fails after Windows let the unit's disks go. Before it
deletes, exports or splits a unit Windows knows, the library tells Windows
a removal is to come, which removes the unit's disks; when a later step
fails (or that notice itself, part way), it tells Windows the removal was
undone, which probes the controller: Windows scans the controller's bus
again and finds the disks of the unit, which is still there.

Each row: a host file, one fault rule, the command. Then its output and
status; the device removals and controller requests from the first
removal on (the step that fails, then the probe: a newer-family command
of opcode 0 or, on the older family, whose driver refuses that, the read
of the controller's serial number); whether the rule fired; and each disk
Windows has, by target (the unit's number), present or not.

  $ export KV_EMULATED_HOST="$PWD/host.json"
  $ try() {
  >   jq --argjson rule "$2" '.request_log = "requests.jsonl" | .faults = [$rule]' "$1" > host.json
  >   shift 2
  >   : > requests.jsonl
  >   "$KV_CLI" "$@" 2>&1; echo "status $?"
  >   jq -nr --slurpfile requests requests.jsonl --slurpfile host host.json '
  >     ($requests | map(select(.op == "remove" or (.op == "request" and .device == "controller")))
  >      | .[(map(.op) | index("remove")) // length:][]
  >      | if .op == "remove" then "remove \(.result)"
  >        else "\(.kind) opcode \(.opcode // "-") \(.result)" end),
  >     ($host[0] | {fired: .faults[0].fired, disks: [.machine.disks[] | [.target, .present != false]]} | tojson)'
  > }

The newer family: the unit-maintenance host (u0 a RAID-5 whose disk
carries D:, u2 a RAID-1, here with its volume E: not in use, so that
Windows lets it go), and the same with u0 in two volumes, hence two
disks.

  $ jq '.machine.volumes[1].in_use = false' "$FIXTURES/unitmaint/host.json" > newer.json
  $ jq '.machine.controllers[0].units[0].volumes = [2000000, 1000000]' newer.json > two.json

The delete (0x15) fails:

  $ try newer.json '{"match": {"layer": "firmware", "opcode": "0x15"}}' /c0/u0 del quiet
  Deleting unit c0/u0 ...Failed.
  (0x03:0x0209): Unclassified drive error
  
  
  status 1
  remove ok
  firmware opcode 21 firmware_error
  firmware opcode 0 ok
  {"fired":1,"disks":[[0,true],[1,true],[2,true],[4,true],[5,true]]}

The export of a removal (0x15 with byte 7 0x40) fails:

  $ try newer.json '{"match": {"layer": "firmware", "opcode": "0x15"}}' /c0 remove u0
  Removing /c0/u0 ... (0x03:0x0209): Unclassified drive error
  
  
  status 1
  remove ok
  firmware opcode 21 firmware_error
  firmware opcode 0 ok
  {"fired":1,"disks":[[0,true],[1,true],[2,true],[4,true],[5,true]]}

A split: the unit list read after the removal fails (the 14th read of
UnitSummaryTable parameter 3), or the split itself (the unit update 0x0F):

  $ try newer.json '{"match": {"layer": "firmware", "opcode": "0x12", "table": 3, "parameter": 3}, "skip": 13}' /c0/u2 migrate type=single
  Sending migration message to /c0/u2 ... Failed.
  (0x03:0x0209): Unclassified drive error
  
  
  status 1
  remove ok
  firmware opcode 18 firmware_error
  firmware opcode 0 ok
  {"fired":1,"disks":[[0,true],[1,true],[2,true],[4,true],[5,true]]}
  $ try newer.json '{"match": {"layer": "firmware", "opcode": "0x0F"}}' /c0/u2 migrate type=single
  Sending migration message to /c0/u2 ... Failed.
  (0x03:0x0209): Unclassified drive error
  
  
  status 1
  remove ok
  firmware opcode 18 ok
  firmware opcode 15 firmware_error
  firmware opcode 0 ok
  {"fired":1,"disks":[[0,true],[1,true],[2,true],[4,true],[5,true]]}

The notice of the removal to come fails at u0's second disk, after its
first went:

  $ try two.json '{"match": {"layer": "os", "kind": "remove"}, "skip": 1}' /c0/u0 del quiet
  Deleting unit c0/u0 ...Failed.
  (0x0B:0x0045): Failed to remove device node; Are all filesystems unmounted?
  
  
  status 1
  remove ok
  remove os_error
  firmware opcode 0 ok
  {"fired":1,"disks":[[0,true],[1,true],[2,true],[4,true],[5,true],[0,true]]}

The older family (u0 a RAID-5): its delete and its export (0x15) fail.

  $ try "$FIXTURES/prane/older_only.json" '{"match": {"layer": "firmware", "opcode": "0x15"}}' /c0/u0 del quiet
  Deleting unit c0/u0 ...Failed.
  (0x12:0x00C7): Prane driver message not found
  
  
  status 1
  remove ok
  prane opcode 21 firmware_error
  unclaimed opcode - os_error
  prane opcode 18 ok
  {"fired":1,"disks":[[0,true],[1,true]]}
  $ try "$FIXTURES/prane/older_only.json" '{"match": {"layer": "firmware", "opcode": "0x15"}}' /c0 remove u0
  Removing /c0/u0 ... (0x12:0x00C7): Prane driver message not found
  
  
  status 1
  remove ok
  prane opcode 21 firmware_error
  unclaimed opcode - os_error
  prane opcode 18 ok
  {"fired":1,"disks":[[0,true],[1,true]]}

Without a failure (a rule that meets no request here) the disk goes with
its unit: the older family's delete that succeeds probes the controller
too (it tells Windows of every deletion), and the deleted unit's disk is
not found again.

  $ try "$FIXTURES/prane/older_only.json" '{"match": {"layer": "firmware", "opcode": "0x07"}}' /c0/u0 del quiet
  Deleting unit c0/u0 ...Done.
  
  
  status 0
  remove ok
  prane opcode 21 ok
  unclaimed opcode - os_error
  prane opcode 18 ok
  {"fired":null,"disks":[[0,false],[1,true]]}
