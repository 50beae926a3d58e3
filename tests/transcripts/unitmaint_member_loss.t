A unit that loses a member drive while a verify or an initialisation
runs, on the default host: the task ends and the unit runs degraded, on
both families, and a rebuild onto the drive is taken once it is back.
c0 (family 8) holds the RAID-10 u0 on p0-p3 and the RAID-6 u2 on p7-p10,
initialising; c1 (family 6) the RAID-1 u1 on p2 and p3, verifying; c2
(the older family) the RAID-1 u0 on p0 and p1.

  $ export KV_EMULATED_HOST="$PWD/host.json"
  $ . "$TESTDIR/batch.sh"
  $ unit_table() { sed -n '/^Unit/,/^$/p' | sed -n '3,/^$/p' | cut -c1-46; }
  $ units() {  # the unit tables of the controllers named, shown at one prompt
  >   local c lines=()
  >   for c; do lines+=("/$c show"); done
  >   kv_apart kv_each unit_table "${lines[@]}"
  > }
  $ "$KV_CLI" /c0/u0 start verify
  Sending start verify message to /c0/u0 ... Done.
  
  $ "$KV_CLI" /c2/u0 start verify
  Sending start verify message to /c2/u0 ... Done.
  
  $ units c0 c1 c2
  u0    RAID-10   VERIFYING      -       0%     
  u1    RAID-5    REBUILDING     40%     -      
  u2    RAID-6    INITIALIZING   -       25%(A) 
  u3    SPARE     OK             -       -      
  
  u0    RAID-1    DEGRADED       -       -      
  u1    RAID-1    VERIFYING      -       60%    
  
  u0    RAID-1    VERIFYING      -       0%     
  

Each unit loses a member: the verify or the initialisation ends, and the
unit is short of that drive.

  $ kv_outputs "/c0/p0 remove quiet" "/c0/p8 remove quiet" "/c1/p3 remove quiet" "/c2/p1 remove quiet"
  Removing port /c0/p0 ... Done.
  
  
  Removing port /c0/p8 ... Done.
  
  
  Removing port /c1/p3 ... Done.
  
  
  Removing port /c2/p1 ... Done.
  
  
  $ units c0 c1 c2
  u0    RAID-10   DEGRADED       -       -      
  u1    RAID-5    REBUILDING     40%     -      
  u2    RAID-6    DEGRADED       -       -      
  u3    SPARE     OK             -       -      
  
  u0    RAID-1    DEGRADED       -       -      
  u1    RAID-1    DEGRADED       -       -      
  
  u0    RAID-1    DEGRADED       -       -      
  

The drives come back as free drives, and each unit rebuilds onto its own.

  $ kv_outputs "/c0 rescan" "/c1 rescan" "/c2 rescan" \
  >   "maint rebuild c0 u0 p0" "maint rebuild c0 u2 p8" "maint rebuild c1 u1 p3" "maint rebuild c2 u0 p1"
  Rescanning controller /c0 for units and drives ...Done.
  Found the following unit(s): [none].
  Found the following drive(s): [/c0/p0, /c0/p8].
  
  Rescanning controller /c1 for units and drives ...Done.
  Found the following unit(s): [none].
  Found the following drive(s): [/c1/p3].
  
  Rescanning controller /c2 for units and drives ...Done.
  Found the following unit(s): [none].
  Found the following drive(s): [/c2/p1].
  
  Sending rebuild start request to /c0/u0 on 1 disk(s) [0] ... Done.
  
  
  Sending rebuild start request to /c0/u2 on 1 disk(s) [8] ... Done.
  
  
  Sending rebuild start request to /c1/u1 on 1 disk(s) [3] ... Done.
  
  
  Sending rebuild start request to /c2/u0 on 1 disk(s) [1] ... Done.
  
  
  $ units c0 c1 c2
  u0    RAID-10   REBUILDING     50%     -      
  u1    RAID-5    REBUILDING     40%     -      
  u2    RAID-6    REBUILDING     0%(A)   -      
  u3    SPARE     OK             -       -      
  
  u0    RAID-1    DEGRADED       -       -      
  u1    RAID-1    REBUILDING     0%      -      
  
  u0    RAID-1    REBUILDING     0%      -      
  

