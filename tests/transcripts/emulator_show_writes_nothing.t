A show writes nothing: every show of every object, with each of its
attribute words and "all", leaves the host file as it was: its bytes, its
stamp (file number, size, modification and status-change times) and the
write count its lock file holds. An enclosure's show sets and sets back
each kind of identify indicator to learn which elements have one; the
emulated host holds what a request sets of them alone, and writes only
what is left changed, once: a user's identify before its line says
"Done." (element_identify_kept.t), anything else as the command ends.

  $ . "$TESTDIR/batch.sh"
  $ export KV_CLI_LOG=off KV_EMULATED_HOST="$PWD/host.json"
  $ kv_stamp() { stat -c '%i %s %y %z' host.json && od -An -tu8 -N8 host.json.lock; }
  $ kv_count() { od -An -tu8 -N8 host.json.lock | tr -d ' '; }

The shows, from the objects the host file describes: the machine's, every
controller's, the first unit's and the first drive's port of each, its
first phy and its battery, every enclosure's (under its controller and
below the host) and the first element of each kind in each enclosure;
each with "all" and the words of its views that "all" leaves out, and an
enclosure with each of its tables. (Every attribute word of every object
was tried one by one, each run traced for the system calls that replace
a file: none made one.)

  $ kv_objects() {
  >   jq -r --arg kind "$1" '
  >     .machine.controllers | to_entries[] | .key as $c | .value as $ctl | "/c\($c)" as $p |
  >     if $kind == "controllers" then $p
  >     elif $kind == "units" then [$ctl.units[]? | "\($p)/u\(.number)"][0] // empty
  >     elif $kind == "ports" then [$ctl.drives[]? | "\($p)/p\(.port)"][0] // empty
  >     elif $kind == "phys" then "\($p)/phy0"
  >     elif $kind == "bbu" then "\($p)/bbu"
  >     elif $kind == "enclosures" then $ctl.enclosures.list[]? | "\($p)/e\(.port)"
  >     elif $kind == "host enclosures" then $ctl.enclosures.list[]? | "/e\(.port)"
  >     else $ctl.enclosures.list[]? | "\($p)/e\(.port)/" + ("fan0", "slot0", "temp0", "pwrs0", "alm0", "door0")
  >     end' host.json
  > }
  $ kv_shows() {
  >   local kind=$1 words object word
  >   case $kind in
  >     machine) printf 'show\n'; printf 'show %s\n' ver alarms diag rebuild; return ;;
  >     controllers) words="all alarms phy dpmstat rebuild" ;;
  >     units|bbu) words=all ;;
  >     ports) words="all dpmstat" ;;
  >     enclosures) words="all fans temp pwrs alms slots" ;;
  >     elements) words=identify ;;
  >     *) words="" ;;
  >   esac
  >   for object in $(kv_objects "$kind"); do
  >     printf '%s show\n' "$object"
  >     for word in $words; do printf '%s show %s\n' "$object" "$word"; done
  >   done
  > }

All of a host's shows run at the prompt of one run, as typed, with a
folder standing at the temporary file's name: a show that wrote would end
the run there, with the line that names it. The host file is then as it
was before them.

  $ kv_table() {
  >   local kind before status kept
  >   : > shows.txt
  >   for kind in machine controllers units ports phys bbu enclosures "host enclosures" elements; do
  >     kv_shows "$kind" > "$kind.txt" && [ -s "$kind.txt" ] || return
  >     printf '%s %s, ' "$kind" "$(wc -l < "$kind.txt")"
  >     cat "$kind.txt" >> shows.txt
  >   done
  >   cp host.json before.json && before=$(kv_stamp) && mkdir -p host.json.tmp/trap
  >   "$KV_CLI" < shows.txt > out.txt 2>&1; status=$?
  >   rm -r host.json.tmp
  >   cmp -s host.json before.json && [ "$(kv_stamp)" = "$before" ] && kept=kept || kept=changed
  >   echo "$(wc -l < shows.txt) shows: status $status, host file $kept"
  >   [ "$status" = 0 ] || tail -1 out.txt
  > }

The default host: the newest controller's SES enclosure, the model-6
controller's SAF-TE backplane and the older-family controller. That
controller takes each event it reports off its queue, as the real one
does: the first show of its events writes the shorter queue, one version
for each event taken, and the queue stays empty for every run after.

  $ "$KV_CLI" help > /dev/null && cp host.json default.json && count=$(kv_count)
  $ "$KV_CLI" /c2 show alarms
  c2   -                           INFO      (0x0F:0x002B): Verify complete: Unit #0
  c2   -                           INFO      (0x0F:0x0029): Verify started: Unit #0
  
  $ echo "$(( $(kv_count) - count )) versions written"; jq -c '.machine.controllers[2].events' host.json
  2 versions written
  []
  $ kv_table
  machine 5, controllers 18, units 6, ports 9, phys 3, bbu 6, enclosures 14, host enclosures 2, elements 24, 87 shows: status 0, host file kept

The host of enclosures of every kind: SES enclosures of one sub-enclosure
and of two behind the newest controller, a SAF-TE one behind a model-6
controller, an oldest-generation controller and an older-family one
(without its request log, which the shows need not write).

  $ jq 'del(.request_log)' "$FIXTURES/enclosures/host.json" > host.json && "$KV_CLI" help > /dev/null
  $ kv_table
  machine 5, controllers 24, units 4, ports 6, phys 4, bbu 8, enclosures 21, host enclosures 3, elements 36, 111 shows: status 0, host file kept

