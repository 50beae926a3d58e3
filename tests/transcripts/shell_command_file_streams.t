A command file is read as it comes: each line is echoed and run as soon
as its line end has come, so a FIFO that a script feeds runs line by line
while the script writes it, and input that never ends is never held
whole. c0 holds units u0-u5 (u3 a spare).

  $ cp "$FIXTURES/unitcmd/units.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ feed() { python3 "$TESTDIR/feed_input.py" "$@"; }
  $ u16() { perl -MEncode -e 'print map { sprintf "\\x%02x", $_ } unpack "C*", encode($ARGV[0], decode("UTF-8", $ARGV[1]))' "$@"; }

A script feeds a FIFO and waits for each command's result before it
writes the next line (feed_input.py says "not seen" when a result does not
come): a line in CR LF, and a line written in two pieces, which waits for
its second piece. The shell holds the FIFO open meanwhile (descriptor 3),
so that the program finds a writer there whenever it opens it: wine opens
a FIFO without waiting for one. The input ends when the script and the
shell have closed it.

  $ mkfifo cmds.fifo && exec 3<> cmds.fifo
  $ "$KV_CLI" -f cmds.fifo > out.txt 2>&1 3<&- &
  $ feed cmds.fifo out.txt '/c0/u0 show name\n' --see 'name = files' \
  >   '/c0/u0 set name=fifo\r\n' --see 'Done.' '/c0/u0 sh' 'ow name\n' --see 'name = fifo' 3<&-
  $ exec 3<&-; wait $!; echo "status $?"; cat out.txt
  status 0
  //kvhost> /c0/u0 show name
  /c0/u0 name = files                
  
  //kvhost> /c0/u0 set name=fifo
  Naming unit /c0/u0 to [fifo] ... Done.
  
  //kvhost> /c0/u0 show name
  /c0/u0 name = fifo                 
  
  //kvhost> 

A UTF-16 file from a FIFO is decoded as it comes: its mark comes byte by
byte, each in a read of its own, and the last line end of its first line
is cut between two pieces, so that the line waits for the rest of it.

  $ exec 3<> cmds.fifo
  $ "$KV_CLI" -f cmds.fifo > out16.txt 2>&1 3<&- &
  $ first=$(u16 UTF-16LE $'/c0/u0 show name\r\n') && second=$(u16 UTF-16LE $'/c0/u0 set name=sixteen\r\n')
  $ feed cmds.fifo out16.txt '\xff' "\\xfe${first%????}" "\\x00$second" --see 'Done.' 3<&-
  $ exec 3<&-; wait $!; echo "status $?"; cat out16.txt
  status 0
  //kvhost> /c0/u0 show name
  /c0/u0 name = fifo                 
  
  //kvhost> /c0/u0 set name=sixteen
  Naming unit /c0/u0 to [sixteen] ... Done.
  
  //kvhost> 

A line longer than any command (131072 bytes) is refused in one line, and
the input ends there: the lines before it ran, the lines after it do not
run (auto-rebuild stays on), and the status is 1, as for any command of a
file that fails. A file without line ends at all (/dev/zero, /dev/full
read) ends so at once, in the room of one line.

  $ long=$(head -c 200000 /dev/zero | tr '\0' x)
  $ printf '/c0/u0 show name\n%s\n/c0 set autorebuild=off\n' "$long" > long.txt
  $ "$KV_CLI" -f long.txt; echo "status $?"
  //kvhost> /c0/u0 show name
  /c0/u0 name = sixteen              
  
  Error: A line of input is longer than 131072 bytes; it was not run, and the input ends there.
  
  
  status 1
  $ "$KV_CLI" /c0 show autorebuild
  /c0 Auto-Rebuild Policy = on
  
  $ for device in /dev/zero /dev/full; do "$KV_CLI" -f $device; echo "status $?"; done
  Error: A line of input is longer than 131072 bytes; it was not run, and the input ends there.
  
  
  status 1
  Error: A line of input is longer than 131072 bytes; it was not run, and the input ends there.
  
  
  status 1

Every line the program reads has the same bound: a line at the prompt,
and an answer to a question asked at the prompt or for a command given as
arguments. Each ends the run with status 1, and the unit to be deleted
stays.

  $ printf 'show ver\n%s\nshow ver\n' "$long" | "$KV_CLI"; echo "status $?"
  //kvhost> CLI Version = 2.00.09.012
  API Version = 2.06.00.012
  
  //kvhost> Error: A line of input is longer than 131072 bytes; it was not run, and the input ends there.
  
  
  status 1
  $ "$KV_CLI" < /dev/zero 2>&1; echo "status $?"
  //kvhost> Error: A line of input is longer than 131072 bytes; it was not run, and the input ends there.
  
  
  status 1
  $ printf '/c0/u3 del\n%s\n/c0 set autorebuild=off\n' "$long" | "$KV_CLI" 2>&1; echo "status $?"
  //kvhost> Deleting /c0/u3 will cause the data on the unit to be permanently lost.
  Do you want to continue ? Y|N [N]: Error: A line of input is longer than 131072 bytes; it was not run, and the input ends there.
  
  
  status 1
  $ "$KV_CLI" /c0/u3 del < /dev/zero 2>&1; echo "status $?"
  Deleting /c0/u3 will cause the data on the unit to be permanently lost.
  Do you want to continue ? Y|N [N]: Error: A line of input is longer than 131072 bytes; it was not run, and the input ends there.
  
  
  status 1
  $ "$KV_CLI" /c0 show unitstatus | grep -c '^u3 '; "$KV_CLI" /c0 show autorebuild
  1
  /c0 Auto-Rebuild Policy = on
  
