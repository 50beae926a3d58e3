The store of the emulated host file: only a missing file is made from the
default host; a path that names no regular file is one line and status 1,
with nothing opened that could wait; a link is followed to its file; a
write that fails ends the setter's progress line with "Failed." and says
why in one line.

  $ export KV_EMULATED_HOST="$PWD/host.json"
  $ "$KV_CLI" help > /dev/null && cp host.json default.json
  $ run() {
  >   timeout 120 "$KV_CLI" "$@" > out.txt 2> err.txt; echo "status $?"
  >   sed 's|^.*[/\\]\(host\.json[^:]*\):|\1:|' err.txt; cat out.txt
  > }

A folder or a FIFO at the host file's path, or at its lock file's, is no
host file: one line names it, and the run ends at once (a FIFO that was
opened for reading would wait for a writer, with the lock held). The path
stays as it was. (A run that waited would be stopped after two minutes.)

  $ for kind in folder fifo; do
  >   for at in host.json host.json.lock; do
  >     rm -rf "$at" && case $kind in folder) mkdir "$at";; fifo) mkfifo "$at";; esac
  >     echo "$kind at $at:"; run /c0 show
  >     test -d "$at" -o -p "$at" && echo "still a $kind"
  >     rm -rf "$at"; cp default.json host.json
  >   done
  > done
  folder at host.json:
  status 1
  host.json: cannot read the emulated host file: not a regular file
  still a folder
  folder at host.json.lock:
  status 1
  host.json.lock: cannot lock the emulated host file: (Is a directory|Access (is )?denied. \(Windows error 5\)) (re)
  still a folder
  fifo at host.json:
  status 1
  host.json: cannot read the emulated host file: not a regular file
  still a fifo
  fifo at host.json.lock:
  status 1
  host.json.lock: cannot lock the emulated host file: not a regular file
  still a fifo

A host path that is a symbolic link: the change reaches the file it names
and the link stays a link; runs through the link and through the file take
the same lock file, beside the file.

  $ mkdir machines links && mv host.json machines/ && rm -f host.json.lock
  $ ln -s ../machines/host.json links/host.json
  $ KV_EMULATED_HOST="$PWD/links/host.json" "$KV_CLI" /c0 set autorebuild=off
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  $ test -L links/host.json && echo "still a link"
  still a link
  $ ls links machines
  links:
  host.json
  
  machines:
  ProgramData
  host.json
  host.json.lock
  $ KV_EMULATED_HOST="$PWD/machines/host.json" "$KV_CLI" /c0 show autorebuild
  /c0 Auto-Rebuild Policy = off
  

A link that names no file yet makes the file it names (the Windows calls
see no such link: the Linux build only).

  $ case "$KV_CLI" in *-wine) echo "not-yet made";; *)
  >   ln -s ../not-yet/host.json links/new.json && mkdir not-yet
  >   KV_EMULATED_HOST="$PWD/links/new.json" "$KV_CLI" help > /dev/null
  >   test -L links/new.json && test -f not-yet/host.json && echo "not-yet made";; esac
  not-yet made

A new version is written to "<host file>.tmp" and renamed over the file.
One that cannot be written (a folder stands at that name) fails the setter
("Failed." ends its line), says why in one line and leaves the file as it
was.

  $ mv machines/host.json host.json && rm -rf machines links not-yet
  $ cp host.json before.json && mkdir host.json.tmp
  $ run /c0 set autorebuild=off
  status 1
  host.json.tmp: cannot write the emulated host file: (Is a directory|Access (is )?denied. \(Windows error 5\)) (re)
  Setting Auto-Rebuild Policy on /c0 to off ... Failed.
  $ cmp -s host.json before.json && echo untouched
  untouched

