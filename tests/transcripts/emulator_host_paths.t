The paths around the emulated host file: every spelling of one host file
names the file the system names (links followed before a ".." after
them) and takes its one lock file.

  $ mkdir -p x/sub elsewhere/deep && ln -s ../elsewhere/deep x/ld
  $ ln -s ../elsewhere/host.json x/hl
  $ KV_EMULATED_HOST=elsewhere/host.json "$KV_CLI" help > /dev/null
  $ show() { KV_EMULATED_HOST="$PWD/elsewhere/host.json" "$KV_CLI" /c0 show autorebuild | head -1; }

Each spelling changes the host in turn, and the host file itself shows the
change: relative and absolute, "./", "//", a folder and its "..", a link to
the file. Only elsewhere/ holds a host file and a lock file after them.

  $ value=off
  > for spelled in elsewhere/host.json ./elsewhere/host.json elsewhere//host.json \
  >     elsewhere/./host.json "$PWD/elsewhere/host.json" "$PWD//x/../elsewhere/host.json" \
  >     x/sub/../../elsewhere/host.json elsewhere/deep/../host.json x/hl; do
  >   KV_EMULATED_HOST="$spelled" "$KV_CLI" /c0 set autorebuild=$value > /dev/null || echo "$spelled failed"
  >   echo "$spelled" | sed "s|^$PWD|\$PWD|"; show
  >   value=$([ $value = off ] && echo on || echo off)
  > done
  elsewhere/host.json
  /c0 Auto-Rebuild Policy = off
  ./elsewhere/host.json
  /c0 Auto-Rebuild Policy = on
  elsewhere//host.json
  /c0 Auto-Rebuild Policy = off
  elsewhere/./host.json
  /c0 Auto-Rebuild Policy = on
  $PWD/elsewhere/host.json
  /c0 Auto-Rebuild Policy = off
  $PWD//x/../elsewhere/host.json
  /c0 Auto-Rebuild Policy = on
  x/sub/../../elsewhere/host.json
  /c0 Auto-Rebuild Policy = off
  elsewhere/deep/../host.json
  /c0 Auto-Rebuild Policy = on
  x/hl
  /c0 Auto-Rebuild Policy = off
  $ find . -name 'host.json*' | sort
  ./elsewhere/host.json
  ./elsewhere/host.json.lock

A ".." after a linked folder climbs from the folder the link names: on
Linux x/ld/../host.json is elsewhere/host.json, as every program there
opens it. Windows shortens a path by its text before it follows a link
(x\ld\..\host.json is x\host.json there), and the Windows build names what
Windows names.

  $ KV_EMULATED_HOST=x/ld/../host.json "$KV_CLI" /c0 set autorebuild=on > /dev/null
  $ case "$KV_CLI" in *-wine) named=x;; *) named=elsewhere;; esac
  $ KV_EMULATED_HOST=$named/host.json "$KV_CLI" /c0 show autorebuild | head -1
  /c0 Auto-Rebuild Policy = on
  $ ls $named | grep host.json
  host.json
  host.json.lock
  $ find . -name 'host.json*' | grep -v "^./$named/\|^./elsewhere/"
  [1]
  $ rm -rf x/host.json* x/ProgramData

Spellings that name a folder, or a file as a folder, are no host file: one
line, status 1, and no host file or lock file made anywhere.

  $ for spelled in elsewhere/ elsewhere/. elsewhere/deep/.. elsewhere/host.json/ new.json/ \
  >     a/b/c.json/; do
  >   KV_EMULATED_HOST="$spelled" "$KV_CLI" /c0 show > /dev/null 2> err.txt; echo "$spelled: status $?"
  >   sed 's|^[^ ]*: |<path>: |' err.txt
  > done
  elsewhere/: status 1
  <path>: cannot read the emulated host file: not a regular file
  elsewhere/.: status 1
  <path>: cannot read the emulated host file: not a regular file
  elsewhere/deep/..: status 1
  <path>: cannot read the emulated host file: not a regular file
  elsewhere/host.json/: status 1
  <path>: cannot read the emulated host file: not a regular file
  new.json/: status 1
  <path>: cannot read the emulated host file: not a regular file
  a/b/c.json/: status 1
  <path>: cannot read the emulated host file: not a regular file
  $ find . -name 'host.json*' | sort
  ./elsewhere/host.json
  ./elsewhere/host.json.lock
  $ test -e new.json -o -e a || echo "no folder made"
  no folder made

