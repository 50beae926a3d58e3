A unit's verify and rebuild through the old-style "maint" words, the
commit and the media scan, against one newer-family controller (family
6): u0 an OK RAID-5, u1 a RAID-1 missing its second drive, u2 a RAID-1
verifying at 30 %, u3 a spare on p7; p4 holds a free drive.

  $ . "$TESTDIR/audit_log.sh"
  $ cp "$FIXTURES/unitmaint/host.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ log=ProgramData/Orvo/kv_mgmt.log
  $ lines() { kv_audit_lines "$log"; }
  $ . "$TESTDIR/batch.sh"
  $ out() {  # a command's output; a controller's show as its unit rows
  >   case $1 in
  >     *" show") sed -n '4,/^$/p' | cut -c1-46 ;;
  >     *) cat ;;
  >   esac
  > }
  $ units() { "$KV_CLI" /c0 show | out "/c0 show"; }

Stopping the verify ends it; starting it again starts it from the
beginning. A unit that is not verifying cannot be stopped.

  $ "$KV_CLI" maint verify c0 u2 stop
  Stopped verify on /c0/u2
  
  $ "$KV_CLI" maint verify c0 u2 stop; echo "status $?"
  Error: (CLI:019) Invalid operation for the current state of the specified unit.
  
  
  status 1
  $ "$KV_CLI" maint verify c0 u2
  Sending start verify message to /c0/u2 ... Done.
  
  $ "$KV_CLI" maint verify c0 u2 start; echo "status $?"
  Error: (CLI:019) Invalid operation for the current state of the specified unit.
  
  
  status 1
  $ "$KV_CLI" maint verify c0 u1; echo "status $?"
  Error: (CLI:019) Invalid operation for the current state of the specified unit.
  
  
  status 1
  $ "$KV_CLI" maint verify c0 u2 foo; echo "status $?"
  Error: (CLI:016) Invalid argument in maint command.
  
  
  status 1
  $ units
  u0    RAID-5    OK             -       -      
  u1    RAID-1    DEGRADED       -       -      
  u2    RAID-1    VERIFYING      -       0%     
  u3    SPARE     OK             -       -      
  u4    RAID-0    INOPERABLE     -       -      
  u5    SINGLE    OK             -       -      
  

A verify of a unit that was never initialised initialises it first: the
notice says so for the RAID-5 u0, not for a RAID-1 (u2 here, made OK and
uninitialised in a copy of the host).

  $ mkdir fresh && jq '.machine.controllers[0].units[0].initialized = false | .machine.controllers[0].units[2] += {"state": "ok", "initialized": false}' host.json > fresh/host.json
  $ KV_EMULATED_HOST=$PWD/fresh/host.json kv_apart kv_each out "/c0/u0 start verify" "/c0/u2 start verify" "/c0 show"
  Sending start verify message to /c0/u0 ... Done.
  Unit was not previously initialized.  Will be initialized first before verified.
  
  Sending start verify message to /c0/u2 ... Done.
  
  u0    RAID-5    INITIALIZING   -       0%     
  u1    RAID-1    DEGRADED       -       -      
  u2    RAID-1    INITIALIZING   -       0%     
  u3    SPARE     OK             -       -      
  u4    RAID-0    INOPERABLE     -       -      
  u5    SINGLE    OK             -       -      
  
  $ rm -r fresh

The spare, the RAID-0 and the JBOD take the verify words through their
own check of the family: on this controller a spare verifies as any unit
does (the inoperable RAID-0 is refused for its state); the older family
refuses them all (its spare here).

  $ mkdir other && cp host.json other/host.json
  $ KV_EMULATED_HOST=$PWD/other/host.json "$KV_CLI" maint verify c0 u3
  Sending start verify message to /c0/u3 ... Done.
  
  $ KV_EMULATED_HOST=$PWD/other/host.json "$KV_CLI" maint verify c0 u4; echo "status $?"
  Error: (CLI:019) Invalid operation for the current state of the specified unit.
  
  
  status 1
  $ cp "$FIXTURES/prane/older_only.json" other/host.json
  $ KV_EMULATED_HOST=$PWD/other/host.json "$KV_CLI" maint verify c0 u3; echo "status $?"
  Error: (CLI:029) Invalid operation on the specified controller architecture and unit type.
  
  
  status 1
  $ rm -r other

