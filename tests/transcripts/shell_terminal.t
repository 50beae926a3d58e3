Lines typed at a terminal (a pseudo-terminal) run as they are typed, each
after its prompt, and "quit" ends the run. (Linux only: under wine a
pseudo-terminal is a console, which tests/windows/console_input.t types
at.)

  $ . "$TESTDIR/skip.sh"
  $ kv_skip_under_wine "a pseudo-terminal is no console to it (tests/windows/console_input.t)"
  $ cp "$FIXTURES/unitcmd/units.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ python3 "$TESTDIR/../windows/type_at_console.py" "$KV_CLI" -- '/c0/u0 show name' '/c0 show autorebuild'
  //kvhost> /c0/u0 show name
  /c0/u0 name = files                
  
  //kvhost> /c0 show autorebuild
  /c0 Auto-Rebuild Policy = on
  
  //kvhost> quit