So is a link whose target spells a folder (the Windows calls see no link
to a file that is not there: the Linux build only).

  $ case "$KV_CLI" in *-wine) for l in L1 L2 L3; do echo "$l: status 1"; done;;
  > *) ln -s t1/ L1 && ln -s t2/host.json/ L2 && ln -s t3/x/.. L3
  >   for l in L1 L2 L3; do KV_EMULATED_HOST="$PWD/$l" "$KV_CLI" show > /dev/null 2>&1; echo "$l: status $?"; done
  >   rm L1 L2 L3;; esac
  L1: status 1
  L2: status 1
  L3: status 1
  $ test -e t1 -o -e t2 -o -e t3 || echo "no folder made"
  no folder made

The paths inside the host file ("request_log", "common_app_data",
"windows_directory") lie inside the host file's folder. An absolute path
or one with a drive (on either build: the host file means one machine),
a "..", a name Windows keeps for a device (COM5, NUL), or a path that names the host file, its lock file or its
temporary file in any spelling (a link to one, even one whose file is not
there yet, a hard link) is refused in one line before anything is
written; the host file and its lock file stay as they were.

  $ mkdir p && cd p && export KV_EMULATED_HOST="$PWD/host.json"
  $ "$KV_CLI" help > /dev/null && cp host.json good.json
  $ ln -s host.json alias.log && ln -s ./host.json.lock lock.log && mkdir sub
  $ ln -s ../host.json sub/up.log && ln -s ../host.json.tmp sub/tmp.log && ln -s . here
  $ outside=$(cd .. && pwd)/requests.jsonl
  $ for case in 'request_log=alias.log' 'request_log=sub/up.log' 'request_log=lock.log' \
  >     'request_log=host.json.tmp' 'request_log=here/host.json.tmp' \
  >     'machine.common_app_data=./host.json.tmp' \
  >     "request_log=$outside" 'request_log=C:\requests.jsonl' \
  >     'machine.windows_directory=\\server\share' 'request_log=sub/../../requests.jsonl' \
  >     'request_log=sub\..\..\requests.jsonl' 'request_log=com5.jsonl' \
  >     'machine.common_app_data=sub/nul' \
  >     'machine.common_app_data=sub/../..' 'machine.windows_directory=alias.log'; do
  >   jq --arg v "${case#*=}" ".${case%%=*} = \$v" good.json > host.json
  >   cp host.json before.json && cp host.json.lock lock.before
  >   "$KV_CLI" /c0 set autorebuild=off > out.txt 2> err.txt; echo "$case: status $?"
  >   sed 's|^.*[/\\]host\.json:|host.json:|' err.txt; cat out.txt
  >   cmp -s host.json before.json && cmp -s host.json.lock lock.before || echo changed
  > done | sed "s|$outside|<test folder>/requests.jsonl|"
  request_log=alias.log: status 1
  host.json: request_log: names the host file itself
  request_log=sub/up.log: status 1
  host.json: request_log: names the host file itself
  request_log=lock.log: status 1
  host.json: request_log: names the host file's lock file
  request_log=host.json.tmp: status 1
  host.json: request_log: names the host file's temporary file
  request_log=here/host.json.tmp: status 1
  host.json: request_log: names the host file's temporary file
  machine.common_app_data=./host.json.tmp: status 1
  host.json: machine.common_app_data: names the host file's temporary file
  request_log=<test folder>/requests.jsonl: status 1
  host.json: request_log: expected a path relative to the host file's folder, not "<test folder>/requests.jsonl"
  request_log=C:\requests.jsonl: status 1
  host.json: request_log: expected a path relative to the host file's folder, not "C:\requests.jsonl"
  machine.windows_directory=\\server\share: status 1
  host.json: machine.windows_directory: expected a path relative to the host file's folder, not "\\server\share"
  request_log=sub/../../requests.jsonl: status 1
  host.json: request_log: expected a path inside the host file's folder, without "..", not "sub/../../requests.jsonl"
  request_log=sub\..\..\requests.jsonl: status 1
  host.json: request_log: expected a path inside the host file's folder, without "..", not "sub\..\..\requests.jsonl"
  request_log=com5.jsonl: status 1
  host.json: request_log: names the device COM5, not a file, in "com5.jsonl"
  machine.common_app_data=sub/nul: status 1
  host.json: machine.common_app_data: names the device NUL, not a file, in "sub/nul"
  machine.common_app_data=sub/../..: status 1
  host.json: machine.common_app_data: expected a path inside the host file's folder, without "..", not "sub/../.."
  machine.windows_directory=alias.log: status 1
  host.json: machine.windows_directory: names the host file itself
  $ test -e "$outside" -o -e host.json.tmp || echo "no log outside"
  no log outside

