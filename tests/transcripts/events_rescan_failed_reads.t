A rescan whose request fails once it sent an import scan: each request
from the first import scan on fails in turn, and the audit log names
every unit the host file shows imported, after a failed rescan as after
a successful one (fault_sweep.sh says what each line shows). The last
reads of each sweep are the audit log's own type reads: a unit whose
type cannot be read is named all the same.

  $ . "$TESTDIR/fault_sweep.sh"
  $ export KV_CLI_LOG=on
  $ log=ProgramData/Orvo/kv_mgmt.log

A family-8 controller whose two drives attached since carry a RAID-1 of
another controller: the rescan imports it as u1. Its unit list read
right after the import scan is the eighth.

  $ drive() { echo "{\"port\": $1, \"capacity\": 1953525168, \"model\": \"Torvex TX1000-S7\", \"serial\": \"NEW$1\", \"unit_flags\": 1}"; }
  $ jq --argjson a "$(drive 2)" --argjson b "$(drive 3)" '
  >   .machine.controllers[0].new_drives = [$a, $b]
  > | .machine.controllers[0].foreign_units = [{"number": 0, "type": "raid1", "members": [2, 3]}]' "$FIXTURES/events/host.json" > foreign.json
  $ rescan_sweep foreign.json 0
  0x07 #1: Failed, named [], imported []
  0x12 0x0003 3 #8: Failed, named [u1], imported [u1]
  0x12 0x0003 3 #9: Failed, named [u1], imported [u1]
  0x12 0x0301 9 #1: Failed, named [u1], imported [u1]
  0x12 0x0301 10 #1: Failed, named [u1], imported [u1]
  0x12 0x0301 11 #1: Failed, named [u1], imported [u1]
  0x00 #1: Success, named [u1], imported [u1]
  0x12 0x0003 3 #10: Failed, named [u1], imported [u1]
  0x12 0x0301 9 #2: Failed, named [u1], imported [u1]
  0x12 0x0301 10 #2: Failed, named [u1], imported [u1]
  0x12 0x0301 11 #2: Failed, named [u1], imported [u1]
  0x12 0x0003 3 #11: Success, named [u1], imported [u1]
  0x12 0x0301 9 #3: Success, named [u1], imported [u1]
  0x12 0x0301 10 #3: Success, named [u1], imported [u1]
  0x12 0x0301 11 #3: Success, named [u1], imported [u1]