A rebuild onto the free drive on p4: the drive becomes the missing member
and the unit rebuilds. The unit's own ignore-ECC policy is kept when the
command gives none.

  $ kv_apart kv_each out "maint rebuild c0 u1 p4" "/c0 show"
  Sending rebuild start request to /c0/u1 on 1 disk(s) [4] ... Done.
  
  
  u0    RAID-5    OK             -       -      
  u1    RAID-1    REBUILDING     0%      -      
  u2    RAID-1    VERIFYING      -       0%     
  u3    SPARE     OK             -       -      
  u4    RAID-0    INOPERABLE     -       -      
  u5    SINGLE    OK             -       -      
  
  $ "$KV_CLI" /c0 show | grep '^p4 '
  p4     DEGRADED         u1     465.76 GB   976773168     S004                
  $ "$KV_CLI" maint rebuild c0 u1 p7 ignoreecc; echo "status $?"
  Sending rebuild start request to /c0/u1 on 1 disk(s) [7] ... Failed.
  (0x0B:0x0032): Unit is rebuilding
  
  
  status 1
  $ "$KV_CLI" maint rebuild c0 u0 p7; echo "status $?"
  Sending rebuild start request to /c0/u0 on 1 disk(s) [7] ... Failed.
  (0x0B:0x0031): Unit is ok
  
  
  status 1

A last word other than "ignoreecc" is passed over: the rebuild takes the
unit's own ignore-ECC policy, here switched on.

  $ jq '.machine.controllers[0].units[0].ecc_policy = 1' host.json > policy.json && mv policy.json host.json
  $ "$KV_CLI" maint rebuild c0 u0 p7 foo; echo "status $?"
  Sending rebuild start request to /c0/u0 on 1 disk(s) [7] ... Failed.
  (0x0B:0x0031): Unit is ok
  
  
  status 1

A rebuild that fails partway leaves the unit's members as they were, and
its ECC policy: here a RAID-6 missing two members (u0, its element
degraded at member 3, its extension at member 4) with p4 and p8 free.
When the second drive's start (0x17) fails, the first drive, started
already, and the second, attached already, are both taken out again;
when the attach (0x09) of a free drive fails, the CBOD unit made on it
for the rebuild is deleted again.

  $ mkdir r && jq '.machine.controllers[0].units |= map(select(.number != 5)) | .machine.controllers[0].units[0] = {"number": 0, "type": "raid6", "members": [0, 1, 2, null, null], "state": "degraded", "member": 3, "extension": {"state": "degraded", "member": 4}}' "$FIXTURES/unitmaint/host.json" > r/base.json
  $ for row in '0x17 1 disk=4:8 ignoreECC' '0x09 0 disk=4'; do
  >   set -- $row
  >   echo "[$row]"
  >   jq ".faults = [{\"match\": {\"layer\": \"firmware\", \"opcode\": \"$1\"}, \"action\": {\"code\": \"0x0204\"}, \"skip\": $2}]" r/base.json > r/host.json
  >   rm -f r/$log
  >   KV_EMULATED_HOST=$PWD/r/host.json "$KV_CLI" /c0/u0 start rebuild $3 $4 2>r/err; echo "status $?"; cat r/err
  >   kv_audit_lines r/$log
  >   KV_EMULATED_HOST=$PWD/r/host.json "$KV_CLI" /c0 show | sed -n '4,/^$/p;/^p[48] /p' | cut -c1-46
  >   jq -c '.machine.controllers[0].units[] | select(.number == 0 or .type == "cbod") | {number, type, state, members, member, extension, ecc_policy}' r/host.json
  > done
  [0x17 1 disk=4:8 ignoreECC]
  Sending rebuild start request to /c0/u0 on 2 disk(s) [4, 8] ... Failed.
  status 1
  (0x03:0x0204): Drive timeout
  
  
  CLI [Rebuild Unit(controller=0, unit=0, drives=4 8, ignore ecc=yes): Failed]
  u0    RAID-6    DEGRADED       -       -      
  u1    RAID-1    DEGRADED       -       -      
  u2    RAID-1    VERIFYING      -       30%    
  u3    SPARE     OK             -       -      
  u4    RAID-0    INOPERABLE     -       -      
  
  p4     OK               -      465.76 GB   976
  p8     OK               -      465.76 GB   976
  {"number":0,"type":"raid6","state":"degraded","members":[0,1,2,null,null],"member":3,"extension":{"member":4,"state":"degraded"},"ecc_policy":0}
  [0x09 0 disk=4]
  Sending rebuild start request to /c0/u0 on 1 disk(s) [4] ... Failed.
  status 1
  (0x03:0x0204): Drive timeout
  
  
  CLI [Rebuild Unit(controller=0, unit=0, drives=4, ignore ecc=no): Failed]
  u0    RAID-6    DEGRADED       -       -      
  u1    RAID-1    DEGRADED       -       -      
  u2    RAID-1    VERIFYING      -       30%    
  u3    SPARE     OK             -       -      
  u4    RAID-0    INOPERABLE     -       -      
  
  p4     OK               -      465.76 GB   976
  p8     OK               -      465.76 GB   976
  {"number":0,"type":"raid6","state":"degraded","members":[0,1,2,null,null],"member":3,"extension":{"member":4,"state":"degraded"},"ecc_policy":0}
  $ rm -r r