On Windows a name means itself without the dots and blanks that end it:
"host.json.tmp." there is the temporary file. On Linux it is a file of
its own, and a request log of that name is written as any other.

  $ jq '.request_log = "host.json.tmp."' good.json > host.json
  $ "$KV_CLI" /c0 show autorebuild 2>&1 | sed 's|^.*[/\\]host\.json:|host.json:|' | head -1
  (host.json: request_log: names the host file's temporary file|/c0 Auto-Rebuild Policy = on) (re)
  $ case "$KV_CLI" in *-wine) test -e host.json.tmp || echo "as named";;
  > *) test -s host.json.tmp. && echo "as named";; esac
  as named
  $ rm -f host.json.tmp.

Links that go round in a loop name no file: such a request log is refused
in one line naming the field (the Windows calls see no such links: the
Linux build only).

  $ case "$KV_CLI" in *-wine) echo "host.json: request_log: names no file: its symbolic links go round in a loop";;
  > *) ln -s loop2 loop1 && ln -s loop1 loop2 && jq '.request_log = "loop1"' good.json > host.json
  >   "$KV_CLI" show 2>&1 > /dev/null | sed 's|^.*[/\\]host\.json:|host.json:|'; rm loop1 loop2;; esac
  host.json: request_log: names no file: its symbolic links go round in a loop

A link that names the temporary file while that file is not there is
refused too (the Windows calls see no such link: the Linux build only).

  $ case "$KV_CLI" in *-wine) echo "host.json: request_log: names the host file's temporary file";;
  > *) jq '.request_log = "sub/tmp.log"' good.json > host.json
  >   "$KV_CLI" show 2>&1 > /dev/null | sed 's|^.*[/\\]host\.json:|host.json:|';; esac
  host.json: request_log: names the host file's temporary file

A hard link to the host file names it too (until a change replaces the
file), and so does a name in another case where names are alike in any
case (Windows).

  $ cp good.json host.json && ln host.json hard.log
  $ jq '.request_log = "hard.log"' good.json > host.json && cp host.json before.json
  $ "$KV_CLI" show > /dev/null 2> err.txt; echo "status $?"; sed 's|^.*[/\\]host\.json:|host.json:|' err.txt
  status 1
  host.json: request_log: names the host file itself
  $ case "$KV_CLI" in *-wine) jq '.request_log = "HOST.JSON"' good.json > host.json
  >   "$KV_CLI" show 2>&1 | sed 's|^.*[/\\]host\.json:|host.json:|';;
  > *) echo "host.json: request_log: names the host file itself";; esac
  host.json: request_log: names the host file itself
  $ rm hard.log

Paths that stay inside the folder work as before: a request log in a
subfolder, the data folder through "./".

  $ jq '.request_log = "sub/requests.jsonl" | .machine.common_app_data = "./Data"' good.json > host.json
  $ "$KV_CLI" /c0 set autorebuild=off
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  $ test -s sub/requests.jsonl && test -f Data/Orvo/kv_mgmt.log && echo "inside"
  inside

