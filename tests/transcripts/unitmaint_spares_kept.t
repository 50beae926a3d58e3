A rebuild or a drive removal that fails once it took a drive from its
hot spare gives the drive back as it was, on both families: the spare is
made again under its unit number (a lower free number does not take its
place), and nothing of it stays behind in the host file, neither a
description among the newer family's exported units nor a configuration
the older family's drive carries. The failure itself is reported as
before: "Failed.", the controller's message and status 1.

The rows: the older family's RAID-1 u1 (older_only.json) onto its spare
u3 on p6; the newer family's RAID-1 u1 (unitmaint/host.json) onto its
spare u3 on p7; the default host's c1 (family 6) whose u1 was deleted and
p2 made a spare, its RAID-1 u0 onto that spare; a rebuild onto two
spares, u9 and u3, where the second start fails, on the newer family
(a RAID-6 short of two members) and on the older (a RAID-10 whose two
mirrors are each short of a member): the first drive, started already,
and the second both come back as their spares; and the removal of a
spare u9's drive that the controller refuses, on both families. Each row
shows the command, its output, the units, and the spares, the exported
units and the drives that carry a configuration as the host file keeps
them.

  $ export KV_EMULATED_HOST="$PWD/host.json"
  $ edit() { jq "$1" host.json > h.json && mv h.json host.json; }
  $ older() { cp "$FIXTURES/prane/older_only.json" host.json; }
  $ newer() { cp "$FIXTURES/unitmaint/host.json" host.json; }
  $ builtin() {
  >   rm -f host.json
  >   "$KV_CLI" /c1/u1 del quiet > /dev/null
  >   "$KV_CLI" /c1 add type=spare disk=2 > /dev/null
  > }
  $ spare9() { edit ".machine.controllers[0].units += [{\"number\": 9, \"type\": \"spare\", \"members\": [$1]}]"; }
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
  >   jq -c --argjson c "$1" '.machine.controllers[$c] | {spares: [.units[] | select(.type == "spare") | [.number, .members]], exported: (.exported_units // []), carrying: [.drives[] | select(.import) | .port]}' host.json
  > }
  $ rows=(
  >   'older|"kind": "prane", "opcode": "0x17"|0x00DB|0|/c0/u1 start rebuild disk=6'
  >   'newer|"opcode": "0x17"|0x0204|0|/c0/u1 start rebuild disk=7'
  >   'builtin|"controller": 1, "opcode": 23|0x0204|0|/c1/u0 start rebuild disk=2'
  >   'newer_raid6|"opcode": "0x17"|0x0204|1|/c0/u0 start rebuild disk=4:7'
  >   'older_raid10|"kind": "prane", "opcode": "0x17"|0x00DB|1|/c0/u0 start rebuild disk=5:6'
  >   'newer_spare9|"opcode": "0x0A"|0x0204|0|/c0/p4 remove quiet'
  >   'older_spare9|"kind": "prane", "opcode": "0x0A"|0x00DB|0|/c0/p6 remove quiet'
  > )
  $ for row in "${rows[@]}"; do
  >   IFS='|' read -r setup match code skip command <<< "$row"
  >   echo "[$setup: $command]"
  >   $setup
  >   edit ".faults = [{\"match\": {\"layer\": \"firmware\", $match}, \"action\": {\"code\": \"$code\"}, \"skip\": $skip}]"
  >   "$KV_CLI" $command 2>err; echo "status $?"; cat err
  >   ctl=${command%%/[up]*}
  >   "$KV_CLI" $ctl show | sed -n '4,/^$/p' | cut -c1-30
  >   kept "${ctl#/c}"
  > done
  [older: /c0/u1 start rebuild disk=6]
  Sending rebuild start request to /c0/u1 on 1 disk(s) [6] ... Failed.
  status 1
  (0x12:0x00DB): Prane driver message not found
  
  
  u0    RAID-5    VERIFYING     
  u1    RAID-1    DEGRADED      
  u3    SPARE     OK            
  
  {"spares":[[3,[6]]],"exported":[],"carrying":[]}
  [newer: /c0/u1 start rebuild disk=7]
  Sending rebuild start request to /c0/u1 on 1 disk(s) [7] ... Failed.
  status 1
  (0x03:0x0204): Drive timeout
  
  
  u0    RAID-5    OK            
  u1    RAID-1    DEGRADED      
  u2    RAID-1    VERIFYING     
  u3    SPARE     OK            
  u4    RAID-0    INOPERABLE    
  u5    SINGLE    OK            
  
  {"spares":[[3,[7]]],"exported":[],"carrying":[]}
  [builtin: /c1/u0 start rebuild disk=2]
  Sending rebuild start request to /c1/u0 on 1 disk(s) [2] ... Failed.
  status 1
  (0x03:0x0204): Drive timeout
  
  
  u0    RAID-1    DEGRADED      
  u1    SPARE     OK            
  
  {"spares":[[1,[2]]],"exported":[],"carrying":[]}
  [newer_raid6: /c0/u0 start rebuild disk=4:7]
  Sending rebuild start request to /c0/u0 on 2 disk(s) [4, 7] ... Failed.
  status 1
  (0x03:0x0204): Drive timeout
  
  
  u0    RAID-6    DEGRADED      
  u1    RAID-1    DEGRADED      
  u2    RAID-1    VERIFYING     
  u3    SPARE     OK            
  u4    RAID-0    INOPERABLE    
  u5    SINGLE    OK            
  u9    SPARE     OK            
  
  {"spares":[[3,[7]],[9,[4]]],"exported":[],"carrying":[]}
  [older_raid10: /c0/u0 start rebuild disk=5:6]
  Sending rebuild start request to /c0/u0 on 2 disk(s) [5, 6] ... Failed.
  status 1
  (0x12:0x00DB): Prane driver message not found
  
  
  u0    RAID-10   DEGRADED      
  u3    SPARE     OK            
  u9    SPARE     OK            
  
  {"spares":[[3,[6]],[9,[5]]],"exported":[],"carrying":[]}
  [newer_spare9: /c0/p4 remove quiet]
  Removing port /c0/p4 ... Failed.
  status 1
  (0x03:0x0204): Drive timeout
  
  
  u0    RAID-5    OK            
  u1    RAID-1    DEGRADED      
  u2    RAID-1    VERIFYING     
  u3    SPARE     OK            
  u4    RAID-0    INOPERABLE    
  u5    SINGLE    OK            
  u9    SPARE     OK            
  
  {"spares":[[3,[7]],[9,[4]]],"exported":[],"carrying":[]}
  [older_spare9: /c0/p6 remove quiet]
  Removing port /c0/p6 ... Failed.
  status 1
  (0x12:0x00DB): Prane driver message not found
  
  
  u0    RAID-5    VERIFYING     
  u1    RAID-1    DEGRADED      
  u9    SPARE     OK            
  
  {"spares":[[9,[6]]],"exported":[],"carrying":[]}