A fault rule with a count is machine state, kept across runs: the show
that meets it spends it, and that run writes the rule's count, once; the
shows after it write nothing.

  $ jq '.faults = [{"match": {"layer": "firmware", "opcode": "0x12", "controller": 1}, "count": 1}]' \
  >   host.json > faulty.json && mv faulty.json host.json && count=$(kv_count)
  $ for run in 1 2 3; do "$KV_CLI" /c1 show > /dev/null 2>&1; echo "run $run: $(( $(kv_count) - count )) written"; done
  run 1: 1 written
  run 2: 1 written
  run 3: 1 written
  $ jq -c '.faults[0] | [.count, .fired]' host.json
  [0,1]

A show's test of an indicator sets it back also when its read-back
fails (here the read-back of temp0's identify, the eleventh pass-through
of the show): the element keeps the indicator it had.

  $ jq '.faults = [{"match": {"layer": "firmware", "controller": 0, "opcode": 16},
  >   "action": {"code": "0x0204"}, "skip": 10}]' default.json > host.json
  $ "$KV_CLI" /c0/e0/temp0 show | grep '^temp0 '; jq -c '[.machine.controllers[0].enclosures.list[0].temp_sensors[0].identify, .faults[0].fired]' host.json
  temp0         OK             27C(80F)        Off             
  [false,1]

A user's identify of an SES element other than a slot is written once, by
the command that sets it, and is there for every run after; an
enclosure's show, whose test of each element sets it and sets it back,
leaves it so and writes nothing.

  $ cp default.json host.json && count=$(kv_count)
  $ for element in fan0 temp0 pwrs0; do
  >   "$KV_CLI" /c0/e0/$element set identify=on
  >   echo "$(( $(kv_count) - count )) written so far"
  > done
  Setting Fan Identify on /c0/e0/fan0 to [on] ... Done.
  
  
  1 written so far
  Setting Temp Sensor Identify on /c0/e0/temp0 to [on] ... Done.
  
  
  2 written so far
  Setting Power Supply Identify on /c0/e0/pwrs0 to [on] ... Done.
  
  
  3 written so far
  $ "$KV_CLI" /c0/e0 show | grep -E '^(fan|temp|pwrs)0 '; echo "$(( $(kv_count) - count )) written"
  fan0        OK              ON      3      3000    On      
  temp0         OK             27C(80F)        On              
  pwrs0        OK             on     OK             OK             On      
  3 written
  $ jq -c '.machine.controllers[0].enclosures.list[0] | [.fans[0], .temp_sensors[0], .power_supplies[0]] | map(.identify)' host.json
  [true,true,true]

In a command file the identify is written before the next line is read,
and at the prompt before the prompt asks for it: a line too long for any
command, which ends the run before it runs, finds it written.

  $ long=$(head -c 140000 /dev/zero | tr '\0' x)
  $ printf '/c0/e0/fan1 set identify=on\n%s\n' "$long" > long.txt
  $ "$KV_CLI" -f long.txt > /dev/null 2>&1; echo "status $?"
  status 1
  $ printf '/c0/e0/fan2 set identify=on\n%s\n' "$long" | "$KV_CLI" > /dev/null 2>&1; echo "status $?"
  status 1
  $ jq -c '.machine.controllers[0].enclosures.list[0].fans | map(.identify)' host.json
  [true,true,true]

Two runs at once lose nothing: one shows the enclosure and clears and
sets fan0's identify, again and again; the other renames a unit and sets
fan1's speed. At the end the unit has the second run's last name, fan1
its last speed, fan0 the identify the first run left, and no other
element an identify the runs did not ask for.

  $ cp default.json host.json
  $ for i in $(seq 20); do
  >   printf '/c0/e0 show\n/c0/e0/fan0 set identify=off\n/c0/e0/fan0 set identify=on\n'
  > done > first.txt
  $ for i in $(seq 20); do printf '/c0/u0 set name=second%s\n/c0/e0/fan1 set speed=%s\n' $i $((i % 7 + 1)); done > second.txt
  $ "$KV_CLI" -f first.txt > first.out 2>&1 & first=$!
  $ "$KV_CLI" -f second.txt > second.out 2>&1; echo "second: status $?"
  second: status 0
  $ wait $first; echo "first: status $?"
  first: status 0
  $ cat first.out second.out | grep -e Done -e 'fan speed' | sed 's/\[[0-9a-z]*\]/[N]/' | sort | uniq -c
       20  Setting fan speed on /c0/e0/fan1 to [N]
       20 Naming unit /c0/u0 to [N] ... Done.
       40 Setting Fan Identify on /c0/e0/fan0 to [N] ... Done.
  $ kv_shown "/c0/u0 show name" "/c0/e0/fan1 show" "/c0/e0/fan0 show identify"
  [/c0/u0 show name]
  /c0/u0 name = second20             
  
  [/c0/e0/fan1 show]
  
                                      ---Speed--- 
  Fan         Status          State   Step   RPM     Identify
  ------------------------------------------------------------
  fan1        OK              ON      7      7000    Off     
  
  [/c0/e0/fan0 show identify]
  /c0/e0/fan0 Identify status = On
  
  $ jq -c '[.machine.controllers[0].enclosures.list[0] | .. | objects | select(.identify == true)] | length' host.json
  1
