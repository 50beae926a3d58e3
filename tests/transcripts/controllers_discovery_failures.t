Failures while a command discovers its controllers and enclosures. A
controller that cannot be built is reported on standard error (its
message and two empty lines) and left out; the command goes on without
it. An enclosure that cannot be built ends the discovery, and the
command with it, with its error: nothing of the command runs and the
status is 1. So does the enclosure of a family 6 or 7 controller that
could not be built: it finds no controller (CLI 3). Each case shows the
status, standard output (without empty lines), standard error and the
audit log's lines.

The host: c0 (family 6) with a SAF-TE enclosure e0, c1 (family 7) with
two SES enclosures e1 and e2, c2 (family 6) with a SAF-TE enclosure e3,
c3 (family 8) with an SES enclosure of its own, /c3/e1.

  $ . "$TESTDIR/audit_log.sh"
  $ export KV_EMULATED_HOST="$PWD/host.json"
  $ log=ProgramData/Orvo/kv_mgmt.log
  $ arrange() { jq "$1" "$FIXTURES/enclosureobj/hosts.json" > host.json; }
  $ no_port_count() {
  >   echo ".faults = [{\"match\": {\"layer\": \"firmware\", \"table\": \"0x0403\", \"parameter\": 3,
  >     \"controller\": $1}, \"action\": {\"code\": \"0x0204\"}, \"count\": \"always\"}]"
  > }
  $ run() {
  >   "$KV_CLI" "$@" > out 2> err
  >   echo "[$*] status $?"
  >   grep -v '^$' out
  >   sed 's/^/err: /' err
  >   kv_audit_lines "$log" 2>/dev/null | sed 's/^/log: /'
  >   rm -f "$log"
  > }

A family 6 controller that cannot be built (its port count cannot be
read) and has an enclosure: the controller is reported, then its
enclosure, which finds no controller, ends the command with CLI 3.

  $ arrange "$(no_port_count 0)"
  $ run show
  [show] status 1
  err: (0x03:0x0204): Drive timeout
  err: 
  err: 
  err: Error: (CLI:003) Specified controller does not exist.
  err: 
  err: 

The same for a family 7 controller, the one with two enclosures.

  $ arrange "$(no_port_count 1)"
  $ run /e1 show
  [/e1 show] status 1
  err: (0x03:0x0204): Drive timeout
  err: 
  err: 
  err: Error: (CLI:003) Specified controller does not exist.
  err: 
  err: 

A family 6 controller without enclosures costs only itself: reported,
left out, and the command runs.

  $ arrange "del(.machine.controllers[2].enclosures) | $(no_port_count 2)"
  $ run show
  [show] status 0
  Ctl   Model        (V)Ports  Drives   Units   NotOpt  RRate   VRate  BBU
  ------------------------------------------------------------------------
  c0    KV-S620-4    4         2        0       0       3       3      -        
  c1    KV-T720-8    8         1        0       0       3       3      -        
  c3    KV-V820-8p   0         0        0       0       3       3      -        
  Enclosure     Slots  Drives  Fans  TSUnits  PSUnits  Alarms   
  --------------------------------------------------------------
  /c3/e1        3      0       1     1        2        1        
  e0            4      2       2     1        1        
  e1            2      1       1     1        1        
  e2            2      0       2     0        0        
  err: (0x03:0x0204): Drive timeout
  err: 
  err: 
  $ run /c3 set rebuildrate=2
  [/c3 set rebuildrate=2] status 0
  Setting Rebuild task rate on /c3 to [2] (Faster I/O) ... Done.
  err: (0x03:0x0204): Drive timeout
  err: 
  err: 
  log: CLI [Set Rebuild Rate(controller=3, rate=2): Success]

