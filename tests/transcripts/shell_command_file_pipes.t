A command file named by a path that leads to a pipe: standard input
(-f /dev/stdin) and a process substitution (-f <(...)). Each line runs as
it comes, as from a FIFO (shell_command_file_streams.t). (Linux only:
under wine the wine server opens the files, so /dev/stdin and /dev/fd/N
name the server's own descriptors.)

  $ . "$TESTDIR/skip.sh"
  $ kv_skip_under_wine "/dev/stdin and /dev/fd/N name the wine server's own descriptors"
  $ cp "$FIXTURES/unitcmd/units.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ feed() { python3 "$TESTDIR/feed_input.py" "$@"; }

The feeder writes each line when the one before has run.

  $ feed - stdin.txt '/c0/u0 set name=piped\n' --see 'Done.' '/c0/u0 show name' |
  >   "$KV_CLI" -f /dev/stdin > stdin.txt; echo "status $?"; cat stdin.txt
  status 0
  //kvhost> /c0/u0 set name=piped
  Naming unit /c0/u0 to [piped] ... Done.
  
  //kvhost> /c0/u0 show name
  /c0/u0 name = piped                
  
  $ "$KV_CLI" -f <(feed - substituted.txt '/c0/u0 show name\n' --see 'name = piped' \
  >   '/c0 show autorebuild\n') > substituted.txt; echo "status $?"; cat substituted.txt
  status 0
  //kvhost> /c0/u0 show name
  /c0/u0 name = piped                
  
  //kvhost> /c0 show autorebuild
  /c0 Auto-Rebuild Policy = on
  
  //kvhost> 

A UTF-16 file through standard input, and a line of bytes in it that
cannot be read (half a character) refused in one line after the lines
before it ran:

  $ { printf '\377\376'; printf '/c0/u0 show name\r\n/c0 show' | perl -0777 -pe 's/(.)/$1\0/gs'; printf 'x'; } |
  >   "$KV_CLI" -f /dev/stdin; echo "status $?"
  //kvhost> /c0/u0 show name
  /c0/u0 name = piped                
  
  //kvhost> /c0 show\xff (esc)
  Error: The command holds a broken character; it was not run.
  
  
  status 1
