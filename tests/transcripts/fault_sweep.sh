# Sourced by transcripts (". "$TESTDIR/fault_sweep.sh"): runs a command
# once for each of its controller requests in turn, with one fault rule
# failing that request alone. Needs jq.
#
# fault_rules FROM SELECT
#   Writes rules.jsonl from requests.jsonl (a request log): one rule for
#   each of its firmware requests and older-family packets from index FROM
#   (a jq expression on the list of them) on, of those SELECT (a jq
#   condition on a request) holds for. Each rule fails its request with code 0x0204: its match
#   names the request's kind, controller, opcode, table and parameter,
#   its skip is the count of the same requests before it. Its "label"
#   (not a rule's field: drop it before use) names the request: the
#   opcode, table and parameter of a parameter read, and its count.
fault_rules() {
  jq -c -s 'def hex(n): "0x" + ([range(n - 1; -1; -1) as $d | (. / pow(16; $d) | floor) % 16
        | "0123456789ABCDEF"[.:. + 1]] | join(""));
    def key: [.kind, .controller, .opcode, .table, .parameter];
    [.[] | select(.op == "request" and (.kind == "firmware" or .kind == "prane"))] | . as $all
    | range('"$1"'; length) as $i | $all[$i] as $r
    | ([$all[:$i][] | select(key == ($r | key))] | length) as $skip | $r | select('"$2"')
    | {match: ({layer: "firmware", kind, opcode, controller, table, parameter} | with_entries(select(.value != null))),
       action: {code: "0x0204"}, skip: $skip,
       label: "\(.opcode | hex(2))\(if .table then " \(.table | hex(4)) \(.parameter)" else "" end) #\($skip + 1)"}' \
    requests.jsonl > rules.jsonl
}

# fault_host HOST RULE
#   Writes host.json: HOST with RULE (a line of rules.jsonl) its one fault
#   rule.
fault_host() {
  jq --argjson r "$2" '.faults = [$r | del(.label)]' "$1" > host.json
}

# fault_fired
#   " (fired N)" when the rule of host.json did not fire exactly once.
fault_fired() {
  jq '.faults[0].fired' host.json | sed 's/^1$//; s/..*/ (fired &)/'
}

# run_said STATUS
#   What a run that ended with STATUS said: the first line it wrote to
#   standard error (in err), else "Done" when it succeeded. A run that
#   failed without a word is told apart from one that succeeded: "status
#   N, nothing said".
run_said() {
  local said
  said=$(sed -n '/./{p;q}' err | tr -d '\r')
  if [ -n "$said" ]; then echo "$said"
  elif [ "$1" -eq 0 ]; then echo Done
  else echo "status $1, nothing said"
  fi
}

# recorded WORD...
#   Runs the command WORD... on host.json as it records the request log;
#   says so when it fails, as the rules made from its log would then not
#   be the command's.
recorded() {
  local status
  KV_EMULATED_HOST=$PWD/host.json "$KV_CLI" "$@" > /dev/null 2> err < /dev/null
  status=$?
  [ "$status" -eq 0 ] || echo "the recorded run of $* failed: $(run_said "$status")"
}

# rescan_sweep HOST C
#   Rescans /cC of the host file HOST once with its request log on, then
#   once for each request from the first import scan (0x07) on. Prints
#   one line per request: its label, the rescan's result in the audit log,
#   the units the audit log names and the units that came into the host
#   file. Needs the audit log on (KV_CLI_LOG) and $log naming it.
rescan_sweep() {
  local rule result named imported
  rm -f requests.jsonl && jq '.request_log = "requests.jsonl"' "$1" > host.json
  recorded /c$2 rescan
  rm -f "$log"
  fault_rules 'map(.opcode == 7) | index(true)' true
  while read -r rule; do
    fault_host "$1" "$rule"
    KV_EMULATED_HOST=$PWD/host.json "$KV_CLI" /c$2 rescan > /dev/null 2>&1 < /dev/null
    result=$(sed -n '1s/.*): \([A-Za-z]*\).*/\1/p' "$log")
    named=$(sed -n 's/.*Rescan found unit \([0-9]*\).*/u\1/p' "$log" | paste -sd, -)
    imported=$(jq -r --slurpfile old "$1" --argjson c "$2" '[.machine.controllers[$c].units[].number]
      - [$old[0].machine.controllers[$c].units[].number] | map("u\(.)") | join(",")' host.json)
    echo "$(jq -r .label <<< "$rule"):$(fault_fired) $result, named [$named], imported [$imported]"
    rm -f "$log"
  done < rules.jsonl
}

# read_sweep HOST WORD...
#   Runs the command WORD... on the host file HOST once with its request
#   log on, then once for each parameter read (opcode 0x12) it sends after
#   the requests that "WORD1 help" sends too (finding the controllers).
#   Prints one line per read: its label and what the run said (run_said).
#   The runs read nothing of the list of rules the loop reads.
read_sweep() {
  local host=$1 rule first status
  shift
  rm -f requests.jsonl && jq '.request_log = "requests.jsonl"' "$host" > host.json
  recorded "$1" help
  first=$(jq -s '[.[] | select(.op == "request" and (.kind == "firmware" or .kind == "prane"))] | length' requests.jsonl)
  rm requests.jsonl && jq '.request_log = "requests.jsonl"' "$host" > host.json
  recorded "$@"
  fault_rules "$first" '.opcode == 18'
  while read -r rule; do
    fault_host "$host" "$rule"
    KV_EMULATED_HOST=$PWD/host.json "$KV_CLI" "$@" > /dev/null 2> err < /dev/null
    status=$?
    echo "$(jq -r .label <<< "$rule"):$(fault_fired) $(run_said "$status")"
  done < rules.jsonl
}