What a killed writer (or anyone) left at the temporary file's name is
removed by the next write, never written through: a half-written version,
a second name of a file outside the folder, a symbolic link to one. The
file outside stays as it was, and the new version has a name of its own.
(Wine follows a link of the POSIX system where Windows opens the link
itself: the Windows build leaves such a link as it is and refuses the
change in one line, "host.json.tmp: cannot write the emulated host file:
a symbolic link".)

  $ rmdir host.json.tmp && mkdir outside
  $ for left in half-written "second name" "symbolic link"; do
  >   echo "outside's own" > outside/file
  >   case $left in
  >     half-written) echo '{"format": 1, "half a' > host.json.tmp;;
  >     "second name") ln outside/file host.json.tmp;;
  >     "symbolic link") ln -s outside/file host.json.tmp;;
  >   esac
  >   "$KV_CLI" /c0 set autorebuild=off > out.txt 2>&1; status=$?
  >   case "$KV_CLI:$status:$left" in
  >     *-wine:1:"symbolic link") grep -q 'json.tmp: cannot write the emulated host file: a symbolic link$' out.txt &&
  >       test -L host.json.tmp && rm host.json.tmp && echo "$left: not written through";;
  >     *:0:*) test -e host.json.tmp -o -L host.json.tmp || echo "$left: not written through";;
  >   esac
  >   echo "$left: outside: $(cat outside/file); the host file's names: $(stat -c %h host.json)"
  > done
  half-written: not written through
  half-written: outside: outside's own; the host file's names: 1
  second name: not written through
  second name: outside: outside's own; the host file's names: 1
  symbolic link: not written through
  symbolic link: outside: outside's own; the host file's names: 1
  $ rm -r outside && ls host.json*
  host.json
  host.json.lock
  $ "$KV_CLI" /c0 show autorebuild
  /c0 Auto-Rebuild Policy = off
  

A host file marked read-only (no write permission, which the Windows build
sees as the read-only attribute) is shown but never changed, whoever runs
the program: a change is refused in one line naming the file, in every
mode, and the prompt ends there as for any fault of the host file. The
file keeps its text and its mark, and no run makes a lock file beside it
(one made before is taken away here).

  $ cp host.json before.json && chmod 0444 host.json && rm host.json.lock
  $ printf '/c0 set autorebuild=on\n' > change.txt
  $ for mode in one-shot file prompt; do
  >   echo "$mode:"
  >   case $mode in
  >     one-shot) run /c0 set autorebuild=on;;
  >     file) run -f change.txt;;
  >     prompt) run < change.txt;;
  >   esac
  >   cmp -s host.json before.json && echo untouched
  > done
  one-shot:
  status 1
  host.json: cannot change the emulated host file: the file is read-only
  Setting Auto-Rebuild Policy on /c0 to on ... Failed.
  untouched
  file:
  status 1
  host.json: cannot change the emulated host file: the file is read-only
  //*> /c0 set autorebuild=on (glob)
  Setting Auto-Rebuild Policy on /c0 to on ... Failed.
  untouched
  prompt:
  status 1
  host.json: cannot change the emulated host file: the file is read-only
  //*> Setting Auto-Rebuild Policy on /c0 to on ... Failed. (glob)
  untouched
  $ "$KV_CLI" /c0 show autorebuild
  /c0 Auto-Rebuild Policy = off
  
  $ stat -c %a host.json
  444

What only the enclosures hold of themselves, their elements' identify
indicators, lives for the run on such a host, as a real enclosure holds
it while it is powered: an enclosure's show, which sets and sets back
each kind of indicator to see whether the enclosure has it, shows on a
read-only host what it shows on any other. A setting the user asks for, a
slot's identify light among them, is refused as any other change
(enclosure_read_only_host.t has every one). The file keeps its text.

  $ cp before.json writable.json && chmod 0644 writable.json
  $ KV_EMULATED_HOST=$PWD/writable.json "$KV_CLI" /c0/e0 show > writable.txt 2>&1
  $ "$KV_CLI" /c0/e0 show > read-only.txt 2>&1; echo "status $?"
  status 0
  $ cmp read-only.txt writable.txt && echo "same show"
  same show
  $ run /c0/e0/slot0 set identify=on
  status 1
  host.json: cannot change the emulated host file: the file is read-only
  Setting Slot Identify on /c0/e0/slot0 to [on] ... Failed.
  $ cmp -s host.json before.json && echo untouched
  untouched
  $ ls host.json*
  host.json

Made writable again, the file takes the change.

  $ chmod 0644 host.json && "$KV_CLI" /c0 set autorebuild=on
  Setting Auto-Rebuild Policy on /c0 to on ... Done.
  
