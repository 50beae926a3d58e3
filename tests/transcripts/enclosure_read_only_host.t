The enclosure settings on a host file that may not be changed: one marked
read-only here (no write permission, which the Windows build sees as the
read-only attribute); enclosure_unwritable_host.t runs the same table for a
host file the user may not write and for a lock file the user may only
read. Controllers of families 6 (SAF-TE /e0), 7 (SES /e1) and 8 (SES
/c3/e1) carry the enclosures (see element_settings.sh); what their shows
("show all") show first, on a writable host file:

  $ . "$TESTDIR/element_settings.sh"
  $ . "$TESTDIR/batch.sh"
  $ kv_host writable && kv_outputs "/c3/e1 show all" "/e1 show all" "/e0 show all" > before.txt

Every setting a command asks of an enclosure (each takes on a writable
host file: element_*.t) is refused on a read-only one as every other
change is: one line names the host file, the exit status is 1, nothing
says "Done." (a setter's progress line ends with "Failed."), and the host
file keeps its text, so the next run shows what was there before. The
SAF-TE writes are refused where they take the controller's management
lock, the SES ones where the enclosure takes the control page.

  $ for command in "${kv_element_settings[@]}"; do echo "$command"; kv_try read-only $command; done
  /c3/e1/fan0 set speed=5
    read-only: status 1, host file kept
      host.json: cannot change the emulated host file: the file is read-only
  /c3/e1/alm0 set alarm=mute
    read-only: status 1, host file kept
      host.json: cannot change the emulated host file: the file is read-only
  /c3/e1/alm1 set alarm=unmute
    read-only: status 1, host file kept
      host.json: cannot change the emulated host file: the file is read-only
  /c3/e1/alm0 set alarm=on tone=2
    read-only: status 1, host file kept
      host.json: cannot change the emulated host file: the file is read-only
  /c3/e1/alm1 set alarm=off
    read-only: status 1, host file kept
      host.json: cannot change the emulated host file: the file is read-only
  /c3/e1/fan0 set identify=on
    read-only: status 1, host file kept
      Setting Fan Identify on /c3/e1/fan0 to [on] ... Failed.
      host.json: cannot change the emulated host file: the file is read-only
  /c3/e1/pwrs0 set identify=on
    read-only: status 1, host file kept
      Setting Power Supply Identify on /c3/e1/pwrs0 to [on] ... Failed.
      host.json: cannot change the emulated host file: the file is read-only
  /c3/e1/temp0 set identify=on
    read-only: status 1, host file kept
      Setting Temp Sensor Identify on /c3/e1/temp0 to [on] ... Failed.
      host.json: cannot change the emulated host file: the file is read-only
  /c3/e1/slot0 set identify=on
    read-only: status 1, host file kept
      Setting Slot Identify on /c3/e1/slot0 to [on] ... Failed.
      host.json: cannot change the emulated host file: the file is read-only
  /c3/p0 set identify=on
    read-only: status 1, host file kept
      Setting port Identify on /c3/p0 to [onFailed.
      host.json: cannot change the emulated host file: the file is read-only
  /c3/u0 set identify=on
    read-only: status 1, host file kept
      Setting unit Identify on /c3/u0 to [on] ... Failed.
      host.json: cannot change the emulated host file: the file is read-only
  /e1/fan0 set speed=5
    read-only: status 1, host file kept
      host.json: cannot change the emulated host file: the file is read-only
  /e1/alm0 set alarm=mute
    read-only: status 1, host file kept
      host.json: cannot change the emulated host file: the file is read-only
  /e1/fan0 set identify=on
    read-only: status 1, host file kept
      Setting Fan Identify on /c1/e1/fan0 to [on] ... Failed.
      host.json: cannot change the emulated host file: the file is read-only
  /e1/slot0 set identify=on
    read-only: status 1, host file kept
      Setting Slot Identify on /c1/e1/slot0 to [on] ... Failed.
      host.json: cannot change the emulated host file: the file is read-only
  /e0/alm0 set alarm=mute
    read-only: status 1, host file kept
      host.json: cannot change the emulated host file: the file is read-only
  /e0/slot0 set identify=on
    read-only: status 1, host file kept
      Setting Slot Identify on /c0/e0/slot0 to [on] ... Failed.
      host.json: cannot change the emulated host file: the file is read-only
  /c0/p0 set identify=on
    read-only: status 1, host file kept
      Setting port Identify on /c0/p0 to [onFailed.
      host.json: cannot change the emulated host file: the file is read-only

An enclosure's show, which sets and sets back each kind of SES identify
indicator to learn which elements have one, changes nothing: it works on
such a host file as on a writable one, and after every command above
shows what was there before them.

  $ kv_host read-only && kv_shows read-only > after.txt 2>&1; echo "status $?"
  status 0
  $ cmp before.txt after.txt && echo "same show"
  same show
