A NUL byte in a command line (a command file, or lines piped in) would end
every text made of the word that holds it: a unit name would be cut there,
and a firmware image's path would name another file. No command holds
one: the line is refused in one line and not run, the machine as it was.

  $ export KV_EMULATED_HOST="$PWD/host.json"
  $ "$KV_CLI" help > /dev/null && cp host.json before.json
  $ printf 'an image' > img
  $ for line in '/c0/u0 set name=ab\0cd' '/c0 update fw=img\0.bin' '/c0 show autorebuild\0 x'; do
  >   printf "$line\n" > line.txt
  >   "$KV_CLI" -f line.txt 2>&1 | tail -n +2 | grep -v '^$'; echo "status ${PIPESTATUS[0]}"
  > done
  Error: The command holds a NUL character; it was not run.
  status 1
  Error: The command holds a NUL character; it was not run.
  status 1
  Error: The command holds a NUL character; it was not run.
  status 1
  $ cmp -s host.json before.json && echo "host as it was"
  host as it was

Piped in, the line is refused and the next one runs.

  $ printf '/c0/u0 set name=ab\0cd\n/c0/u0 show name\n' | "$KV_CLI" 2>&1 | sed 's/^\(\/\/vm> \)*//' | grep -v '^$'
  Error: The command holds a NUL character; it was not run.
  /c0/u0 name = database             