A family 8 controller's enclosures are its own: the controller that
cannot be built is reported and left out with them, the command runs,
and the enclosure summary, which the manager reads for itself, still
lists its enclosure.

  $ arrange "$(no_port_count 3)"
  $ run show
  [show] status 0
  Ctl   Model        (V)Ports  Drives   Units   NotOpt  RRate   VRate  BBU
  ------------------------------------------------------------------------
  c0    KV-S620-4    4         2        0       0       3       3      -        
  c1    KV-T720-8    8         1        0       0       3       3      -        
  c2    KV-S620-2    2         0        0       0       3       3      -        
  Enclosure     Slots  Drives  Fans  TSUnits  PSUnits  Alarms   
  --------------------------------------------------------------
  /c3/e1        3      0       1     1        2        1        
  e0            4      2       2     1        1        
  e1            2      1       1     1        1        
  e2            2      0       2     0        0        
  e3            2      0       1     0        0        
  err: (0x03:0x0204): Drive timeout
  err: 
  err: 
  $ run /c3/e1 show
  [/c3/e1 show] status 1
  err: (0x03:0x0204): Drive timeout
  err: 
  err: 
  err: Error: (CLI:003) Specified controller does not exist.
  err: 
  err: 

An enclosure whose alarm list cannot be read (an SES enclosure listing
17 alarms, one more than an alarm id can number) cannot be built: below a
family 7 controller (e2) and below a family 6 one (e3, made an SES
enclosure here), the library's error ends the command, once: the change
asked for is not made.

  $ arrange '.machine.controllers[1].enclosures.list[1].alarms = 17'
  $ run /c0 set rebuildrate=2
  [/c0 set rebuildrate=2] status 1
  err: (0x0B:0x005F): Invalid alarm ID
  err: 
  err: 
  $ arrange '.machine.controllers[2].enclosures.protocol = "ses" | .machine.controllers[2].enclosures.list[0].alarms = 17'
  $ run show
  [show] status 1
  err: (0x0B:0x005F): Invalid alarm ID
  err: 
  err: 

Below a family 8 controller, the enclosure ends its controller's building
(reported: the first message), and then the manager's own reading of the
same enclosure for the summary, which ends the command (the second).

  $ arrange '.machine.controllers[3].enclosures.list[0].alarms = 17'
  $ run show
  [show] status 1
  err: (0x0B:0x005F): Invalid alarm ID
  err: 
  err: 
  err: (0x0B:0x005F): Invalid alarm ID
  err: 
  err: 

A fan, power supply, temperature sensor or slot list that cannot be read
is no failure of the enclosure: its line goes to standard output, the
list stays empty and the command runs. Here e0's fans (17), e1's power
supplies (17), e2's temperature sensors (33), e3's slots (129) and
/c3/e1's fans (17, read by the controller and by the summary).

  $ arrange '.machine.controllers[0].enclosures.list[0].fans = 17
  >   | .machine.controllers[1].enclosures.list[0].power_supplies = 17
  >   | .machine.controllers[1].enclosures.list[1].temp_sensors = 33
  >   | .machine.controllers[2].enclosures.list[0].slots = 129
  >   | .machine.controllers[3].enclosures.list[0].fans = 17'
  $ run show
  [show] status 0
  Error: Cannot get fan ID list from API
  Error: Cannot get fan ID list from API
  Error: Cannot get power supply ID list from API
  Error: Cannot get temp sensor ID list from API
  Error: Cannot get slot ID list from API
  Error: Cannot get fan ID list from API
  Ctl   Model        (V)Ports  Drives   Units   NotOpt  RRate   VRate  BBU
  ------------------------------------------------------------------------
  c0    KV-S620-4    4         2        0       0       3       3      -        
  c1    KV-T720-8    8         1        0       0       3       3      -        
  c2    KV-S620-2    2         0        0       0       3       3      -        
  c3    KV-V820-8p   0         0        0       0       3       3      -        
  Enclosure     Slots  Drives  Fans  TSUnits  PSUnits  Alarms   
  --------------------------------------------------------------
  /c3/e1        3      0       0     1        2        1        
  e0            4      2       0     1        1        
  e1            2      1       1     1        0        
  e2            2      0       2     0        0        
  e3            0      0       1     0        0        
