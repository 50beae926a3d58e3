The unit column of the drive table row names the unit the library's
lookup of the drive leaves: a lookup that fails on its way through the
drive's unit leaves that unit's id, and the row names that unit. One
controller of each family: c0 older, c1 family 4, c2 family 6, c3 family
7, c4 family 8. Each has a RAID-1 u0 on ports 0 and 1, a drive on port 2
whose unit number reads 0 though u0 does not hold it, and a free drive on
port 3.

  $ cp "$FIXTURES/portcmd/unit_lookup.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ . "$TESTDIR/batch.sh"
  $ rows() { grep '^p[0-9]'; }

Members (p0, p1), the drive u0 does not hold (p2) and the free drive
(p3). The newer family's lookup fails at u0 and leaves u0's id: p2 names
u0 and shows u0's status. The older family's lookup leaves no id when it
fails: p2 shows no unit.

  $ kv_each rows "/c0 show drivestatus" "/c1 show drivestatus" "/c2 show drivestatus" "/c3 show drivestatus" "/c4 show drivestatus"
  p0     OK               u0     232.88 GB   488397168     P300                
  p1     OK               u0     232.88 GB   488397168     P301                
  p2     OK               -      232.88 GB   488397168     P302                
  p3     OK               -      232.88 GB   488397168     P303                
  p0     OK               u0     232.88 GB   488397168     P400                
  p1     OK               u0     232.88 GB   488397168     P401                
  p2     OK               u0     232.88 GB   488397168     P402                
  p3     OK               -      232.88 GB   488397168     P403                
  p0     OK               u0     232.88 GB   488397168     P600                
  p1     OK               u0     232.88 GB   488397168     P601                
  p2     OK               u0     232.88 GB   488397168     P602                
  p3     OK               -      232.88 GB   488397168     P603                
  p0     OK               u0     232.88 GB   488397168     P700                
  p1     OK               u0     232.88 GB   488397168     P701                
  p2     OK               u0     232.88 GB   488397168     P702                
  p3     OK               -      232.88 GB   488397168     P703                
  p0    OK             u0   232.88 GB SATA  0   -            KV-SATA-250         
  p1    OK             u0   232.88 GB SATA  1   -            KV-SATA-250         
  p2    OK             u0   232.88 GB SATA  2   -            KV-SATA-250         
  p3    OK             -    232.88 GB SATA  3   -            KV-SATA-250         

A member whose lookup fails: the read of u0's descriptor that walks to
p0 fails once on each controller, all in one run. Each command's
discovery reads every controller's u0 once, so the rule of cN lets N + 1
reads pass and fails the walk of "/cN/p0 show", the (N + 1)th command.
The newer family's row still names u0; the older family's shows no unit.

  $ jq '.faults = [range(5) as $c | {"match": {"layer": "firmware", "table": "0x0300",
  >     "parameter": (if $c == 0 then 6 else 11 end), "controller": $c},
  >     "action": {"code": "0x0204"}, "skip": ($c + 1)}]' "$FIXTURES/portcmd/unit_lookup.json" > host.json
  $ kv_each rows "/c0/p0 show" "/c1/p0 show" "/c2/p0 show" "/c3/p0 show" "/c4/p0 show"
  p0     OK               -      232.88 GB   488397168     P300                
  p0     OK               u0     232.88 GB   488397168     P400                
  p0     OK               u0     232.88 GB   488397168     P600                
  p0     OK               u0     232.88 GB   488397168     P700                
  p0    OK             u0   232.88 GB SATA  0   -            KV-SATA-250         
  $ jq -c '[.faults[].fired]' host.json
  [1,1,1,1,1]

The unit attribute and the I/O statistics row keep their own rule: a
failed lookup (p2's) is no unit there.

  $ cp "$FIXTURES/portcmd/unit_lookup.json" host.json
  $ kv_shown "/c2/p2 show unit" "/c4/p2 show unit" "/c4/p2 show iostat"
  [/c2/p2 show unit]
  /c2/p2 Belongs to Unit = N/A
  
  [/c4/p2 show unit]
  /c4/p2 Belongs to Unit = N/A
  
  [/c4/p2 show iostat]
  
  Object  Status           Unit   P-IO
  ------------------------------------
  /c4/p2  OK               -      0       
  
