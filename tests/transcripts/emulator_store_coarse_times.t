On a file system whose times tick in whole seconds and which gives a
freed file number out again (ext2 with 128-byte inodes, mounted from a
file), a prompt changes one name; other runs change another, each a
name of the same length, within the same second (the write time set back
to the prompt's version's, as that clock gives it). Where versions are not
held open (kv_cli.exe), the last version may have the size, the write time
and the number of the prompt's: only the write count tells it. The
prompt's next show prints the latest name. Mounting needs root and loop
devices.

  $ [ "$(id -u)" = 0 ] || { echo "skipped: mounting a file system needs root"; exit 80; }
  $ command -v mkfs.ext2 > /dev/null || { echo "skipped: no mkfs.ext2"; exit 80; }
  $ truncate -s 16M fs.img && mkfs.ext2 -q -F -I 128 fs.img > /dev/null 2>&1
  $ mkdir mnt && mount -o loop fs.img mnt 2> /dev/null ||
  >   { echo "skipped: no loop mount here"; exit 80; }
  $ trap 'umount mnt' EXIT
  $ export KV_EMULATED_HOST="$PWD/mnt/host.json" KV_CLI_LOG=off
  $ "$KV_CLI" help > /dev/null
  $ mkfifo commands
  $ timeout 120 "$KV_CLI" < commands > prompt.txt 2>&1 & prompt=$!
  $ exec 3> commands
  $ answered() {  # waits for the prompt's answer to the command it was just given
  >   for i in $(seq 1200); do grep -q "$1" prompt.txt && return; sleep 0.1; done
  > }
  $ echo "/c0/u0 set name=first" >&3; answered "first] ... Done"
  $ cp -p mnt/host.json version-before.json; number=$(stat -c %i mnt/host.json)

Other runs change a name back and forth, each within the prompt's second,
until the host file has the number of the prompt's version again (at most
twelve runs: the system chooses).

  $ for name in other spare other spare other spare other spare other spare other spare; do
  >   "$KV_CLI" /c0/u1 set name=$name > /dev/null && touch -m -r version-before.json mnt/host.json
  >   echo "$name" > latest
  >   if [ "$(stat -c %i mnt/host.json)" = "$number" ]; then break; fi
  > done
  $ stat -c %s mnt/host.json version-before.json | uniq | wc -l
  1
  $ echo "/c0/u1 show name" >&3; answered "u1 name"
  $ exec 3>&-; wait $prompt; echo "prompt: status $?"
  prompt: status 0
  $ tr -d '\r' < prompt.txt | sed 's/ *$//' | grep "u1 name" | sed "s/ $(cat latest)\$/ <the latest name>/"
  //vm> /c0/u1 name = <the latest name>
