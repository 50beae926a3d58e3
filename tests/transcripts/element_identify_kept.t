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

A run held the moment it writes "Done." has written the change: as one
command, as a line of a command file and typed at the prompt on a
terminal. strace stops the run at each write to its output (-P: only the
calls on that file or terminal), and lets it go on from each stop but the
one at "Done.": there the host file is read, and the run is killed (kill
-9, as a crash or the machine going down ends it) before it goes on. A
write to a file is made before its stop; a write to a terminal is stopped
before it is made (with a signal pending the terminal makes it again once
the run goes on), and there only every other call stops, so that the call
made again goes through. Under wine the program writes its file itself,
and the console's own process writes the terminal while the program waits
for it to take the line. No shell's line about the kill or the wait
reaches the transcript; the runs that follow the held ones check leaks
again.

  $ leak_check=${ASAN_OPTIONS-}
  $ . "$TESTDIR/strace_hold.sh" write:signal=SIGSTOP
  $ cat > held.sh <<'EOF'
  > # sh held.sh OUTPUT COMMAND...: COMMAND, its pid in run.pid, under strace,
  > # which stops it at each write to OUTPUT ("tty": the run's terminal)
  > output=$1 when=; shift
  > [ "$output" != tty ] || output=$(tty) when=:when=1+2
  > exec strace -I1 -f -o run.trace -s 256 -P "$output" -e trace=write,writev,pwrite64 \
  >   -e signal=SIGSTOP -e inject=write,writev,pwrite64:signal=SIGSTOP$when \
  >   sh -c 'echo $$ > run.pid && exec "$@"' program "$@"
  > EOF
  $ kv_held_run() {  # MODE ELEMENT: the case's run, held (held.sh); its status in run.status
  >   case $1 in
  >     "one command") sh held.sh "$(pwd -P)/out.txt" "$KV_CLI" "/c0/e0/$2" set identify=on;;
  >     "command file") printf '/c0/e0/%s set identify=on\n' "$2" > commands.txt
  >       sh held.sh "$(pwd -P)/out.txt" "$KV_CLI" -f commands.txt;;
  >     prompt) python3 "$TESTDIR/../windows/type_at_console.py" sh held.sh tty "$KV_CLI" -- \
  >       "/c0/e0/$2 set identify=on";;
  >   esac > out.txt 2>&1
  >   echo "$?" > run.status
  > }
  $ kv_at_done() {  # ELEMENT: its identify while the run is held at "Done."; the run killed there
  >   local handled=0 at last pids
  >   for i in $(seq 2400); do  # each write once, when a stop follows it
  >     last=$(grep -n -E '^[0-9]+ +(write|writev|pwrite64)\(' run.trace 2> /dev/null | tail -1)
  >     at=${last%%:*} last=${last#*:}
  >     if [ "${at:-0}" -gt "$handled" ] && tail -n "+$at" run.trace | grep -q 'stopped by SIGSTOP'; then
  >       handled=$at
  >       case $last in *Done.*)
  >         echo "identify $(kv_identify "$1") at its \"Done.\""
  >         pids=$(cat run.pid)  # and the writer where another process wrote (wine's console)
  >         [ -d "/proc/$pids/task/${last%% *}" ] || pids="$pids ${last%% *}"
  >         kill -KILL $pids; return;;
  >       esac
  >       kill -CONT "${last%% *}"
  >     elif [ -s run.status ]; then
  >       echo "ended without a stop at \"Done.\" (status $(cat run.status))"; return
  >     fi
  >     sleep 0.05
  >   done
  >   echo "not held at \"Done.\""; kill -KILL "$(cat run.pid)"
  > }
  $ for element in fan0 pwrs0 temp0; do
  >   for mode in "one command" "command file" prompt; do
  >     cp default.json host.json && rm -f run.trace run.pid run.status
  >     kv_held_run "$mode" "$element" 2> /dev/null & run=$!
  >     echo "$element, $mode: $(kv_at_done "$element")"
  >     wait "$run"
  >   done
  > done
  fan0, one command: identify true at its "Done."
  fan0, command file: identify true at its "Done."
  fan0, prompt: identify true at its "Done."
  pwrs0, one command: identify true at its "Done."
  pwrs0, command file: identify true at its "Done."
  pwrs0, prompt: identify true at its "Done."
  temp0, one command: identify true at its "Done."
  temp0, command file: identify true at its "Done."
  temp0, prompt: identify true at its "Done."
  $ export ASAN_OPTIONS=$leak_check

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