The sections below use hosts of two controllers with a drive on each of
ports 0-7: c0 of family 8 and c1 of the older family.

  $ mkhost() {
  >   jq -n --argjson u "$1" '{format: 1, machine: {host_name: "kvhost", controllers: [
  >     {device_type: 5, settings: {ports: 8, host_bus: 8704},
  >      identity: {model: "KV-V820-8p", compat_level: 37, model_code: 8, features: 2}},
  >     {device_type: 1, settings: {ports: 8}, identity: {model: "KV-P310-8HB"}}]
  >   | map(. + {units: $u, drives: [range(0; 8) | {port: ., capacity: 976773168, serial: "S\(.)"}]})}}' > host.json
  > }
  $ unit_rows() { sed -n '4,/^$/p' | grep -v '^u[0-9]*/v' | cut -c1-53; }
  $ rows() {  # the rows of the units named, shown at one prompt
  >   local u lines=()
  >   for u; do lines+=("/$u show"); done
  >   kv_apart kv_each unit_rows "${lines[@]}"
  > }
  $ rebuild() {  # UNIT DISKS FILTER...: a rebuild and the unit's rows after, at one prompt
  >   kv_apart kv_batch "/$1 start rebuild disk=$2" "/$1 show" || return
  >   cat batch/1
  >   unit_rows < batch/2 | "${@:3}"
  > }

A member whose drive is gone when the host file is read is lost, as if
the drive had been removed. Each controller holds a RAID-5 on p0-p2: c0
finds no drive on p1, c1's drive of p1 is not present. Both units are
short of it; the file keeps its text until the next change, and each
unit takes a free drive in its place.

  $ mkhost '[{"number": 0, "type": "raid5", "members": [0, 1, 2]}]'
  $ jq 'del(.machine.controllers[0].drives[1]) | .machine.controllers[1].drives[1].present = false' host.json > h.json && mv h.json host.json
  $ rows c0/u0 c1/u0
  u0       RAID-5    DEGRADED*      -       -       -  
  u0-0     DISK      OK             -       -       p0 
  u0-1     DISK      DEGRADED       -       -       -  
  u0-2     DISK      OK             -       -       p2 
  
  u0       RAID-5    DEGRADED       -       -       -  
  u0-0     DISK      OK             -       -       p0 
  u0-1     DISK      DEGRADED       -       -       -  
  u0-2     DISK      OK             -       -       p2 
  
  $ jq -c '[.machine.controllers[].units[0].members]' host.json
  [[0,1,2],[0,1,2]]
  $ kv_outputs "maint rebuild c0 u0 p3" "maint rebuild c1 u0 p3"
  Sending rebuild start request to /c0/u0 on 1 disk(s) [3] ... Done.
  
  
  Sending rebuild start request to /c1/u0 on 1 disk(s) [3] ... Done.
  
  
  $ jq -c '[.machine.controllers[].units[0] | [.members, .state]]' host.json
  [[[0,3,2],"rebuilding"],[[0,3,2],"rebuilding"]]

On the older family each mirror of a RAID-10 keeps a state of its own. A
unit rebuilding mirror 0 (onto p0) that loses p2 of mirror 1 rebuilds on,
short of p2.

  $ mkhost '[{"number": 0, "type": "raid10", "members": [0, 1, 2, 3], "state": "rebuilding", "progress": 30, "member": 0}]'
  $ "$KV_CLI" /c1/p2 remove quiet
  Removing port /c1/p2 ... Done.
  
  
  $ rows c1/u0
  u0       RAID-10   DEGRADED       -       -       -  
  u0-0     RAID-1    REBUILDING     30%     -       -  
  u0-0-0   DISK      DEGRADED       -       -       p0 
  u0-0-1   DISK      OK             -       -       p1 
  u0-1     RAID-1    DEGRADED       -       -       -  
  u0-1-0   DISK      DEGRADED       -       -       -  
  u0-1-1   DISK      OK             -       -       p3 
  

