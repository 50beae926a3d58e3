The built-in default host: a newest-generation controller with an SES
enclosure, a model-6 controller with a SAF-TE backplane, and an
older-family controller with a mirror of its two drives.

  $ . "$TESTDIR/batch.sh"
  $ export KV_EMULATED_HOST="$PWD/host.json"
  $ "$KV_CLI" show 2>err; echo "status $?"; cat err
  
  Ctl   Model        (V)Ports  Drives   Units   NotOpt  RRate   VRate  BBU
  ------------------------------------------------------------------------
  c0    KV-V820-12p  12        12       4       2       3       3      OK       
  c1    KV-S620RE-4H 4         3        2       1       3       3      -        
  c2    KV-P300-2HB  2         2        1       0       3       -      -        
  
  Enclosure     Slots  Drives  Fans  TSUnits  PSUnits  Alarms   
  --------------------------------------------------------------
  /c0/e0        8      8       3     3        2        1        
  e0            4      3       2     2        1        
  
  status 0
  $ "$KV_CLI" /c2 show 2>&1 | tail -3
  p0     OK               u0     232.88 GB   488397168     TQ0P004411          
  p1     OK               u0     232.88 GB   488397168     TQ0P004412          
  

Each controller's memory, which the controller reports in bytes.

  $ kv_outputs "/c0 show memory" "/c1 show memory" "/c2 show memory"
  /c0 Available Memory = 512MB
  
  /c1 Available Memory = 224MB
  
  /c2 Available Memory = 32MB
  

