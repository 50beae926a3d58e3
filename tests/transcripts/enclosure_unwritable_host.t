The enclosure settings on a host file that may not be changed, for a user
who may read the host file but not write it, and for one who may write it
but only read its lock file (who reads under the lock file's shared lock):
the table of enclosure_read_only_host.t for these two kinds. The runs go
without the capabilities that let root past file permissions (the Linux
build: under wine the wine server opens the files).

  $ . "$TESTDIR/skip.sh"
  $ kv_skip_under_wine "the wine server opens the files"
  $ . "$TESTDIR/element_settings.sh"
  $ kv_as_user true || kv_skip "setpriv cannot drop the capabilities that let root past file permissions"

The shows of every enclosure ("show all") run at one prompt, as the user
(on the writable host file first, for the text to compare with).

  $ shows() { printf '%s show all\n' /c3/e1 /e1 /e0 | kv_as_user "$KV_CLI"; }
  $ kv_host writable && shows > before.txt 2>&1

Every setting is refused in one line, the host file's or the lock file's,
with exit status 1 and no "Done.", and the host file keeps its text.

  $ for command in "${kv_element_settings[@]}"; do
  >   echo "$command"; for kind in "not writable" "lock read-only"; do kv_try "$kind" $command; done
  > done
  /c3/e1/fan0 set speed=5
    not writable: status 1, host file kept
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      host.json.lock: cannot lock the emulated host file: Permission denied
  /c3/e1/alm0 set alarm=mute
    not writable: status 1, host file kept
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      host.json.lock: cannot lock the emulated host file: Permission denied
  /c3/e1/alm1 set alarm=unmute
    not writable: status 1, host file kept
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      host.json.lock: cannot lock the emulated host file: Permission denied
  /c3/e1/alm0 set alarm=on tone=2
    not writable: status 1, host file kept
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      host.json.lock: cannot lock the emulated host file: Permission denied
  /c3/e1/alm1 set alarm=off
    not writable: status 1, host file kept
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      host.json.lock: cannot lock the emulated host file: Permission denied
  /c3/e1/fan0 set identify=on
    not writable: status 1, host file kept
      Setting Fan Identify on /c3/e1/fan0 to [on] ... Failed.
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      Setting Fan Identify on /c3/e1/fan0 to [on] ... Failed.
      host.json.lock: cannot lock the emulated host file: Permission denied
  /c3/e1/pwrs0 set identify=on
    not writable: status 1, host file kept
      Setting Power Supply Identify on /c3/e1/pwrs0 to [on] ... Failed.
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      Setting Power Supply Identify on /c3/e1/pwrs0 to [on] ... Failed.
      host.json.lock: cannot lock the emulated host file: Permission denied
  /c3/e1/temp0 set identify=on
    not writable: status 1, host file kept
      Setting Temp Sensor Identify on /c3/e1/temp0 to [on] ... Failed.
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      Setting Temp Sensor Identify on /c3/e1/temp0 to [on] ... Failed.
      host.json.lock: cannot lock the emulated host file: Permission denied
  /c3/e1/slot0 set identify=on
    not writable: status 1, host file kept
      Setting Slot Identify on /c3/e1/slot0 to [on] ... Failed.
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      Setting Slot Identify on /c3/e1/slot0 to [on] ... Failed.
      host.json.lock: cannot lock the emulated host file: Permission denied
  /c3/p0 set identify=on
    not writable: status 1, host file kept
      Setting port Identify on /c3/p0 to [onFailed.
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      Setting port Identify on /c3/p0 to [onFailed.
      host.json.lock: cannot lock the emulated host file: Permission denied
  /c3/u0 set identify=on
    not writable: status 1, host file kept
      Setting unit Identify on /c3/u0 to [on] ... Failed.
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      Setting unit Identify on /c3/u0 to [on] ... Failed.
      host.json.lock: cannot lock the emulated host file: Permission denied
  /e1/fan0 set speed=5
    not writable: status 1, host file kept
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      host.json.lock: cannot lock the emulated host file: Permission denied
  /e1/alm0 set alarm=mute
    not writable: status 1, host file kept
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      host.json.lock: cannot lock the emulated host file: Permission denied
  /e1/fan0 set identify=on
    not writable: status 1, host file kept
      Setting Fan Identify on /c1/e1/fan0 to [on] ... Failed.
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      Setting Fan Identify on /c1/e1/fan0 to [on] ... Failed.
      host.json.lock: cannot lock the emulated host file: Permission denied
  /e1/slot0 set identify=on
    not writable: status 1, host file kept
      Setting Slot Identify on /c1/e1/slot0 to [on] ... Failed.
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      Setting Slot Identify on /c1/e1/slot0 to [on] ... Failed.
      host.json.lock: cannot lock the emulated host file: Permission denied
  /e0/alm0 set alarm=mute
    not writable: status 1, host file kept
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      host.json.lock: cannot lock the emulated host file: Permission denied
  /e0/slot0 set identify=on
    not writable: status 1, host file kept
      Setting Slot Identify on /c0/e0/slot0 to [on] ... Failed.
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      Setting Slot Identify on /c0/e0/slot0 to [on] ... Failed.
      host.json.lock: cannot lock the emulated host file: Permission denied
  /c0/p0 set identify=on
    not writable: status 1, host file kept
      Setting port Identify on /c0/p0 to [onFailed.
      host.json: cannot change the emulated host file: Permission denied
    lock read-only: status 1, host file kept
      Setting port Identify on /c0/p0 to [onFailed.
      host.json.lock: cannot lock the emulated host file: Permission denied

An enclosure's show, which sets and sets back each kind of SES identify
indicator to learn which elements have one, changes nothing: the shows
work after every command above and show what was there before them.

  $ for kind in "not writable" "lock read-only"; do
  >   kv_host "$kind" && shows > after.txt 2>&1; echo "$kind: status $?"
  >   cmp before.txt after.txt && echo "same show"
  > done
  not writable: status 0
  same show
  lock read-only: status 0
  same show
