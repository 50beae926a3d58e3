# Sourced by transcripts (". "$TESTDIR/rescan_sweep.sh").
#
# rescan_sweep HOST C
#   Rescans /cC of the host file HOST once with its request log on, then
#   once for each firmware request or older-family packet from the first
#   import scan (0x07) on, on a fresh copy of HOST with one fault rule
#   failing that request alone (code 0x0204, its skip the count of the
#   same requests to that controller before it). Prints one line per
#   request: the opcode (table and parameter of a parameter read) and the
#   request's count, " (fired N)" when the rule did not fire exactly once,
#   the rescan's result in the audit log, the units the audit log names
#   and the units that came into the host file. Needs jq; the audit log
#   on (KV_CLI_LOG) and $log naming it.
rescan_sweep() {
  local rule result named imported fired
  rm -f requests.jsonl && jq '.request_log = "requests.jsonl"' "$1" > host.json
  KV_EMULATED_HOST=$PWD/host.json "$KV_CLI" /c$2 rescan > /dev/null && rm -f "$log"
  jq -c -s 'def hex(n): "0x" + ([range(n - 1; -1; -1) as $d | (. / pow(16; $d) | floor) % 16
        | "0123456789ABCDEF"[.:. + 1]] | join(""));
    [.[] | select(.op == "request" and (.kind == "firmware" or .kind == "prane"))] | . as $all
    | range(map(.opcode == 7) | index(true); length) as $i | $all[$i] as $r
    | ([$all[:$i][] | select([.kind, .controller, .opcode, .table, .parameter] == [$r.kind, $r.controller, $r.opcode, $r.table, $r.parameter])]
       | length) as $skip | $r
    | {match: ({layer: "firmware", kind, opcode, controller, table, parameter} | with_entries(select(.value != null))),
       action: {code: "0x0204"}, skip: $skip,
       label: "\(.opcode | hex(2))\(if .table then " \(.table | hex(4)) \(.parameter)" else "" end) #\($skip + 1)"}' \
    requests.jsonl > rules.jsonl
  while read -r rule; do
    jq --argjson r "$rule" '.faults = [$r | del(.label)]' "$1" > host.json
    KV_EMULATED_HOST=$PWD/host.json "$KV_CLI" /c$2 rescan > /dev/null 2>&1
    result=$(sed -n '1s/.*): \([A-Za-z]*\).*/\1/p' "$log")
    named=$(sed -n 's/.*Rescan found unit \([0-9]*\).*/u\1/p' "$log" | paste -sd, -)
    imported=$(jq -r --slurpfile old "$1" --argjson c "$2" '[.machine.controllers[$c].units[].number]
      - [$old[0].machine.controllers[$c].units[].number] | map("u\(.)") | join(",")' host.json)
    fired=$(jq '.faults[0].fired' host.json | sed 's/^1$//; s/..*/ (fired &)/')
    echo "$(jq -r .label <<< "$rule"):$fired $result, named [$named], imported [$imported]"
    rm -f "$log"
  done < rules.jsonl
}
