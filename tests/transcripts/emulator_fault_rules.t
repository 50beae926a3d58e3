Fault rules in the host file make requests fail the way the machine would.
A controller whose serial-number probe fails gets no number: the next one
moves up, and the rule's firings are kept in the host file.

  $ cp "$FIXTURES/integration/newer_pair.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ sed -i 's/"faults": \[\]/"faults": [ { "match": { "layer": "firmware", "opcode": "0x12", "table": "0x0402", "parameter": 9, "controller": 1 }, "action": { "status": 1, "code": "0x0204" }, "count": "always" } ]/' host.json
  $ "$KV_CLI" /c1 show
  Error: (CLI:003) Specified controller does not exist.
  
  
  [1]
  $ grep '"parameter":9' requests.jsonl | head -2 | grep -o '"controller":[0-9]*\|"result":"[a-z_]*"'
  "controller":1
  "result":"firmware_error"
  "controller":0
  "result":"ok"
  $ grep -q '"fired": [1-9]' host.json && echo fired
  fired

A rule that has fired its count is spent and stays in the file with count 0.

  $ cp "$FIXTURES/integration/newer_pair.json" host.json && rm requests.jsonl
  $ sed -i 's/"faults": \[\]/"faults": [ { "match": { "layer": "os", "kind": "open", "controller": 0 }, "action": { "os_error": 5 }, "count": 1 } ]/' host.json
  $ "$KV_CLI" cf //kvhost
  
  $ grep -o '"count": [0-9]*' host.json
  "count": 0
  $ grep '"op":"open"' requests.jsonl | grep '"error":5' | grep -c '"result":"os_error"'
  1

A rule that counts down on every close (run as a change while it may
fire). A host file marked read-only keeps its count in memory for the
run: a show works, a change is refused, and the file is as it was. When
the count cannot be written (a folder at the temporary file's name), the
close reports nothing itself (the OS layer closes in destructors): the
next call ends the run with one line, and the program does not abort.

  $ cp "$FIXTURES/integration/newer_pair.json" host.json && rm -f requests.jsonl
  $ jq '.faults = [{"match": {"layer": "os", "kind": "close"}, "action": {}, "skip": 100000, "count": "always"}]' host.json > h.json && mv h.json host.json
  $ cp host.json before.json && chmod 0444 host.json
  $ run() { "$KV_CLI" "$@" > out.txt 2> err.txt; echo "status $?"; sed 's|^.*[/\\]host\.json|host.json|' err.txt; }
  $ run /c0 show autorebuild; cat out.txt
  status 0
  /c0 Auto-Rebuild Policy = on
  
  $ run /c0 set autorebuild=off
  status 1
  host.json: cannot change the emulated host file: the file is read-only
  $ cmp -s host.json before.json && echo "as it was"
  as it was
  $ chmod 0644 host.json && mkdir host.json.tmp
  $ run /c0 show autorebuild
  status 1
  host.json.tmp: cannot write the emulated host file: (Is a directory|Access (is )?denied. \(Windows error 5\)) (re)
  $ rmdir host.json.tmp && run /c0 show autorebuild
  status 0
  $ jq '.faults[0].skip < 100000' host.json
  true

The older family's driver fails a request in the packet's status byte, all
that its library reads: a driver rule's "return_code" there is that byte,
which the library reports as that driver's error, as it does the
controller's status (here of the unit states' read as the controller is
built).

  $ cp "$FIXTURES/integration/newer_pair.json" host.json
  $ jq '.machine.controllers += [{"device_type": 1, "identity": {"model": "KV-P300-2HB"}}]
  >     | .faults = [{"match": {"layer": "driver", "kind": "prane", "controller": 2,
  >                             "table": 3, "parameter": 3},
  >                   "action": {"return_code": "0x20"}, "count": "always"}]' host.json > h.json && mv h.json host.json
  $ rm -f requests.jsonl && "$KV_CLI" /c2 show; echo "status $?"
  (0x12:0x0020): Prane driver message not found
  
  
  Error: (CLI:003) Specified controller does not exist.
  
  
  status 1
  $ jq -r 'select(.controller == 2 and .table == 3) | "\(.result) \(.error)"' requests.jsonl | sort -u
  driver_error 32