The rebuild's word errors and drive checks come before the progress line;
pause and resume belong to the older family; a unit without redundancy
(the RAID-0 u4) refuses the rebuild before its words are read.

  $ "$KV_CLI" maint rebuild c0 u0 x; echo "status $?"
  Error: (CLI:016) Invalid argument in maint command.
  
  
  status 1
  $ "$KV_CLI" maint rebuild c0 u0 p7 foo bar; echo "status $?"
  Error: (CLI:016) Invalid argument in maint command.
  
  
  status 1
  $ "$KV_CLI" maint rebuild c0 u0 p9:11; echo "status $?"
  The following drive(s) cannot be used [9, 11].
  Error: (CLI:144) Invalid drive(s) specified.
  
  
  status 1
  $ "$KV_CLI" maint rebuild c0 u0 p3:3; echo "status $?"
  Error: (CLI:008) Invalid ID specified.  Found a specified ID already in use.
  
  
  status 1
  $ "$KV_CLI" maint rebuild c0 u0 p5-3; echo "status $?"
  Disks specified in a range must be in ascending order.
  Error: (CLI:144) Invalid drive(s) specified.
  
  
  status 1
  $ "$KV_CLI" maint rebuild c0 u0 pause; echo "status $?"
  Error: (CLI:024) Invalid operation(s) for the specified controller.
  
  
  status 1
  $ "$KV_CLI" maint rebuild c0 u4 x; echo "status $?"
  Error: (CLI:025) Invalid operation(s) for the specified unit.
  
  
  status 1
  $ lines
  CLI [Veify Unit(controller=0, unit=2): Success]
  CLI [Rebuild Unit(controller=0, unit=1, drives=4, ignore ecc=no): Success]
  CLI [Rebuild Unit(controller=0, unit=1, drives=7, ignore ecc=yes): Failed]
  CLI [Rebuild Unit(controller=0, unit=0, drives=7, ignore ecc=no): Failed]
  CLI [Rebuild Unit(controller=0, unit=0, drives=7, ignore ecc=yes): Failed]

Commit and shutdown send the controller's commit request; the media scan
is the older family's and refused here, through the controller's verbs and
the old-style words.

  $ kv_outputs "/c0 commit" "maint shutdown c0"
  Committing transactions on controller /c0 ...Done.
  
  
  Committing transactions on controller /c0 ...Done.
  
  
  $ grep -c '"kind":"commit"' requests.jsonl
  2
  $ "$KV_CLI" /c0 start mediascan; echo "status $?"
  Error: (CLI:024) Invalid operation(s) for the specified controller.
  
  
  status 1
  $ "$KV_CLI" /c0 stop mediascan; echo "status $?"
  Error: (CLI:024) Invalid operation(s) for the specified controller.
  
  
  status 1
  $ "$KV_CLI" maint mediascan c0 start; echo "status $?"
  Error: (CLI:024) Invalid operation(s) for the specified controller.
  
  
  status 1
  $ "$KV_CLI" maint mediascan c0 begin; echo "status $?"
  Error: (CLI:016) Invalid argument in maint command.
  
  
  status 1
  $ "$KV_CLI" maint mediascan c0 stop now; echo "status $?"
  Error: (CLI:016) Invalid argument in maint command.
  
  
  status 1
