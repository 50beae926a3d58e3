A user's identify of an SES fan, power supply or temperature sensor is
written under the lock before its progress line says "Done.", as every
other change is; only what an enclosure's show sets and sets back stays
unwritten (emulator_show_writes_nothing.t). The default host's SES
enclosure /c0/e0 has each kind, and a slot, whose identify was always
written at once.

  $ export KV_CLI_LOG=off KV_EMULATED_HOST="$PWD/host.json"
  $ "$KV_CLI" help > /dev/null && cp host.json default.json
  $ kv_identify() {
  >   jq -r --arg kind "${1%%[0-9]*}" --argjson n "${1##*[a-z]}" '
  >     .machine.controllers[0].enclosures.list[0]
  >     | {fan: .fans, pwrs: .power_supplies, temp: .temp_sensors, slot: .slots}[$kind]
  >     | if type == "array" then .[$n].identify // false else false end' host.json
  > }

A run killed (kill -9, as a crash or the machine going down ends it) the
moment its output shows "Done." has written the change: as one command,
as a line of a command file and typed at the prompt on a terminal. The
kill meets a live run: the command file is a FIFO that the shell holds
open, so that the run waits for its next line, and the prompt waits for
the next typed line; a run of one command, which ends by itself just
after its "Done.", is run again (from the default host) until the kill
meets it before its end (its status is the kill's), a hundred runs at
most. No shell's line about the kill or the wait reaches the transcript.

  $ kv_kill_at_done() (  # runs "$@", killed at its "Done."; the run's status
  >   rm -f out.fifo && mkfifo out.fifo
  >   "$@" > out.fifo 2>&1 & pid=$!
  >   while IFS= read -r line; do
  >     case $line in *Done.*) kill -KILL "$pid"; break;; esac
  >   done < out.fifo
  >   wait "$pid"
  > ) 2> /dev/null
  $ kv_one_command() {  # until the kill meets the live run
  >   for try in $(seq 100); do
  >     cp default.json host.json
  >     kv_kill_at_done "$KV_CLI" /c0/e0/$1 set identify=on
  >     [ $? -ne 0 ] && return  # killed, or failed by itself
  >   done
  >   echo "$1, one command: each run ended before its kill"
  > }
  $ kv_command_file() {  # a FIFO whose end never comes
  >   rm -f commands.fifo && mkfifo commands.fifo && exec 3<> commands.fifo
  >   printf '/c0/e0/%s set identify=on\n' "$1" >&3
  >   kv_kill_at_done "$KV_CLI" -f commands.fifo 3<&-
  >   [ $? -eq 137 ] || echo "$1, command file: the run was not killed"
  >   exec 3<&-
  > }
  $ for element in fan0 pwrs0 temp0; do
  >   for mode in "one command" "command file" prompt; do
  >     cp default.json host.json
  >     case $mode in
  >       "one command") kv_one_command "$element";;
  >       "command file") kv_command_file "$element";;
  >       prompt) python3 "$TESTDIR/../windows/type_at_console.py" --kill-at Done. \
  >                 "$KV_CLI" -- "/c0/e0/$element set identify=on" > /dev/null;;
  >     esac
  >     echo "$element, $mode: identify $(kv_identify "$element")"
  >   done
  > done
  fan0, one command: identify true
  fan0, command file: identify true
  fan0, prompt: identify true
  pwrs0, one command: identify true
  pwrs0, command file: identify true
  pwrs0, prompt: identify true
  temp0, one command: identify true
  temp0, command file: identify true
  temp0, prompt: identify true

A version that cannot be written fails the identify as it fails every
other setter: "Failed." ends its line, the store's one line says why, the
exit status is 1 and the host file keeps the indicator as it was; so does
a slot's. The version cannot be written where a folder stands at the
temporary file's name, nor whole where the run may make no file as large
as the host file (its file size limit, which fails the write part of the
way, as a full file system does; under wine the Windows build's own
texts say it).

