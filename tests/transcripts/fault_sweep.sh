# Sourced by transcripts (". "$TESTDIR/fault_sweep.sh"): runs a command
# once for each of its controller requests in turn, with one fault rule
# failing that request alone. Needs jq.
#
# A sweep records the command's requests once, writes the host file of
# every run up front (sweep/N/host.json, the Nth run's folder, where its
# audit log and standard error go too), runs the command on each, and
# reads what every run left at the end in one jq pass: the command is the
# only process a run starts. A table of other runs takes the same steps
# (write_runs, run_files).

# record_requests HOST LOG WORD...
#   Runs WORD... on a copy of the host file HOST (host.json) with its
#   request log on, written to LOG; says so when the run fails, as the
#   rules made from its log would then not be the command's.
record_requests() {
  local host=$1 requests=$2 status=0
  shift 2
  rm -f "$requests" && jq --arg log "$requests" '.request_log = $log' "$host" > host.json
  KV_EMULATED_HOST=$PWD/host.json "$KV_CLI" "$@" > /dev/null 2> err < /dev/null || status=$?
  [ "$status" -eq 0 ] ||
    echo "the recorded run of $* failed, status $status: $(sed -n '/./{p;q}' err | tr -d '\r')"
}

# The firmware requests and older-family packets of a request log.
sweep_requests='[.[] | select(.op == "request" and (.kind == "firmware" or .kind == "prane"))]'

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
    '"$sweep_requests"' | . as $all
    | range('"$1"'; length) as $i | $all[$i] as $r
    | ([$all[:$i][] | select(key == ($r | key))] | length) as $skip | $r | select('"$2"')
    | {match: ({layer: "firmware", kind, opcode, controller, table, parameter} | with_entries(select(.value != null))),
       action: {code: "0x0204"}, skip: $skip,
       label: "\(.opcode | hex(2))\(if .table then " \(.table | hex(4)) \(.parameter)" else "" end) #\($skip + 1)"}' \
    requests.jsonl > rules.jsonl
}

# write_runs FILE
#   Writes sweep/N/host.json from the Nth line of FILE (a host file on
#   each line) and sets runs to the list of those folders, in order.
write_runs() {
  local hosts i
  mapfile -t hosts < "$1"
  runs=()
  for i in "${!hosts[@]}"; do runs+=("sweep/$((i + 1))"); done
  rm -rf sweep && mkdir -p "${runs[@]}"
  for i in "${!hosts[@]}"; do printf '%s\n' "${hosts[i]}" > "${runs[i]}/host.json"; done
}

# fault_hosts HOST
#   Writes the host file of a run for each rule of rules.jsonl, in order
#   (write_runs): HOST with that rule (its label dropped) its one fault
#   rule.
fault_hosts() {
  jq -c --slurpfile rules rules.jsonl '$rules[] as $r | .faults = [$r | del(.label)]' "$1" > hosts.jsonl
  write_runs hosts.jsonl
}

# run_each WORD...
#   Runs WORD... once in each folder of runs, on its host file, standard
#   error to its file "err" and its exit status to "status". No run reads
#   the standard input of the loop.
run_each() {
  local run
  for run in "${runs[@]}"; do
    KV_EMULATED_HOST=$PWD/$run/host.json "$KV_CLI" "$@" > /dev/null 2> "$run/err" < /dev/null
    echo $? > "$run/status"
  done
}

# run_files NAME...
#   Sets files to the options that give jq the files NAME of every run
#   that wrote them, as $ARGS.named["sweep/N/NAME"]: a JSON file (*.json,
#   *.jsonl) as the list of its values, any other as its text.
run_files() {
  local run name
  files=()
  for run in "${runs[@]}"; do
    for name in "$@"; do
      if [ ! -e "$run/$name" ]; then continue; fi
      case $name in
        *.json | *.jsonl) files+=(--slurpfile "$run/$name" "$run/$name") ;;
        *) files+=(--rawfile "$run/$name" "$run/$name") ;;
      esac
    done
  done
}

# sweep_report FILE JQ [ARG...]
#   Prints a line for each rule of rules.jsonl, from one jq pass over
#   every run's host file and its file FILE (a name in the run's folder,
#   e.g. err): the rule's label, ":", " (fired N)" when the run's rule did
#   not fire exactly once, and what JQ makes of the run. JQ may call
#   lines(NAME) (the lines of the run's file NAME, none for a file the run
#   did not write) and host (the run's host file after the run). ARGs go
#   to jq before the program.
sweep_report() {
  local file=$1 program=$2 files
  shift 2
  run_files host.json status "$file"
  jq -nr --slurpfile rules rules.jsonl "$@" "${files[@]}" '
    $rules | to_entries[] | "sweep/\(.key + 1)" as $run
    | def lines($name): $ARGS.named["\($run)/\($name)"] // "" | split("\n");
      def host: $ARGS.named["\($run)/host.json"][0];
      "\(.value.label):\(host.faults[0].fired | if . == 1 then "" else " (fired \(.))" end) \('"$program"')"'
}

# rescan_sweep HOST C
#   Rescans /cC of the host file HOST once with its request log on, then
#   once for each request from the first import scan (0x07) on. Prints
#   one line per request: its label, the rescan's result in the audit log,
#   the units the audit log names and the units that came into the host
#   file. Needs the audit log on (KV_CLI_LOG) and $log naming it (relative
#   to the host file's folder).
rescan_sweep() {
  record_requests "$1" requests.jsonl /c$2 rescan
  fault_rules 'map(.opcode == 7) | index(true)' true
  fault_hosts "$1"
  run_each /c$2 rescan
  sweep_report "$log" '
      (first(lines($log)[0] // "" | capture(".*\\): (?<word>[A-Za-z]*)").word) // "") as $result
      | (lines($log) | map(capture("Rescan found unit (?<n>[0-9]*)") | "u\(.n)") | join(",")) as $named
      | ([host.machine.controllers[$c].units[].number] - [$old[0].machine.controllers[$c].units[].number]
         | map("u\(.)") | join(",")) as $imported
      | "\($result), named [\($named)], imported [\($imported)]"' \
    --arg log "$log" --argjson c "$2" --slurpfile old "$1"
}

# read_sweep HOST WORD...
#   Runs the command WORD... on the host file HOST once with its request
#   log on, then once for each parameter read (opcode 0x12) it sends after
#   the requests that "WORD1 help" sends too (finding the controllers).
#   Prints one line per read: its label and the first line the command
#   wrote to standard error; without one, "Done" when it succeeded all the
#   same, "status N, nothing said" when it failed without a word (as a
#   wine process that cannot start does).
read_sweep() {
  local host=$1
  shift
  record_requests "$host" help.jsonl "$1" help
  record_requests "$host" requests.jsonl "$@"
  fault_rules "$(jq -s "$sweep_requests | length" help.jsonl)" '.opcode == 18'
  fault_hosts "$host"
  run_each "$@"
  sweep_report err '(lines("err") | map(gsub("\r"; "")) | first(.[] | select(. != "")))
    // (lines("status")[0] | if . == "0" then "Done" else "status \(.), nothing said" end)'
}
