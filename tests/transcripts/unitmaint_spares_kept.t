A rebuild or a drive removal that fails once it took a drive from its
hot spare gives the drive back as a spare, on both families, and nothing
of the spare it was stays behind in the host file, neither a description
among the newer family's exported units nor a configuration the older
family's drive carries. The spare given back is a new unit: the
controller gives it its number (the lowest free one on the emulated
controllers, so a spare u9 comes back under a lower number), and a newer
family's spare comes back with a new unit's settings (a spare named hot1
with auto-verify on comes back unnamed with auto-verify off). The failure
itself is reported as before: "Failed.", the controller's message and
status 1.

The rows: the older family's RAID-1 u1 (older_only.json) onto its spare
u3 on p6; the newer family's RAID-1 u1 (unitmaint/host.json) onto its
spare u3 on p7; the default host's c1 (family 6) whose u1 was deleted and
p2 made a spare, its RAID-1 u0 onto that spare; a rebuild onto two
spares, u9 and u3, where the second start fails, on the newer family
(a RAID-6 short of two members) and on the older (a RAID-10 whose two
mirrors are each short of a member): the first drive, started already,
and the second both come back as spares; and the removal of a spare's
drive that the controller refuses: u9 on both families, and the default
host's u3 on p11. Each newer-family spare is named hot1 with auto-verify
on before the command. Each row shows the command, its output, the
units with their auto-verify column (a dash on the older family), and the
spares (number, drives, name and auto-verify; null where the host file
holds none: no name, auto-verify off), the exported units and the drives
that carry a configuration as the host file keeps them.

  $ export KV_EMULATED_HOST="$PWD/host.json"
  $ edit() { jq "$1" host.json > h.json && mv h.json host.json; }
  $ older() { cp "$FIXTURES/prane/older_only.json" host.json; }
  $ hot1() { edit "(.machine.controllers[$1].units[] | select(.type == \"spare\")) += {\"name\": \"hot1\", \"auto_verify\": 1}"; }
  $ newer() { cp "$FIXTURES/unitmaint/host.json" host.json; hot1 0; }
  $ builtin() {
  >   rm -f host.json
  >   "$KV_CLI" /c1/u1 del quiet > /dev/null
  >   "$KV_CLI" /c1 add type=spare disk=2 > /dev/null
  >   hot1 1
  > }
  $ default() { rm -f host.json; "$KV_CLI" /c0 show > /dev/null; hot1 0; }
  $ spare9() { edit ".machine.controllers[0].units += [{\"number\": 9, \"type\": \"spare\", \"members\": [$1], \"name\": \"hot1\", \"auto_verify\": 1}]"; }
  $ newer_raid6() {
  >   newer; spare9 4
  >   edit '.machine.controllers[0].units[0] = {"number": 0, "type": "raid6", "members": [0, 1, 2, null, null], "state": "degraded", "member": 3, "extension": {"state": "degraded", "member": 4}}'
  > }
  $ older_raid10() {
  >   older
  >   edit '.machine.controllers[0].units = [{"number": 0, "type": "raid10", "members": [0, 3, 1, 7]}, {"number": 9, "type": "spare", "members": [5]}, {"number": 3, "type": "spare", "members": [6]}]'
  > }
  $ newer_spare9() { newer; spare9 4; }
  $ older_spare9() { older; edit '(.machine.controllers[0].units[] | select(.number == 3) | .number) = 9'; }
  $ kept() {
  >   jq -c --argjson c "$1" '.machine.controllers[$c] | {spares: [.units[] | select(.type == "spare") | [.number, .members, .name, .auto_verify]], exported: (.exported_units // []), carrying: [.drives[] | select(.import) | .port]}' host.json
  > }
  $ rows=(
  >   'older|"kind": "prane", "opcode": "0x17"|0x00DB|0|/c0/u1 start rebuild disk=6'
  >   'newer|"opcode": "0x17"|0x0204|0|/c0/u1 start rebuild disk=7'
  >   'builtin|"controller": 1, "opcode": 23|0x0204|0|/c1/u0 start rebuild disk=2'
  >   'newer_raid6|"opcode": "0x17"|0x0204|1|/c0/u0 start rebuild disk=4:7'
  >   'older_raid10|"kind": "prane", "opcode": "0x17"|0x00DB|1|/c0/u0 start rebuild disk=5:6'
  >   'newer_spare9|"opcode": "0x0A"|0x0204|0|/c0/p4 remove quiet'
  >   'older_spare9|"kind": "prane", "opcode": "0x0A"|0x00DB|0|/c0/p6 remove quiet'
  >   'default|"controller": 0, "opcode": "0x0A"|0x0204|0|/c0/p11 remove quiet'
  > )
  $ for row in "${rows[@]}"; do
  >   IFS='|' read -r setup match code skip command <<< "$row"
  >   echo "[$setup: $command]"
  >   $setup
  >   edit ".faults = [{\"match\": {\"layer\": \"firmware\", $match}, \"action\": {\"code\": \"$code\"}, \"skip\": $skip}]"
  >   "$KV_CLI" $command 2>err; echo "status $?"; cat err
  >   ctl=${command%%/[up]*}
  >   "$KV_CLI" $ctl show | sed -n '4,/^$/p' | cut -c1-30,73-78
  >   kept "${ctl#/c}"
  > done
  [older: /c0/u1 start rebuild disk=6]
  Sending rebuild start request to /c0/u1 on 1 disk(s) [6] ... Failed.
  status 1
  (0x12:0x00DB): Prane driver message not found
  
  
  u0    RAID-5    VERIFYING     -     
  u1    RAID-1    DEGRADED      -     
  u2    SPARE     OK            -     
  
  {"spares":[[2,[6],null,null]],"exported":[],"carrying":[]}
  [newer: /c0/u1 start rebuild disk=7]
  Sending rebuild start request to /c0/u1 on 1 disk(s) [7] ... Failed.
  status 1
  (0x03:0x0204): Drive timeout
  
  
  u0    RAID-5    OK            OFF   
  u1    RAID-1    DEGRADED      OFF   
  u2    RAID-1    VERIFYING     OFF   
  u3    SPARE     OK            OFF   
  u4    RAID-0    INOPERABLE    OFF   
  u5    SINGLE    OK            OFF   
  
  {"spares":[[3,[7],null,null]],"exported":[],"carrying":[]}
  [builtin: /c1/u0 start rebuild disk=2]
  Sending rebuild start request to /c1/u0 on 1 disk(s) [2] ... Failed.
  status 1
  (0x03:0x0204): Drive timeout
  
  
  u0    RAID-1    DEGRADED      OFF   
  u1    SPARE     OK            OFF   
  
  {"spares":[[1,[2],null,null]],"exported":[],"carrying":[]}
  [newer_raid6: /c0/u0 start rebuild disk=4:7]
  Sending rebuild start request to /c0/u0 on 2 disk(s) [4, 7] ... Failed.
  status 1
  (0x03:0x0204): Drive timeout
  
  
  u0    RAID-6    DEGRADED      OFF   
  u1    RAID-1    DEGRADED      OFF   
  u2    RAID-1    VERIFYING     OFF   
  u3    SPARE     OK            OFF   
  u4    RAID-0    INOPERABLE    OFF   
  u5    SINGLE    OK            OFF   
  u6    SPARE     OK            OFF   
  
  {"spares":[[3,[7],null,null],[6,[4],null,null]],"exported":[],"carrying":[]}
  [older_raid10: /c0/u0 start rebuild disk=5:6]
  Sending rebuild start request to /c0/u0 on 2 disk(s) [5, 6] ... Failed.
  status 1
  (0x12:0x00DB): Prane driver message not found
  
  
  u0    RAID-10   DEGRADED      -     
  u1    SPARE     OK            -     
  u2    SPARE     OK            -     
  
  {"spares":[[1,[6],null,null],[2,[5],null,null]],"exported":[],"carrying":[]}
  [newer_spare9: /c0/p4 remove quiet]
  Removing port /c0/p4 ... Failed.
  status 1
  (0x03:0x0204): Drive timeout
  
  
  u0    RAID-5    OK            OFF   
  u1    RAID-1    DEGRADED      OFF   
  u2    RAID-1    VERIFYING     OFF   
  u3    SPARE     OK            ON    
  u4    RAID-0    INOPERABLE    OFF   
  u5    SINGLE    OK            OFF   
  u6    SPARE     OK            OFF   
  
  {"spares":[[3,[7],"hot1",1],[6,[4],null,null]],"exported":[],"carrying":[]}
  [older_spare9: /c0/p6 remove quiet]
  Removing port /c0/p6 ... Failed.
  status 1
  (0x12:0x00DB): Prane driver message not found
  
  
  u0    RAID-5    VERIFYING     -     
  u1    RAID-1    DEGRADED      -     
  u2    SPARE     OK            -     
  
  {"spares":[[2,[6],null,null]],"exported":[],"carrying":[]}
  [default: /c0/p11 remove quiet]
  Removing port /c0/p11 ... Failed.
  status 1
  (0x03:0x0204): Drive timeout
  
  
  u0    RAID-10   OK            OFF   
  u1    RAID-5    REBUILDING    OFF   
  u2    RAID-6    INITIALIZING  OFF   
  u3    SPARE     OK            OFF   
  
  {"spares":[[3,[11],null,null]],"exported":[],"carrying":[]}