Each run's lines (standard output, then standard error) stand once for
the three ways of running the command, which print the same (the command
file also echoes its line, and standard input shows a prompt).

  $ kv_run() {
  >   local cause=$1 element=$2 mode=$3
  >   printf '/c0/e0/%s set identify=on\n/c0/e0 show\n' "$element" > commands.txt
  >   case $cause in folder) mkdir host.json.tmp;; esac
  >   (
  >     case $cause in "size limit") trap '' XFSZ; ulimit -f 8;; esac
  >     case $mode in
  >       "one command") exec "$KV_CLI" /c0/e0/$element set identify=on;;
  >       "command file") exec "$KV_CLI" -f commands.txt;;
  >       "standard input") exec "$KV_CLI" < commands.txt;;
  >     esac
  >   ) > out.txt 2> err.txt
  >   echo "$?"
  >   rm -rf host.json.tmp
  >   cat out.txt err.txt | sed -e 's|^//vm> ||' -e '/^$/d' -e '/^\/c0\/e0\/.* set identify=on$/d' \
  >     -e 's|^.*[/\\]\(host\.json[^:]*\):|\1:|' > "lines.$mode.txt"
  > }
  $ cp default.json host.json
  $ for cause in folder "size limit"; do
  >   for element in fan0 pwrs0 temp0 slot0; do
  >     statuses=""
  >     for mode in "one command" "command file" "standard input"; do
  >       statuses="$statuses $(kv_run "$cause" "$element" "$mode")"
  >       cmp -s "lines.$mode.txt" "lines.one command.txt" || echo "  $mode prints otherwise"
  >     done
  >     cmp -s host.json default.json && kept=kept || kept=changed
  >     echo "$element, $cause: status$statuses, identify $(kv_identify "$element"), host file $kept"
  >     sed 's/^/  /' "lines.one command.txt"
  >   done
  > done
  fan0, folder: status 1 1 1, identify false, host file kept
    Setting Fan Identify on /c0/e0/fan0 to [on] ... Failed.
    host.json.tmp: cannot write the emulated host file: (Is a directory|Access denied\. \(Windows error 5\)) (re)
  pwrs0, folder: status 1 1 1, identify false, host file kept
    Setting Power Supply Identify on /c0/e0/pwrs0 to [on] ... Failed.
    host.json.tmp: cannot write the emulated host file: (Is a directory|Access denied\. \(Windows error 5\)) (re)
  temp0, folder: status 1 1 1, identify false, host file kept
    Setting Temp Sensor Identify on /c0/e0/temp0 to [on] ... Failed.
    host.json.tmp: cannot write the emulated host file: (Is a directory|Access denied\. \(Windows error 5\)) (re)
  slot0, folder: status 1 1 1, identify false, host file kept
    Setting Slot Identify on /c0/e0/slot0 to [on] ... Failed.
    host.json.tmp: cannot write the emulated host file: (Is a directory|Access denied\. \(Windows error 5\)) (re)
  fan0, size limit: status 1 1 1, identify false, host file kept
    Setting Fan Identify on /c0/e0/fan0 to [on] ... Failed.
    host.json.tmp: cannot write the emulated host file: (File too large|General failure\. \(Windows error 31\)) (re)
  pwrs0, size limit: status 1 1 1, identify false, host file kept
    Setting Power Supply Identify on /c0/e0/pwrs0 to [on] ... Failed.
    host.json.tmp: cannot write the emulated host file: (File too large|General failure\. \(Windows error 31\)) (re)
  temp0, size limit: status 1 1 1, identify false, host file kept
    Setting Temp Sensor Identify on /c0/e0/temp0 to [on] ... Failed.
    host.json.tmp: cannot write the emulated host file: (File too large|General failure\. \(Windows error 31\)) (re)
  slot0, size limit: status 1 1 1, identify false, host file kept
    Setting Slot Identify on /c0/e0/slot0 to [on] ... Failed.
    host.json.tmp: cannot write the emulated host file: (File too large|General failure\. \(Windows error 31\)) (re)
