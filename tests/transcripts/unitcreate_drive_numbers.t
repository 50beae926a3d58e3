Drive numbers of creation, rebuild and migration. A drive id holds its
port in one byte: a number it cannot hold (256 and up) is refused (144)
before anything is asked or sent, never taken as the port of its low
eight bits. Every other number goes on as the controller's port: the
drive check of the unit type tells which drives cannot be used, the
library's id builder refuses the numbers it makes no id of (128 to 254),
and a type without a drive check (RAID-1) leaves the drive to the
controller, whose refusal is logged. c0 is a family-8 controller of 16
ports (drives 0-6 and 8; a degraded RAID-5 u5 on drives 4 and 5, a single
disk u6 on drive 6), c1 a family-6 controller of 40 ports (drives 0-3 and
30; a RAID-5 u0 on drives 0-2).

  $ . "$TESTDIR/audit_log.sh"
  $ cp "$FIXTURES/numbers/host.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ . "$TESTDIR/batch.sh"
  $ shown() { echo "[$1]"; grep -v '^$'; }
  $ try() { kv_each shown "$@"; }
  $ alone() { echo "[$*]"; "$KV_CLI" "$@" 2>&1 | grep -v '^$'; }
  $ refuse() { kv_queue "$@"; }
  $ refused() { kv_run_queue; }
  $ log=ProgramData/Orvo/kv_mgmt.log
  $ lines() { kv_audit_lines "$log" 2>/dev/null; rm -f "$log"; }
  $ units() { "$KV_CLI" "$1" show | grep '^u[0-9]' | cut -c1-30; }

On c0: 15 is its last port (empty), 16 its port count; then 128, 255
(the id's "no port"), 256, a number past any width, and words that are
no number. A RAID-5 and a rebuild check the drives; a RAID-1 and the
mirror of the single disk u6 do not.

  $ for d in 15 16 128 255 256 99999999999 -1 1x; do
  >   refuse /c0 add type=raid5 disk=0:1:$d
  >   refuse /c0 add type=raid1 disk=0:$d
  >   refuse /c0/u5 start rebuild disk=$d
  >   refuse /c0/u6 migrate type=raid1 disk=$d
  > done
  > refused
  [/c0 add type=raid5 disk=0:1:15]
  The following drive(s) cannot be used [15].
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0 add type=raid1 disk=0:15]
  Creating new unit on controller /c0 ... (0x0B:0x001E): Port empty
  
  [/c0/u5 start rebuild disk=15]
  The following drive(s) cannot be used [15].
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0/u6 migrate type=raid1 disk=15]
  Sending migration message to /c0/u6 ... Failed.
  (0x0B:0x001E): Port empty
  
  [/c0 add type=raid5 disk=0:1:16]
  The following drive(s) cannot be used [16].
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0 add type=raid1 disk=0:16]
  Creating new unit on controller /c0 ... (0x0B:0x001E): Port empty
  
  [/c0/u5 start rebuild disk=16]
  The following drive(s) cannot be used [16].
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0/u6 migrate type=raid1 disk=16]
  Sending migration message to /c0/u6 ... Failed.
  (0x0B:0x001E): Port empty
  
  [/c0 add type=raid5 disk=0:1:128]
  (0x0B:0x000A): Invalid drive ID
  
  [/c0 add type=raid1 disk=0:128]
  Creating new unit on controller /c0 ... (0x0B:0x000A): Invalid drive ID
  
  [/c0/u5 start rebuild disk=128]
  (0x0B:0x000A): Invalid drive ID
  
  [/c0/u6 migrate type=raid1 disk=128]
  (0x0B:0x000A): Invalid drive ID
  
  [/c0 add type=raid5 disk=0:1:255]
  The following drive(s) cannot be used [255].
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0 add type=raid1 disk=0:255]
  Creating new unit on controller /c0 ... (0x0B:0x001E): Port empty
  
  [/c0/u5 start rebuild disk=255]
  The following drive(s) cannot be used [255].
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0/u6 migrate type=raid1 disk=255]
  Sending migration message to /c0/u6 ... Failed.
  (0x0B:0x001E): Port empty
  
  [/c0 add type=raid5 disk=0:1:256]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0 add type=raid1 disk=0:256]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0/u5 start rebuild disk=256]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0/u6 migrate type=raid1 disk=256]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0 add type=raid5 disk=0:1:99999999999]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0 add type=raid1 disk=0:99999999999]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0/u5 start rebuild disk=99999999999]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0/u6 migrate type=raid1 disk=99999999999]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0 add type=raid5 disk=0:1:-1]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0 add type=raid1 disk=0:-1]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0/u5 start rebuild disk=-1]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0/u6 migrate type=raid1 disk=-1]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0 add type=raid5 disk=0:1:1x]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0 add type=raid1 disk=0:1x]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0/u5 start rebuild disk=1x]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c0/u6 migrate type=raid1 disk=1x]
  Error: (CLI:144) Invalid drive(s) specified.
  