Both mirrors short of a drive are degraded. Once the drives are back, a
rebuild of one mirror is taken while the other stays degraded, and then
the other's.

  $ mkhost '[{"number": 0, "type": "raid10", "members": [0, 1, 2, 3]}]'
  $ kv_quiet "/c1/p1 remove quiet" "/c1/p3 remove quiet"
  $ rows c1/u0 | grep -v 'p[0-9] *$'
  u0       RAID-10   DEGRADED       -       -       -  
  u0-0     RAID-1    DEGRADED       -       -       -  
  u0-0-1   DISK      DEGRADED       -       -       -  
  u0-1     RAID-1    DEGRADED       -       -       -  
  u0-1-1   DISK      DEGRADED       -       -       -  
  
  $ "$KV_CLI" /c1 rescan | grep 'drive(s)'
  Found the following drive(s): [/c1/p1, /c1/p3].
  $ rebuild c1/u0 1 cat
  Sending rebuild start request to /c1/u0 on 1 disk(s) [1] ... Done.
  
  
  u0       RAID-10   DEGRADED       -       -       -  
  u0-0     RAID-1    REBUILDING     0%      -       -  
  u0-0-0   DISK      OK             -       -       p0 
  u0-0-1   DISK      DEGRADED       -       -       p1 
  u0-1     RAID-1    DEGRADED       -       -       -  
  u0-1-0   DISK      OK             -       -       p2 
  u0-1-1   DISK      DEGRADED       -       -       -  
  
  $ rebuild c1/u0 3 grep RAID
  Sending rebuild start request to /c1/u0 on 1 disk(s) [3] ... Done.
  
  
  u0       RAID-10   REBUILDING     0%      -       -  
  u0-0     RAID-1    REBUILDING     0%      -       -  
  u0-1     RAID-1    REBUILDING     0%      -       -  

On family 8 a RAID-6 and a RAID-10 that lost p1 and p2 take back one
drive at a time: only the element whose member has its drive again
rebuilds, the other stays degraded and takes the second drive, in a
request of its own or in the same one.

  $ lose() {
  >   mkhost "[{\"number\": 0, \"type\": \"$1\", \"members\": $2}]"
  >   jq '.machine.controllers[1].units = []' host.json > h.json && mv h.json host.json
  >   kv_quiet "/c0/p1 remove quiet" "/c0/p2 remove quiet" "/c0 rescan"
  > }
  $ lose raid6 '[0, 1, 2, 3, 4]'
  $ rebuild c0/u0 1 sed -n '1,4p'
  Sending rebuild start request to /c0/u0 on 1 disk(s) [1] ... Done.
  
  
  u0       RAID-6    DEGRADED-RBLD* 0%(A)   -       -  
  u0-0     DISK      OK             -       -       p0 
  u0-1     DISK      DEGRADED       -       -       p1 
  u0-2     DISK      DEGRADED       -       -       -  
  $ rebuild c0/u0 2 sed -n '1,4p'
  Sending rebuild start request to /c0/u0 on 1 disk(s) [2] ... Done.
  
  
  u0       RAID-6    REBUILDING*    0%(A)   -       -  
  u0-0     DISK      OK             -       -       p0 
  u0-1     DISK      DEGRADED       -       -       p1 
  u0-2     DISK      DEGRADED       -       -       p2 
  $ lose raid10 '[0, 1, 2, 3]'
  $ rebuild c0/u0 1 grep RAID
  Sending rebuild start request to /c0/u0 on 1 disk(s) [1] ... Done.
  
  
  u0       RAID-10   DEGRADED*      -       -       -  
  u0-0     RAID-1    REBUILDING     0%      -       -  
  u0-1     RAID-1    DEGRADED       -       -       -  
  $ rebuild c0/u0 2 grep RAID
  Sending rebuild start request to /c0/u0 on 1 disk(s) [2] ... Done.
  
  
  u0       RAID-10   REBUILDING*    0%      -       -  
  u0-0     RAID-1    REBUILDING     0%      -       -  
  u0-1     RAID-1    REBUILDING     0%      -       -  
  $ for t in raid6 raid10; do
  >   lose $t "$([ $t = raid6 ] && echo '[0, 1, 2, 3, 4]' || echo '[0, 1, 2, 3]')"
  >   rebuild c0/u0 1:2 grep -v '^u0-[0-9-]* *DISK *OK'
  > done
  Sending rebuild start request to /c0/u0 on 2 disk(s) [1, 2] ... Done.
  
  
  u0       RAID-6    REBUILDING*    0%(A)   -       -  
  u0-1     DISK      DEGRADED       -       -       p1 
  u0-2     DISK      DEGRADED       -       -       p2 
  
  Sending rebuild start request to /c0/u0 on 2 disk(s) [1, 2] ... Done.
  
  
  u0       RAID-10   REBUILDING*    0%      -       -  
  u0-0     RAID-1    REBUILDING     0%      -       -  
  u0-0-1   DISK      DEGRADED       -       -       p1 
  u0-1     RAID-1    REBUILDING     0%      -       -  
  u0-1-0   DISK      DEGRADED       -       -       p2 
  
