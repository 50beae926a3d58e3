The lock file "<host file>.lock" is the store's own. Whatever else stands
at its name (a file with a second name, a FIFO, a folder, a device; links
in emulator_lock_links.t) is refused with one line naming it, by a show as
by a change, and left as it was: nothing is written into it, and the host
file is not touched.

  $ export KV_EMULATED_HOST="$PWD/host.json" KV_CLI_LOG=off
  $ "$KV_CLI" help > /dev/null && cp host.json default.json && rm host.json.lock
  $ mkdir elsewhere
  $ run() {
  >   timeout 120 "$KV_CLI" "$@" > out.txt 2> err.txt; echo "status $?"
  >   sed 's|^.*[/\\]\(host\.json[^:]*\):|\1:|' err.txt; cat out.txt
  > }
  $ plant() {
  >   cp default.json host.json && rm -rf host.json.lock && echo precious > elsewhere/kept
  >   case $1 in
  >     "hard link") ln elsewhere/kept host.json.lock;;
  >     fifo) mkfifo host.json.lock;;
  >     folder) mkdir host.json.lock;;
  >     device) mknod host.json.lock c 1 3;;
  >   esac
  > }
  $ for kind in "hard link" fifo folder device; do
  >   for command in "/c0 show autorebuild" "/c0 set autorebuild=off"; do
  >     plant "$kind"; echo "$kind, $command:"; run $command
  >     cmp -s host.json default.json && echo "host file untouched"
  >   done
  >   cat elsewhere/kept
  > done
  hard link, /c0 show autorebuild:
  status 1
  host.json.lock: cannot lock the emulated host file: a file with other names (hard links)
  host file untouched
  hard link, /c0 set autorebuild=off:
  status 1
  host.json.lock: cannot lock the emulated host file: a file with other names (hard links)
  host file untouched
  precious
  fifo, /c0 show autorebuild:
  status 1
  host.json.lock: cannot lock the emulated host file: not a regular file
  host file untouched
  fifo, /c0 set autorebuild=off:
  status 1
  host.json.lock: cannot lock the emulated host file: not a regular file
  host file untouched
  precious
  folder, /c0 show autorebuild:
  status 1
  host.json.lock: cannot lock the emulated host file: (Is a directory|Access (is )?denied. \(Windows error 5\)) (re)
  host file untouched
  folder, /c0 set autorebuild=off:
  status 1
  host.json.lock: cannot lock the emulated host file: (Is a directory|Access (is )?denied. \(Windows error 5\)) (re)
  host file untouched
  precious
  device, /c0 show autorebuild:
  status 1
  host.json.lock: cannot lock the emulated host file: not a regular file
  host file untouched
  device, /c0 set autorebuild=off:
  status 1
  host.json.lock: cannot lock the emulated host file: not a regular file
  host file untouched
  precious

A hard link to an empty file elsewhere, which the size alone would take
for a new lock file: its second name refuses it, and nothing is counted
into that file.

  $ for command in "/c0 show autorebuild" "/c0 set autorebuild=off"; do
  >   plant none && : > elsewhere/empty && ln elsewhere/empty host.json.lock
  >   echo "$command:"; run $command
  >   cmp -s host.json default.json && [ ! -s elsewhere/empty ] && echo "both as they were"
  > done
  /c0 show autorebuild:
  status 1
  host.json.lock: cannot lock the emulated host file: a file with other names (hard links)
  both as they were
  /c0 set autorebuild=off:
  status 1
  host.json.lock: cannot lock the emulated host file: a file with other names (hard links)
  both as they were

A host path that the store refuses (a FIFO, a folder, a device) gets no
lock file beside it: the path is looked at before the lock file is made.

  $ rm -rf host.json*
  $ for kind in fifo folder device; do
  >   case $kind in
  >     fifo) mkfifo host.json;; folder) mkdir host.json;; device) mknod host.json c 1 3;;
  >   esac
  >   echo "$kind:"; run /c0 show; ls -d host.json*; rm -rf host.json
  > done
  fifo:
  status 1
  host.json: cannot read the emulated host file: not a regular file
  host.json
  folder:
  status 1
  host.json: cannot read the emulated host file: not a regular file
  host.json
  device:
  status 1
  host.json: cannot read the emulated host file: not a regular file
  host.json

So is a device given as the host path, also through a link (/dev/stdout,
whose link names the pipe the output goes to; under wine, whose server
opens the files, the server's own output). A lock file beside a device
that another program left there is not this run's: the run leaves it as
it was (no such file made, or the one there not written to).

  $ lock_state() { stat -c '%i %s %y %z' "$1.lock" 2>/dev/null || echo none; }
  $ for device in /dev/null /dev/zero /dev/stdout; do
  >   before=$(lock_state $device)
  >   KV_EMULATED_HOST=$device timeout 120 "$KV_CLI" /c0 show 2>&1 | cat; echo "status ${PIPESTATUS[0]}"
  >   [ "$(lock_state $device)" = "$before" ] && echo "$device.lock as it was"
  > done
  (/dev/null|Z:\\dev\\null): cannot read the emulated host file: not a regular file (re)
  status 1
  /dev/null.lock as it was
  (/dev/zero|Z:\\dev\\zero): cannot read the emulated host file: not a regular file (re)
  status 1
  /dev/zero.lock as it was
  (/dev/stdout|Z:\\dev\\(stdout|null)): cannot read the emulated host file: not a regular file (re)
  status 1
  /dev/stdout.lock as it was
