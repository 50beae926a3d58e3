The drive table row is printed once every cell it shows is read: a read
that fails on the way leaves the rows before it whole, and the error (or
the next prompt) starts a line of its own. The newest family reads the
type, phy and slot cells as it composes the row; the other families
(c1, family 6, and the older-family c2) read each cell before any of it.
On the default host, each rule fails one read of a drive's row: p1's phy
number, p4's drive type (its second read), and the unit lookups of c1's
and c2's p0.

  $ export KV_EMULATED_HOST="$PWD/host.json"
  $ "$KV_CLI" show > /dev/null
  $ jq '.machine.host_name = "kvhost"' host.json > default.json
  $ while read -r rule words; do
  >   jq --argjson r "$rule" '.faults = [$r + {"action": {"code": "0x0204"}}]' default.json > host.json
  >   echo "[$words]"
  >   "$KV_CLI" $words 2>err | tail -1; echo "[status ${PIPESTATUS[0]}]"; head -1 err
  > done <<'ROWS'
  > {"match":{"layer":"firmware","controller":0,"opcode":"0x12","table":"0x0201","parameter":32},"count":"always"} /c0 show
  > {"match":{"layer":"firmware","controller":0,"opcode":"0x12","table":"0x0201","parameter":32},"count":"always"} /c0/p1 show
  > {"match":{"layer":"firmware","controller":0,"opcode":"0x12","table":"0x0201","parameter":32},"count":"always"} /c0 show all
  > {"match":{"layer":"firmware","controller":0,"opcode":"0x12","table":"0x0204","parameter":24},"skip":1} /c0/p4 show
  > {"match":{"layer":"firmware","controller":1,"opcode":"0x12","table":"0x0003","parameter":3},"skip":4} /c1/p0 show
  > {"match":{"layer":"firmware","controller":2,"opcode":"0x12","table":"0x0300","parameter":5},"skip":2} /c2/p0 show
  > ROWS
  [/c0 show]
  p0    OK             u0   931.51 GB SATA  0   -            Torvex TX1000-S7    
  [status 1]
  (0x03:0x0204): Drive timeout
  [/c0/p1 show]
  ------------------------------------------------------------------------------
  [status 1]
  (0x03:0x0204): Drive timeout
  [/c0 show all]
  p0    OK             u0   931.51 GB SATA  0   -            Torvex TX1000-S7    
  [status 1]
  (0x03:0x0204): Drive timeout
  [/c0/p4 show]
  ------------------------------------------------------------------------------
  [status 1]
  (0x03:0x0204): Drive timeout
  [/c1/p0 show]
  ---------------------------------------------------------------
  [status 1]
  (0x03:0x0204): Drive timeout
  [/c2/p0 show]
  ---------------------------------------------------------------
  [status 1]
  (0x12:0x0004): Prane driver message not found

At the prompt, the prompt after the failed table starts a line of its
own.

  $ jq '.faults = [{"match": {"layer": "firmware", "controller": 0, "opcode": "0x12", "table": "0x0201", "parameter": 32}, "action": {"code": "0x0204"}, "count": "always"}]' default.json > host.json
  $ printf '/c0 show\n' | "$KV_CLI" 2>&1 | tail -4
  p0    OK             u0   931.51 GB SATA  0   -            Torvex TX1000-S7    
  (0x03:0x0204): Drive timeout
  
  //kvhost>  (no-eol)
