A unit that loses a member drive while a verify or an initialisation
runs, on the default host: the task ends and the unit runs degraded, on
both families, and a rebuild onto the drive is taken once it is back.
c0 (family 8) holds the RAID-10 u0 on p0-p3 and the RAID-6 u2 on p7-p10,
initialising; c1 (family 6) the RAID-1 u1 on p2 and p3, verifying; c2
(the older family) the RAID-1 u0 on p0 and p1.

  $ export KV_EMULATED_HOST="$PWD/host.json"
  $ units() { "$KV_CLI" /$1 show | sed -n '/^Unit/,/^$/p' | sed -n '3,/^$/p' | cut -c1-46; }
  $ "$KV_CLI" /c0/u0 start verify
  Sending start verify message to /c0/u0 ... Done.
  
  $ "$KV_CLI" /c2/u0 start verify
  Sending start verify message to /c2/u0 ... Done.
  
  $ units c0; units c1; units c2
  u0    RAID-10   VERIFYING      -       0%     
  u1    RAID-5    REBUILDING     40%     -      
  u2    RAID-6    INITIALIZING   -       25%(A) 
  u3    SPARE     OK             -       -      
  
  u0    RAID-1    DEGRADED       -       -      
  u1    RAID-1    VERIFYING      -       60%    
  
  u0    RAID-1    VERIFYING      -       0%     
  

Each unit loses a member: the verify or the initialisation ends, and the
unit is short of that drive.

  $ for p in c0/p0 c0/p8 c1/p3 c2/p1; do "$KV_CLI" /$p remove quiet; done
  Removing port /c0/p0 ... Done.
  
  
  Removing port /c0/p8 ... Done.
  
  
  Removing port /c1/p3 ... Done.
  
  
  Removing port /c2/p1 ... Done.
  
  
  $ units c0; units c1; units c2
  u0    RAID-10   DEGRADED       -       -      
  u1    RAID-5    REBUILDING     40%     -      
  u2    RAID-6    DEGRADED       -       -      
  u3    SPARE     OK             -       -      
  
  u0    RAID-1    DEGRADED       -       -      
  u1    RAID-1    DEGRADED       -       -      
  
  u0    RAID-1    DEGRADED       -       -      
  

The drives come back as free drives, and each unit rebuilds onto its own.

  $ for c in c0 c1 c2; do "$KV_CLI" /$c rescan; done
  Rescanning controller /c0 for units and drives ...Done.
  Found the following unit(s): [none].
  Found the following drive(s): [/c0/p0, /c0/p8].
  
  Rescanning controller /c1 for units and drives ...Done.
  Found the following unit(s): [none].
  Found the following drive(s): [/c1/p3].
  
  Rescanning controller /c2 for units and drives ...Done.
  Found the following unit(s): [none].
  Found the following drive(s): [/c2/p1].
  
  $ "$KV_CLI" maint rebuild c0 u0 p0
  Sending rebuild start request to /c0/u0 on 1 disk(s) [0] ... Done.
  
  
  $ "$KV_CLI" maint rebuild c0 u2 p8
  Sending rebuild start request to /c0/u2 on 1 disk(s) [8] ... Done.
  
  
  $ "$KV_CLI" maint rebuild c1 u1 p3
  Sending rebuild start request to /c1/u1 on 1 disk(s) [3] ... Done.
  
  
  $ "$KV_CLI" maint rebuild c2 u0 p1
  Sending rebuild start request to /c2/u0 on 1 disk(s) [1] ... Done.
  
  
  $ units c0; units c1; units c2
  u0    RAID-10   REBUILDING     50%     -      
  u1    RAID-5    REBUILDING     40%     -      
  u2    RAID-6    REBUILDING     0%(A)   -      
  u3    SPARE     OK             -       -      
  
  u0    RAID-1    DEGRADED       -       -      
  u1    RAID-1    REBUILDING     0%      -      
  
  u0    RAID-1    REBUILDING     0%      -      
  