A close is matched by its controller, as its open is. The older family's
operations do not look at a close's result; the request log shows which
closes failed.

  $ jq '.faults = [{"match": {"layer": "os", "kind": "close", "controller": 2},
  >                 "action": {"os_error": 6}, "count": "always"}]' host.json > h.json && mv h.json host.json
  $ rm -f requests.jsonl && "$KV_CLI" /c2 show model
  /c2 Model = KV-P300-2HB
  
  $ jq -r 'select(.op == "close" and .controller != null) | "\(.controller) \(.result)"' requests.jsonl | sort -u
  0 ok
  1 ok
  2 os_error

A rule that could never fire, or would fire and change nothing, stops
every run in one line that names it, and the file stays as it was: here
a controller the host lacks (it has three). A short reply cuts only a
reply longer than itself: a driver rule of kind "firmware" whose short
reply is longer than any request a show sends lets the show run as it
would without it, and stays unfired.

  $ cp "$FIXTURES/integration/newer_pair.json" host.json
  $ jq '.machine.controllers += [{}] | .faults = [{"match": {"layer": "firmware", "controller": 7},
  >                                                "action": {"code": "0x0204"}}]' host.json > h.json && mv h.json host.json
  $ cp host.json before.json && run /c0 show model
  status 1
  host.json: faults[0].match.controller: no controller 7 on a host of 3 controllers
  $ cmp -s host.json before.json && echo "as it was"
  as it was
  $ jq '.faults = [{"match": {"layer": "driver", "kind": "firmware"}, "action": {"short_reply": 100000}}]' \
  >   "$FIXTURES/integration/newer_pair.json" > host.json
  $ run /c0 show model; cat out.txt
  status 0
  /c0 Model = KV-S620RE-4HBQH
  
  $ jq -c '.faults[0] | [.count, .fired]' host.json
  [null,null]

A spent rule (count 0) fires no more, but a skip it still has counts the
matching requests down, each written as it moves; once nothing is left
to skip, a show writes nothing. Each show reads the serial-number
parameter of both controllers.

  $ cp "$FIXTURES/integration/newer_pair.json" host.json
  $ jq '.faults = [{"match": {"layer": "firmware", "opcode": "0x12", "table": "0x0402", "parameter": 9},
  >                 "action": {"code": "0x0204"}, "count": 0, "skip": 3}]' host.json > h.json && mv h.json host.json
  $ run /c0 show model; cat out.txt
  status 0
  /c0 Model = KV-S620RE-4HBQH
  
  $ jq -c '.faults[0] | [.count, .skip, .fired]' host.json
  [0,1,null]
  $ run /c0 show model; jq -c '.faults[0] | [.count, .skip, .fired]' host.json
  status 0
  [0,0,null]
  $ cp host.json before.json && run /c0 show model && cmp -s host.json before.json && echo "nothing written"
  status 0
  nothing written

A live rule's skip counts down across runs the same way, written with
each matching request, and the rule fires on the request after: here the
serial-number probe of controller 1, one per show, skipped twice; the
third show fails it, and the controller gets no number.

  $ jq '.faults = [{"match": {"layer": "firmware", "opcode": "0x12", "table": "0x0402", "parameter": 9,
  >                           "controller": 1}, "action": {"code": "0x0204"}, "skip": 2}]' \
  >   "$FIXTURES/integration/newer_pair.json" > host.json
  $ for show in 1 2 3; do "$KV_CLI" /c1 show model; echo "status $?"; jq -c '.faults[0] | [.count, .skip, .fired]' host.json; done
  /c1 Model = KV-V820-8p
  
  status 0
  [null,1,null]
  /c1 Model = KV-V820-8p
  
  status 0
  [null,0,null]
  Error: (CLI:003) Specified controller does not exist.
  
  
  status 1
  [0,0,1]
