The older family's side of events_rescan_failed_reads.t: each request
of a rescan from its first import scan on fails in turn, and the audit
log names every unit the host file shows imported.

  $ . "$TESTDIR/fault_sweep.sh"
  $ export KV_CLI_LOG=on
  $ log=ProgramData/Orvo/kv_mgmt.log

The older family's rescan imports each drive found on an empty port
alone: the RAID-5 u0 and the spare u3 were removed, and the rescan brings
them back as u0 and u2, the second import (of the spare's drive) after
the first unit came in.

  $ cp "$FIXTURES/prane/older_only.json" older.json
  $ for u in u0 u3; do KV_EMULATED_HOST=$PWD/older.json "$KV_CLI" /c0/$u remove quiet > /dev/null; done; rm "$log"
  $ rescan_sweep older.json 0
  0x07 #1: Failed, named [], imported []
  0x12 0x0003 3 #5: Failed, named [u0], imported [u0]
  0x12 0x0402 9 #2: Success, named [u0,u2], imported [u0,u2]
  0x12 0x0003 3 #6: Failed, named [u0], imported [u0]
  0x12 0x0002 3 #23: Failed, named [u0], imported [u0]
  0x12 0x0002 3 #24: Success, named [u0,u2], imported [u0,u2]
  0x12 0x0201 11 #1: Failed, named [u0], imported [u0]
  0x12 0x0003 3 #7: Failed, named [u0], imported [u0]
  0x12 0x0300 5 #1: Failed, named [u0], imported [u0]
  0x12 0x0300 6 #1: Failed, named [u0], imported [u0]
  0x12 0x0003 3 #8: Failed, named [u0], imported [u0]
  0x12 0x0002 3 #25: Failed, named [u0], imported [u0]
  0x12 0x0002 3 #26: Success, named [u0,u2], imported [u0,u2]
  0x12 0x0202 11 #1: Failed, named [u0], imported [u0]
  0x12 0x0003 3 #9: Failed, named [u0], imported [u0]
  0x12 0x0300 5 #2: Failed, named [u0], imported [u0]
  0x12 0x0300 6 #2: Failed, named [u0], imported [u0]
  0x12 0x0003 3 #10: Failed, named [u0], imported [u0]
  0x12 0x0002 3 #27: Failed, named [u0], imported [u0]
  0x12 0x0002 3 #28: Success, named [u0,u2], imported [u0,u2]
  0x12 0x0206 11 #1: Failed, named [u0], imported [u0]
  0x07 #2: Failed, named [u0], imported [u0]
  0x12 0x0003 3 #11: Failed, named [u0,u2], imported [u0,u2]
  0x12 0x0402 9 #3: Success, named [u0,u2], imported [u0,u2]
  0x12 0x0003 3 #12: Failed, named [u0,u2], imported [u0,u2]
  0x12 0x0003 3 #13: Failed, named [u0,u2], imported [u0,u2]
  0x12 0x0300 5 #3: Failed, named [u0,u2], imported [u0,u2]
  0x12 0x0300 6 #3: Failed, named [u0,u2], imported [u0,u2]
  0x12 0x0003 3 #14: Failed, named [u0,u2], imported [u0,u2]
  0x12 0x0003 3 #15: Failed, named [u0,u2], imported [u0,u2]
  0x12 0x0302 5 #1: Failed, named [u0,u2], imported [u0,u2]
  0x12 0x0302 6 #1: Failed, named [u0,u2], imported [u0,u2]
  0x12 0x0003 3 #16: Success, named [u0,u2], imported [u0,u2]
  0x12 0x0300 5 #4: Success, named [u0,u2], imported [u0,u2]
  0x12 0x0300 6 #4: Success, named [u0,u2], imported [u0,u2]
  0x12 0x0003 3 #17: Success, named [u0,u2], imported [u0,u2]
  0x12 0x0302 5 #2: Success, named [u0,u2], imported [u0,u2]
  0x12 0x0302 6 #2: Success, named [u0,u2], imported [u0,u2]
