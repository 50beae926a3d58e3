The lock file holds the host file's write count and nothing else: 0 bytes
while it is new (or was shortened), 8 with the count. A file of another
size at its name is no lock file (another host file named host.json.lock,
a user's notes): a show and a change are refused in one line naming it,
and it keeps what it holds, as does the host file.

  $ export KV_EMULATED_HOST="$PWD/host.json" KV_CLI_LOG=off
  $ "$KV_CLI" help > /dev/null && cp host.json default.json && rm host.json.lock
  $ run() {
  >   timeout 120 "$KV_CLI" "$@" > out.txt 2> err.txt; echo "status $?"
  >   sed 's|^.*[/\\]\(host\.json[^:]*\):|\1:|' err.txt; cat out.txt
  > }
  $ plant() {  # what stands at the lock file's name: a kind, or "<n> bytes"
  >   cp default.json host.json
  >   case $1 in
  >     "another host file") cp default.json host.json.lock;;
  >     notes) printf 'call the vendor about c0\n' > host.json.lock;;
  >     *) printf "%${1% bytes}s" "" | tr ' ' x > host.json.lock;;
  >   esac
  >   cp host.json.lock lock-before
  > }
  $ for kind in "another host file" notes "7 bytes" "9 bytes"; do
  >   for command in "/c0 show autorebuild" "/c0 set autorebuild=off"; do
  >     plant "$kind"; echo "$kind, $command:"; run $command
  >     cmp -s host.json.lock lock-before && cmp -s host.json default.json && echo "both as they were"
  >   done
  > done
  another host file, /c0 show autorebuild:
  status 1
  host.json.lock: cannot lock the emulated host file: not a lock file (it holds 15726 bytes, a lock file 0 or 8)
  both as they were
  another host file, /c0 set autorebuild=off:
  status 1
  host.json.lock: cannot lock the emulated host file: not a lock file (it holds 15726 bytes, a lock file 0 or 8)
  both as they were
  notes, /c0 show autorebuild:
  status 1
  host.json.lock: cannot lock the emulated host file: not a lock file (it holds 25 bytes, a lock file 0 or 8)
  both as they were
  notes, /c0 set autorebuild=off:
  status 1
  host.json.lock: cannot lock the emulated host file: not a lock file (it holds 25 bytes, a lock file 0 or 8)
  both as they were
  7 bytes, /c0 show autorebuild:
  status 1
  host.json.lock: cannot lock the emulated host file: not a lock file (it holds 7 bytes, a lock file 0 or 8)
  both as they were
  7 bytes, /c0 set autorebuild=off:
  status 1
  host.json.lock: cannot lock the emulated host file: not a lock file (it holds 7 bytes, a lock file 0 or 8)
  both as they were
  9 bytes, /c0 show autorebuild:
  status 1
  host.json.lock: cannot lock the emulated host file: not a lock file (it holds 9 bytes, a lock file 0 or 8)
  both as they were
  9 bytes, /c0 set autorebuild=off:
  status 1
  host.json.lock: cannot lock the emulated host file: not a lock file (it holds 9 bytes, a lock file 0 or 8)
  both as they were

A file of 0 or 8 bytes is taken for the lock file: a show reads the host
file under it, and a change counts one write in its first 8 bytes (the
size cannot tell 8 bytes of other text from a count). A file that holds
no count yet starts one at a number drawn at random, which no count of
an earlier lock file there has come to; one more write adds one.

  $ count() { od -An -t u8 host.json.lock | tr -d ' '; }
  $ for kind in "0 bytes" "8 bytes"; do
  >   plant "$kind"; echo "$kind:"
  >   run /c0 show autorebuild && run /c0 set autorebuild=off
  >   [ "$kind" = "8 bytes" ] && od -An -c host.json.lock
  > done
  0 bytes:
  status 0
  /c0 Auto-Rebuild Policy = on
  
  status 0
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  8 bytes:
  status 0
  /c0 Auto-Rebuild Policy = on
  
  status 0
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
     y   x   x   x   x   x   x   x
  $ starts=""
  $ for try in 1 2; do
  >   plant "0 bytes" && run /c0 set autorebuild=off > /dev/null && first=$(count)
  >   run /c0 set autorebuild=on > /dev/null
  >   [ "$first" -gt 1 ] && [ "$(count)" = $((first + 1)) ] && echo "begun past 1, one more write adds one"
  >   starts="$starts $first"
  > done
  begun past 1, one more write adds one
  begun past 1, one more write adds one
  $ set -- $starts; [ "$1" != "$2" ] && echo "two starts differ"
  two starts differ
