A symbolic link at the lock file's name, to a file, to none yet or to a
folder, is never followed: a show and a change are refused with one line
naming it, the file the link names keeps its contents, and no file is made
where a dangling link points. (The Linux build: wine's Windows calls see
no such link, and the Windows binding opens a link itself, not its target,
and refuses it, with no wine to show it.)

  $ . "$TESTDIR/skip.sh"
  $ kv_skip_under_wine "the Windows binding opens a link itself, and no link reaches it here"
  $ export KV_EMULATED_HOST="$PWD/host.json" KV_CLI_LOG=off
  $ "$KV_CLI" help > /dev/null && cp host.json default.json && rm host.json.lock
  $ mkdir elsewhere
  $ for kind in "a file" nothing "a folder"; do
  >   for command in "/c0 show autorebuild" "/c0 set autorebuild=off"; do
  >     rm -f host.json.lock elsewhere/* && echo precious > elsewhere/kept
  >     case $kind in
  >       "a file") ln -s elsewhere/kept host.json.lock;;
  >       nothing) ln -s elsewhere/made host.json.lock;;
  >       "a folder") ln -s elsewhere host.json.lock;;
  >     esac
  >     echo "link to $kind, $command:"
  >     "$KV_CLI" $command > out.txt 2>&1; echo "status $?"
  >     sed 's|^.*/host\.json|host.json|' out.txt
  >     ls elsewhere | tr '\n' ' '; cat elsewhere/kept
  >     test -L host.json.lock && cmp -s host.json default.json && echo "still a link, host untouched"
  >   done
  > done
  link to a file, /c0 show autorebuild:
  status 1
  host.json.lock: cannot lock the emulated host file: a symbolic link
  kept precious
  still a link, host untouched
  link to a file, /c0 set autorebuild=off:
  status 1
  host.json.lock: cannot lock the emulated host file: a symbolic link
  kept precious
  still a link, host untouched
  link to nothing, /c0 show autorebuild:
  status 1
  host.json.lock: cannot lock the emulated host file: a symbolic link
  kept precious
  still a link, host untouched
  link to nothing, /c0 set autorebuild=off:
  status 1
  host.json.lock: cannot lock the emulated host file: a symbolic link
  kept precious
  still a link, host untouched
  link to a folder, /c0 show autorebuild:
  status 1
  host.json.lock: cannot lock the emulated host file: a symbolic link
  kept precious
  still a link, host untouched
  link to a folder, /c0 set autorebuild=off:
  status 1
  host.json.lock: cannot lock the emulated host file: a symbolic link
  kept precious
  still a link, host untouched