A controller object reads each identity text from the controller once per
command, however often the command shows it. (The serial number is read
once more by the library's discovery of the controllers.)

  $ sed -i 's/^  "format": 1,$/  "format": 1,\n  "request_log": "requests.jsonl",/' host.json
  $ "$KV_CLI" /c0 show model firmware bios monitor serial pcb pchip achip model firmware bios monitor serial pcb pchip achip 2>/dev/null | sort | uniq -c
        1 
        2 /c0 ACHIP Version = 1.30
        2 /c0 Bios Version = KB62 7.04.00.007
        2 /c0 Boot Loader Version = KL62 7.04.00.003
        2 /c0 Firmware Version = KF62 7.30.00.058
        2 /c0 Model = KV-V820-12p
        2 /c0 PCB Version = Rev 032
        2 /c0 PCHIP Version = 1.30
        2 /c0 Serial Number = KVS26021-180274
  $ grep '"table":1026' requests.jsonl | grep '"controller":0' | grep -o '"parameter":[0-9]*' | sort | uniq -c
        1 "parameter":11
        1 "parameter":14
        1 "parameter":2
        1 "parameter":3
        1 "parameter":4
        1 "parameter":5
        1 "parameter":6
        1 "parameter":7
        1 "parameter":8
        2 "parameter":9

Each newer-family controller sits on the bus of its generation: the
newest on PCI Express, the model-6 one on PCI-X, which tells it from its
PCI Express sibling. An image made for the newest generation (SRL 36 and
later are for PCI Express parts) flashes on c0 as it is; c1 takes an
image of its own below SRL 36 and refuses one made for PCI Express.

  $ kv_outputs "/c0 show ctlbus" "/c1 show ctlbus"
  /c0 Controller Bus Type = PCIe
  /c0 Controller Bus Width = 8 lanes
  /c0 Controller Bus Speed = 5.0 Gbps/lane
  
  /c1 Controller Bus Type = PCIX
  /c1 Controller Bus Width = 64 bits
  /c1 Controller Bus Speed = 133 Mhz
  
  $ img() { perl "$FIXTURES/firmware/mkimage.pl" "$@"; }
  $ img newest.img size=4096 arch=8 srl=38 lowest=35 version="KF62 7.40.00.001"
  $ img pcix.img size=4096 arch=6 srl=35 lowest=30 version="KF62 1.05.00.001"
  $ img pcie.img size=4096 arch=6 srl=36 lowest=30 version="KF62 1.06.00.001"
  $ for t in c0:newest.img c1:pcix.img c1:pcie.img; do
  >   "$KV_CLI" /${t%%:*} update fw=${t#*:} force 2>&1 | grep -v '^$'; echo "status ${PIPESTATUS[0]}"
  > done
  Examining compatibility data from firmware image and /c0 ... Done.
  Downloading the firmware from file newest.img ... Done. 
  The new image will take effect after reboot.
  status 0
  Examining compatibility data from firmware image and /c1 ... Done.
  Downloading the firmware from file pcix.img ... Done. 
  The new image will take effect after reboot.
  status 0
  Examining compatibility data from firmware image and /c1 ... Failed.
  (0x0B:0x0068): Incompatible firmware architecture.
  status 1
  $ kv_outputs "/c0 show firmware" "/c1 show firmware"
  /c0 Firmware Version = KF62 7.40.00.001
  
  /c1 Firmware Version = KF62 1.05.00.001
  

A report or table that fails halfway leaves the lines it printed before
the failure, each whole: a line is printed once every read it shows is
done. Each row fails one read of controller 0 from the rule's "skip"-th
match on; what follows the output (the status here) starts a line of its
own. The RAID-10 u0 gets a rebuilding mirror, whose subunit line in the
detail report carries a percentage.

  $ jq 'del(.request_log) | .machine.host_name = "kvhost" | .machine.controllers[0].units[0].subunits = [{"state": "ok"}, {"state": "rebuilding", "progress": 30, "member": 1}]' host.json > f.json && mv f.json host.json
  $ while read -r style skip match words; do
  >   jq --argjson m "$match" --argjson s "$skip" '.faults = [{"match": ({"layer": "firmware", "controller": 0} + $m), "action": {"code": "0x0204"}, "count": "always", "skip": $s}]' host.json > f.json && mv f.json host.json
  >   echo "[$words]"
  >   { KV_CLI_STYLE=$style "$KV_CLI" $words 2>/dev/null; echo "[status $?]"; } | grep -v '^$' | tail -2
  > done <<'ROWS'
  > old 8 {"table":"0x0301","parameter":9} info c0 u1
  > old 16 {"table":"0x0300","parameter":9} info c0 u0
  > new 2 {"table":"0x0301","parameter":9} /c0/u1 show name status
  > new 15 {"opcode":16} /c0/e0/temp0 show
  > ROWS
  [info c0 u1]
  \tSubunit 0:    CBOD: OK (esc)
  [status 1]
  [info c0 u0]
  \t\tLogical  Port: 1 (esc)
  [status 1]
  [/c0/u1 show name status]
  /c0/u1 name = files                
  [status 1]
  [/c0/e0/temp0 show]
  --------------------------------------------------------
  [status 1]

At the prompt, each prompt after a failed command starts a line of its
own (the input is not echoed: a command's output follows its prompt).
Here the battery's status can be read once only, which ends its table
before its row; c1's drive count cannot be read, which ends the
controller list after c0's row, nor can c0's event capture host mask;
and the drive statistics of p5 cannot be read, which ends each
statistics table after p4's row.

  $ jq '.faults = [
  >   {"match": {"layer": "firmware", "controller": 0, "table": 6, "parameter": 65}, "action": {"code": "0x0204"}},
  >   {"match": {"layer": "firmware", "controller": 1, "table": 2, "parameter": 2}, "action": {"code": "0x0204"}, "count": "always"},
  >   {"match": {"layer": "firmware", "controller": 0, "table": "0x0407", "parameter": 10}, "action": {"code": "0x0204"}, "count": "always"},
  >   {"match": {"layer": "firmware", "controller": 0, "table": "0x0105"}, "action": {"code": "0x0204"}, "count": "always"}]' host.json > f.json && mv f.json host.json
  $ printf '%s\n' "/c0/bbu show" "show" "/c0 show capture=debug hostmask" "/c0 show pmstat" "/c0 show pmstat type=ext" "/c0 show dpmstat type=ra" "/c0/p5 show dpmstat type=ra" | "$KV_CLI" 2>/dev/null | grep -B1 'kvhost>'
  //kvhost> 
  --
  ---------------------------------------------------------------------------
  //kvhost> 
  --
  c0    KV-V820-12p  12        12       4       3       3       3      OK       
  //kvhost> //kvhost> Drive Performance Monitor Configuration for /c0 ...
  --
  p4     OK               u1     0       0       0.000        0         
  //kvhost> Extended Drive Statistics for /c0 ...
  --
  p4     0         0         0          0         0         0          0         
  //kvhost> Drive Performance Monitor Configuration for /c0 ...
  --
  p4     OK               u1     0       0       0.000        0         
  //kvhost> 
  --
  ---------------------------------------------------------------------
  //kvhost> 
