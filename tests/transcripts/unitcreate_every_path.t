Every way the tool makes a unit sends the create command with packet byte
3 at 0, on both families (the newer family's 74 03 00 00 ..., the older
family's 54 02 00 00 ...): the controller answers the new unit's number
there, and the emulated controllers give the lowest free one. That holds
for a unit a failed command makes again to give a drive back, too: a unit
made again is a new unit, and it may come back under another number than
it had.

The rows, each from a fresh host with the request log's bytes on: the
newer family's create host (unitcreate/host.json: u0 a RAID-5 on 0-2, u1
a single disk on 14, drives 3-13 free) and unit-maintenance host
(unitmaint/host.json: u1 a degraded RAID-1, u3 a spare on 7, drive 4
free), and the older family's host (prane/older_only.json: u1 a degraded
RAID-1, u3 a spare on 6, drive 5 free), with these changes: "cbods" adds
CBOD units u5 on 3 and u7 on 4, "singles" single-drive units u5 on 5 and
u7 on 6 (the spare gone), "free" takes the spare away, "raid6" and
"raid10" make u0 a unit short of two members with spares u9 on 4 (5) and
u3 on 7 (6), and "spare9" renumbers a spare u9. The paths: a unit's
create and a spare's; a create over CBOD units, and one the controller
refuses, which makes them again; a migration over a CBOD unit that the
controller refuses, and a single disk turned into a mirror (a CBOD unit
made for the second drive), refused too; a rebuild onto a free drive (a
CBOD or single-drive unit made for it); a rebuild whose start fails,
which makes the spare again, on one drive and on two, where the first
drive's start went through; and a drive removal that fails after its
spare was released. Each row shows the command's status, the first 8
bytes of every create packet sent with its result, and the units after.

  $ . "$TESTDIR/fault_sweep.sh"
  $ setups='
  >   def units($u): .machine.controllers[0].units += $u;
  >   def older: $older[0];
  >   def maint: $maint[0];
  >   def create: $create[0];
  >   def create_cbods: create | units([{"number": 5, "type": "cbod", "members": [3]}, {"number": 7, "type": "cbod", "members": [4]}]);
  >   def older_free: older | del(.machine.controllers[0].units[] | select(.type == "spare"));
  >   def older_singles: older_free | units([{"number": 5, "type": "single", "members": [5]}, {"number": 7, "type": "single", "members": [6]}]);
  >   def maint_raid6:
  >     maint | units([{"number": 9, "type": "spare", "members": [4]}])
  >     | .machine.controllers[0].units[0] = {"number": 0, "type": "raid6", "members": [0, 1, 2, null, null], "state": "degraded", "member": 3, "extension": {"state": "degraded", "member": 4}};
  >   def older_raid10:
  >     older
  >     | .machine.controllers[0].units = [{"number": 0, "type": "raid10", "members": [0, 3, 1, 7]}, {"number": 9, "type": "spare", "members": [5]}, {"number": 3, "type": "spare", "members": [6]}];
  >   def maint_spare9: maint | units([{"number": 9, "type": "spare", "members": [4]}]);
  >   def older_spare9: older | (.machine.controllers[0].units[] | select(.number == 3) | .number) = 9;
  >   def setup($name): {older: older, maint: maint, create: create, create_cbods: create_cbods, older_free: older_free,
  >     older_singles: older_singles, maint_raid6: maint_raid6, older_raid10: older_raid10, maint_spare9: maint_spare9,
  >     older_spare9: older_spare9}[$name];
  >   def fails($kind; $opcode; $code; $skip): {match: {layer: "firmware", kind: $kind, opcode: $opcode}, action: {code: $code}, skip: ($skip // "0" | tonumber)};'
  $ rows=(
  >   'create||/c0 add type=raid1 disk=3:4'
  >   'create||/c0 add type=spare disk=5'
  >   'create_cbods||/c0 add type=raid1 disk=3:4'
  >   'create_cbods|firmware 0x14 0x0204|/c0 add type=raid1 disk=3:4'
  >   'create_cbods|firmware 0x0F 0x0204|/c0/u0 migrate type=raid5 disk=3:4'
  >   'create||/c0/u1 migrate type=raid1 disk=5'
  >   'create_cbods|firmware 0x0F 0x0204|/c0/u1 migrate type=raid1 disk=3'
  >   'maint||/c0/u1 start rebuild disk=4'
  >   'maint|firmware 0x17 0x0204|/c0/u1 start rebuild disk=7'
  >   'maint_raid6|firmware 0x17 0x0204 1|/c0/u0 start rebuild disk=4:7'
  >   'maint_spare9|firmware 0x0A 0x0204|/c0/p4 remove quiet'
  >   'older_free||/c0 add type=raid1 disk=5:6'
  >   'older||/c0 add type=spare disk=5'
  >   'older_singles|prane 0x14 0x00DB|/c0 add type=raid1 disk=5:6'
  >   'older||/c0/u1 start rebuild disk=5'
  >   'older|prane 0x17 0x00DB|/c0/u1 start rebuild disk=6'
  >   'older_raid10|prane 0x17 0x00DB 1|/c0/u0 start rebuild disk=5:6'
  >   'older_spare9|prane 0x0A 0x00DB|/c0/p6 remove quiet'
  > )
  $ jq -nc --slurpfile older "$FIXTURES/prane/older_only.json" --slurpfile maint "$FIXTURES/unitmaint/host.json" \
  >   --slurpfile create "$FIXTURES/unitcreate/host.json" "$setups"'
  >   $ARGS.positional[] | split("|") as [$setup, $fault]
  >   | setup($setup) | .request_log = "requests.jsonl" | .request_log_data = 8
  >   | .faults = [$fault | select(. != "") | split(" ") as [$kind, $opcode, $code, $skip] | fails($kind; $opcode; $code; $skip)]' \
  >   --args "${rows[@]}" > hosts.jsonl
  $ write_runs hosts.jsonl
  $ statuses=()
  $ for i in "${!rows[@]}"; do
  >   IFS='|' read -r setup fault command <<< "${rows[i]}"
  >   KV_EMULATED_HOST=$PWD/${runs[i]}/host.json "$KV_CLI" $command > /dev/null 2>&1
  >   statuses+=($?)
  > done
  $ run_files requests.jsonl host.json
  $ jq -nr "${files[@]}" --arg statuses "${statuses[*]}" '
  >   range($ARGS.positional | length) as $i | "sweep/\($i + 1)" as $run | ($ARGS.positional[$i] | split("|")) as [$setup, $fault, $command]
  >   | "[\($setup): \($command)]", "status \($statuses | split(" ")[$i])",
  >     (($ARGS.named["\($run)/requests.jsonl"] // [])[] | select(.op == "request" and .opcode == 20)
  >      | "create \(.packet | [scan("..")] | join(" ")) \(.result)"),
  >     ($ARGS.named["\($run)/host.json"][0].machine.controllers[0].units
  >      | map("u\(.number) \(.type)\(.members // [] | map("/\(.)") | join(""))") | join(", "))' --args "${rows[@]}"
  [create: /c0 add type=raid1 disk=3:4]
  status 0
  create 74 03 00 00 00 00 3c 00 ok
  u0 raid5/0/1/2, u1 single/14, u2 raid1/3/4
  [create: /c0 add type=spare disk=5]
  status 0
  create 74 03 00 00 00 00 14 00 ok
  u0 raid5/0/1/2, u1 single/14, u2 spare/5
  [create_cbods: /c0 add type=raid1 disk=3:4]
  status 0
  create 74 03 00 00 00 00 3c 00 ok
  u0 raid5/0/1/2, u1 single/14, u2 raid1/3/4
  [create_cbods: /c0 add type=raid1 disk=3:4]
  status 1
  create 74 03 00 00 00 00 3c 00 firmware_error
  create 74 03 00 00 00 00 14 00 ok
  create 74 03 00 00 00 00 14 00 ok
  u0 raid5/0/1/2, u1 single/14, u2 cbod/3, u3 cbod/4
  [create_cbods: /c0/u0 migrate type=raid5 disk=3:4]
  status 1
  create 74 03 00 00 00 00 14 00 ok
  create 74 03 00 00 00 00 14 00 ok
  u0 raid5/0/1/2, u1 single/14, u2 cbod/3, u3 cbod/4
  [create: /c0/u1 migrate type=raid1 disk=5]
  status 0
  create 74 03 00 00 00 00 14 00 ok
  u0 raid5/0/1/2, u1 migrating
  [create_cbods: /c0/u1 migrate type=raid1 disk=3]
  status 1
  create 74 03 00 00 00 00 14 00 ok
  create 74 03 00 00 00 00 14 00 ok
  u0 raid5/0/1/2, u1 single/14, u7 cbod/4, u2 cbod/3
  [maint: /c0/u1 start rebuild disk=4]
  status 0
  create 74 03 00 00 00 00 14 00 ok
  u0 raid5/0/1/2, u1 raid1/3/4, u2 raid1/5/6, u3 spare/7, u4 raid0/10/null, u5 single/8
  [maint: /c0/u1 start rebuild disk=7]
  status 1
  create 74 03 00 00 00 00 14 00 ok
  u0 raid5/0/1/2, u1 raid1/3/null, u2 raid1/5/6, u4 raid0/10/null, u5 single/8, u3 spare/7
  [maint_raid6: /c0/u0 start rebuild disk=4:7]
  status 1
  create 74 03 00 00 00 00 14 00 ok
  create 74 03 00 00 00 00 14 00 ok
  u0 raid6/0/1/2/null/null, u1 raid1/3/null, u2 raid1/5/6, u4 raid0/10/null, u5 single/8, u3 spare/7, u6 spare/4
  [maint_spare9: /c0/p4 remove quiet]
  status 1
  create 74 03 00 00 00 00 14 00 ok
  u0 raid5/0/1/2, u1 raid1/3/null, u2 raid1/5/6, u3 spare/7, u4 raid0/10/null, u5 single/8, u6 spare/4
  [older_free: /c0 add type=raid1 disk=5:6]
  status 0
  create 54 02 00 00 00 00 24 00 ok
  u0 raid5/0/1/2, u1 raid1/4/null, u2 raid1/5/6
  [older: /c0 add type=spare disk=5]
  status 0
  create 54 02 00 00 00 00 0c 00 ok
  u0 raid5/0/1/2, u1 raid1/4/null, u3 spare/6, u2 spare/5
  [older_singles: /c0 add type=raid1 disk=5:6]
  status 1
  create 54 02 00 00 00 00 24 00 firmware_error
  create 54 02 00 00 00 00 0c 00 ok
  create 54 02 00 00 00 00 0c 00 ok
  u0 raid5/0/1/2, u1 raid1/4/null, u2 single/5, u3 single/6
  [older: /c0/u1 start rebuild disk=5]
  status 0
  create 54 02 00 00 00 00 0c 00 ok
  u0 raid5/0/1/2, u1 raid1/4/5, u3 spare/6
  [older: /c0/u1 start rebuild disk=6]
  status 1
  create 54 02 00 00 00 00 0c 00 ok
  u0 raid5/0/1/2, u1 raid1/4/null, u2 spare/6
  [older_raid10: /c0/u0 start rebuild disk=5:6]
  status 1
  create 54 02 00 00 00 00 0c 00 ok
  create 54 02 00 00 00 00 0c 00 ok
  u0 raid10/0/null/1/null, u1 spare/6, u2 spare/5
  [older_spare9: /c0/p6 remove quiet]
  status 1
  create 54 02 00 00 00 00 0c 00 ok
  u0 raid5/0/1/2, u1 raid1/4/null, u2 spare/6