The files the program writes itself are never the store's own either: an
audit log or an event capture file that is a link to the host file or its
lock file, or a second name of the host file, is not written through. A
change is still made and says that its log line could not be written; the
capture is refused. The host file stays whole and the lock file as it was.

  $ jq '.machine.controllers[0].capture += {"segments": 3, "segment_size": 4096}' good.json > host.json
  $ log=ProgramData/Orvo/kv_mgmt.log
  $ for case in "$log -> host.json" "$log -> host.json.lock" "evtcapture_c0.dat -> host.json" \
  >     "evtcapture_c0.dat = host.json"; do
  >   set -- $case; rm -f "$1"
  >   case $2 in "->") ln -s "$PWD/$3" "$1";; "=") ln "$3" "$1";; esac
  >   case $1 in evt*) command="/c0 get capture";; *) command="/c0/u0 set name=abc";; esac
  >   lock=$(wc -c < host.json.lock)
  >   echo "$case:"; "$KV_CLI" $command > out.txt 2>&1; echo "status $?"
  >   sed "s|file .*[/\\]Orvo[/\\]|file <log folder>/|" out.txt
  >   jq -e .machine host.json > /dev/null && echo "host file whole"
  >   [ "$(wc -c < host.json.lock)" = "$lock" ] && echo "lock file kept"
  >   rm -f "$1"
  > done
  ProgramData/Orvo/kv_mgmt.log -> host.json:
  status 0
  Naming unit /c0/u0 to [abc] ... Error: Could not open file <log folder>/kv_mgmt.log
  Done.
  
  host file whole
  lock file kept
  ProgramData/Orvo/kv_mgmt.log -> host.json.lock:
  status 0
  Naming unit /c0/u0 to [abc] ... Error: Could not open file <log folder>/kv_mgmt.log
  Done.
  
  host file whole
  lock file kept
  evtcapture_c0.dat -> host.json:
  status 1
  Permission denied
  
  
  host file whole
  lock file kept
  evtcapture_c0.dat = host.json:
  status 1
  Permission denied
  
  
  host file whole
  lock file kept

Nor is the audit log, the record of every change, written over by a
capture file that leads to it: the capture is refused and the log keeps
its lines.

  $ "$KV_CLI" /c0/u0 set name=logged > /dev/null && cp "$log" log-before
  $ ln -s "$PWD/$log" evtcapture_c0.dat
  $ "$KV_CLI" /c0 get capture; echo "status $?"
  Permission denied
  
  
  status 1
  $ cmp "$log" log-before && echo "audit log kept"; rm evtcapture_c0.dat log-before
  audit log kept

A capture file that is a link to the temporary file, which is there only
while a change is written, is refused as well: the file opened is asked
about, whatever the name led to, and the empty file the link made is
taken back. The Windows calls see no link to a file that is not there:
the Linux build only.

  $ case "$KV_CLI" in *-wine) echo "status 1: Permission denied";;
  > *) ln -s host.json.tmp evtcapture_c0.dat && cp host.json before.json
  >   "$KV_CLI" /c0 get capture > out.txt 2>&1; echo "status $?: $(head -1 out.txt)"
  >   cmp -s host.json before.json || echo "host file changed"
  >   test -e host.json.tmp && echo "temporary file made"; rm evtcapture_c0.dat;; esac
  status 1: Permission denied
  $ cd .. && unset KV_EMULATED_HOST