The old-style words take the same way; 258 is not port 2, 264 not port 8.

  $ refuse maint createunit c0 rraid1 p0:16
  > refuse maint createunit c0 rraid1 p0:258
  > refuse maint rebuild c0 u5 p16
  > refuse maint rebuild c0 u5 p264
  > refused
  [maint createunit c0 rraid1 p0:16]
  Creating new unit on controller /c0 ... (0x0B:0x001E): Port empty
  
  [maint createunit c0 rraid1 p0:258]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [maint rebuild c0 u5 p16]
  The following drive(s) cannot be used [16].
  Error: (CLI:144) Invalid drive(s) specified.
  
  [maint rebuild c0 u5 p264]
  Error: (CLI:144) Invalid drive(s) specified.
  

On the 40-port c1: 39 is its last port, 40 its port count; 259 is not a
second port 3.

  $ for d in 39 40 255 256 3:259; do refuse /c1/u0 migrate type=raid5 disk=$d; done
  > refused
  [/c1/u0 migrate type=raid5 disk=39]
  The following drive(s) cannot be used [39].
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c1/u0 migrate type=raid5 disk=40]
  The following drive(s) cannot be used [40].
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c1/u0 migrate type=raid5 disk=255]
  The following drive(s) cannot be used [255].
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c1/u0 migrate type=raid5 disk=256]
  Error: (CLI:144) Invalid drive(s) specified.
  
  [/c1/u0 migrate type=raid5 disk=3:259]
  Error: (CLI:144) Invalid drive(s) specified.
  

Nothing changed. The log holds the requests that reached the
controller, each refused: the creations and migrations that no drive
check stopped.

  $ units /c0
  u5    RAID-5    DEGRADED      
  u6    SINGLE    OK            
  $ units /c1
  u0    RAID-5    OK            
  $ lines
  CLI [Create Unit(controller=0 drives=0 15, type=RAID 1, stripe=n/a, make os aware=yes): Failed]
  CLI [Start Migrate Unit(controller=0, unit=6, drives=6 15, type=RAID 1, stripe=n/a, make os aware=yes): Failed]
  CLI [Create Unit(controller=0 drives=0 16, type=RAID 1, stripe=n/a, make os aware=yes): Failed]
  CLI [Start Migrate Unit(controller=0, unit=6, drives=6 16, type=RAID 1, stripe=n/a, make os aware=yes): Failed]
  CLI [Create Unit(controller=0 drives=0 255, type=RAID 1, stripe=n/a, make os aware=yes): Failed]
  CLI [Start Migrate Unit(controller=0, unit=6, drives=6 255, type=RAID 1, stripe=n/a, make os aware=yes): Failed]
  CLI [Create Unit(controller=0 drives=0 16, type=RAID 1, stripe=n/a, make os aware=yes): Failed]

The ports near the end are taken as they are: port 8 of c0 and port 30
of c1.

  $ try "/c0 add type=raid0 disk=3:8 noscan" "/c1/u0 migrate type=raid5 disk=30"
  [/c0 add type=raid0 disk=3:8 noscan]
  Creating new unit on controller /c0 ... Done. The new unit is /c0/u0.
  Setting AutoVerify=ON for the new unit ... Done.
  Setting default Keepwell policy to [balance] for the new unit ... Done.
  Setting default Command Queuing policy for unit /c0/u0 to [on] ... Done.
  [/c1/u0 migrate type=raid5 disk=30]
  Sending migration message to /c1/u0 ... Done.
  $ lines
  CLI [Create Unit(controller=0 drives=3 8, type=RAID 0, stripe=256, make os aware=no, unit created=0): Success]
  CLI [Enable Auto Verify(controller=0, unit=0): Success]
  CLI [Set Keepwell Mode(controller=0, unit=0, mode=balance): Success]
  CLI [Enabled Unit Queuing(controller=0, unit=0): Success]
  CLI [Start Migrate Unit(controller=1, unit=0, drives=0 1 2 30, type=RAID 5, stripe=64, make os aware=yes): Success]

The older family's controller c2 (8 ports) keeps 2048 blocks of every
drive for itself: a unit over a drive of 1000 blocks (port 6) would hold
no block at all, and the library refuses it as a drive too small before
the create packet; so does a RAID-0 whose stripes round its 2 blocks
away. A drive of 2049 blocks (port 7) gives a mirror of one block.

  $ alone /c2 add type=raid1 disk=6:7
  [/c2 add type=raid1 disk=6:7]
  Creating new unit on controller /c2 ... (0x0B:0x0036): Replacement drive is too small for rebuild operation
  $ alone /c2 add type=raid0 disk=0:7 stripe=64
  [/c2 add type=raid0 disk=0:7 stripe=64]
  Creating new unit on controller /c2 ... (0x0B:0x0036): Replacement drive is too small for rebuild operation
  $ units /c2
  $ alone /c2 add type=raid1 disk=0:7
  [/c2 add type=raid1 disk=0:7]
  Creating new unit on controller /c2 ... Done. The new unit is /c2/u0.
  $ jq -c '.machine.controllers[2].units' host.json
  [{"capacity":1,"members":[0,7],"number":0,"state":"ok","type":"raid1","write_cache":1}]
  $ lines
  CLI [Create Unit(controller=2 drives=6 7, type=RAID 1, stripe=n/a, make os aware=yes): Failed]
  CLI [Create Unit(controller=2 drives=0 7, type=RAID 0, stripe=64, make os aware=yes): Failed]
  CLI [Create Unit(controller=2 drives=0 7, type=RAID 1, stripe=n/a, make os aware=yes, unit created=0): Success]
