A run that stays (the prompt, a command file) keeps the host file's state
in memory and takes another run's version as soon as it is written, however
alike the two versions are: another run's change of the same size, whose
write time is set back to that of the version before it (as a file system
gives it whose clock moves in steps: NTFS's of about 15 ms, FAT's of 2 s),
is seen by the prompt's next show and kept by its next change.

  $ export KV_EMULATED_HOST="$PWD/host.json" KV_CLI_LOG=off
  $ "$KV_CLI" help > /dev/null
  $ mkfifo commands
  $ timeout 1100 "$KV_CLI" < commands > prompt.txt 2>&1 & prompt=$!
  $ exec 3> commands
  $ answered() {  # waits for the prompt's answer to the command it was just given
  >   for i in $(seq 1200); do grep -q "$1" prompt.txt && return; sleep 0.1; done
  >   echo "not answered: $1"
  > }
  $ echo "/c0/u0 set name=first" >&3; answered "first] ... Done"
  $ cp -p host.json version-before.json
  $ "$KV_CLI" /c0/u1 set name=other
  Naming unit /c0/u1 to [other] ... Done.
  
  $ touch -m -r version-before.json host.json
  $ stat -c %s host.json version-before.json | uniq | wc -l
  1
  $ echo "/c0/u1 show name" >&3; answered "u1 name"
  $ echo "/c0/u0 set name=again" >&3; exec 3>&-; wait $prompt; echo "prompt: status $?"
  prompt: status 0
  $ tr -d '\r' < prompt.txt | sed 's/ *$//'
  //vm> Naming unit /c0/u0 to [first] ... Done.
  
  //vm> /c0/u1 name = other
  
  //vm> Naming unit /c0/u0 to [again] ... Done.
  
  //vm> (no-eol)
  $ ("$KV_CLI" /c0/u1 show name; "$KV_CLI" /c0/u0 show name) | sed 's/ *$//'
  /c0/u1 name = other
  
  /c0/u0 name = again
  