The audit log lies in the common application-data folder; when that
cannot be named (a host folder of 248 bytes leaves no room for
"ProgramData" in a path), in the root of the Windows directory, the host
file's folder; when not even that can be named (a host folder of 300
bytes), one line says that the log cannot be written. Nothing is ever
written under the folder the program runs in, and no folder is made whose
path is too long to be named.

  $ mkdir run && cd run
  $ for size in 248 300; do
  >   base=$(cd .. && pwd); n=$((size - ${#base} - 2))
  >   first=$(printf "%0$((n / 2))d" 0); rest=$(printf "%0$((n - n / 2))d" 0)
  >   folder=$base/$first/$rest && mkdir -p "$folder"
  >   KV_EMULATED_HOST=$folder/host.json "$KV_CLI" /c0 set autorebuild=off; echo "$size: status $?"
  >   test -f "$folder/Orvo/kv_mgmt.log" && echo "$size: log at the root"
  >   test -e "$folder/ProgramData" && echo "$size: ProgramData made"
  >   rm -rf "../$first"
  > done
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  248: status 0
  248: log at the root
  Setting Auto-Rebuild Policy on /c0 to off ... Error: Could not open the audit log: the machine has no folder for it
  Done.
  
  300: status 0

Where that root is the host file's own folder (a host folder of 244 bytes
leaves room for "ProgramData" but not for its "Orvo": the log lies at the
root itself), a host file named kv_mgmt.log would take the audit line: it
does not, the change says the log cannot be written, and the host file
stays whole.

  $ base=$(cd .. && pwd); n=$((244 - ${#base} - 2))
  $ first=$(printf "%0$((n / 2))d" 0); rest=$(printf "%0$((n - n / 2))d" 0)
  $ folder=$base/$first/$rest && mkdir -p "$folder"
  $ KV_EMULATED_HOST=$folder/kv_mgmt.log "$KV_CLI" /c0 set autorebuild=off 2>&1 | sed 's|file .*kv_mgmt.log|file <host file>|'
  Setting Auto-Rebuild Policy on /c0 to off ... Error: Could not open file <host file>
  Done.
  
  $ jq -e .machine "$folder/kv_mgmt.log" > /dev/null && echo "host file whole"
  host file whole
  $ rm -rf "../$first"
  $ ls -A
  $ cd ..

The default host file lies in $XDG_STATE_HOME/kv_cli when that is an
absolute path, else in $HOME/.local/state/kv_cli; without an absolute
HOME, one line asks for KV_EMULATED_HOST. (The Windows build uses the
machine's own calls without KV_EMULATED_HOST.)

  $ case "$KV_CLI" in *-wine) echo "state/kv_cli/host.json"; echo "home/.local/state/kv_cli/host.json"
  >   for i in 1 2 3; do echo "No home folder to keep the emulated host file in (HOME is not an absolute path): set KV_EMULATED_HOST to the host file"; echo "status 1"; done;;
  > *) cd run
  >   env -u KV_EMULATED_HOST XDG_STATE_HOME="$PWD/../state" HOME="$PWD/../home" "$KV_CLI" help > /dev/null
  >   env -u KV_EMULATED_HOST XDG_STATE_HOME=state HOME="$PWD/../home" "$KV_CLI" help > /dev/null
  >   cd .. && find state home -name host.json
  >   cd run
  >   env -u KV_EMULATED_HOST -u XDG_STATE_HOME -u HOME "$KV_CLI" show; echo "status $?"
  >   env -u KV_EMULATED_HOST -u XDG_STATE_HOME HOME=home "$KV_CLI" show; echo "status $?"
  >   env -u KV_EMULATED_HOST XDG_STATE_HOME=state HOME= "$KV_CLI" show; echo "status $?"
  >   ls -A; cd ..;;
  > esac
  state/kv_cli/host.json
  home/.local/state/kv_cli/host.json
  No home folder to keep the emulated host file in (HOME is not an absolute path): set KV_EMULATED_HOST to the host file
  status 1
  No home folder to keep the emulated host file in (HOME is not an absolute path): set KV_EMULATED_HOST to the host file
  status 1
  No home folder to keep the emulated host file in (HOME is not an absolute path): set KV_EMULATED_HOST to the host file
  status 1

A relative host path while the folder the program runs in is gone: one
line naming the path (the Linux build: Windows keeps a folder that a
program runs in).

  $ case "$KV_CLI" in *-wine) echo "host.json: cannot read the emulated host file: No such file or directory"; echo "status 1";;
  > *) mkdir gone && cd gone && rmdir ../gone
  >   KV_EMULATED_HOST=host.json "$KV_CLI" show; echo "status $?"; cd ..;; esac
  host.json: cannot read the emulated host file: No such file or directory
  status 1
