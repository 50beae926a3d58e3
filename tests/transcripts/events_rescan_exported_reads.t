The sweep of events_rescan_failed_reads.t on a family-6 controller: each
request of a rescan from its first import scan on fails in turn, and the
audit log names every unit the host file shows imported.

  $ . "$TESTDIR/fault_sweep.sh"
  $ export KV_CLI_LOG=on
  $ log=ProgramData/Orvo/kv_mgmt.log

A family-6 controller whose RAID-5 u0 was removed (exported, its drives
taken off their ports): the rescan finds the drives again and imports u0.

  $ cp "$FIXTURES/unitmaint/host.json" exported.json
  $ KV_EMULATED_HOST=$PWD/exported.json "$KV_CLI" /c0/u0 remove quiet > /dev/null && rm "$log"
  $ rescan_sweep exported.json 0
  0x07 #1: Failed, named [], imported []
  0x12 0x0003 3 #19: Failed, named [u0], imported [u0]
  0x12 0x0003 3 #20: Failed, named [u0], imported [u0]
  0x12 0x0300 9 #1: Failed, named [u0], imported [u0]
  0x12 0x0300 10 #1: Failed, named [u0], imported [u0]
  0x12 0x0300 11 #1: Failed, named [u0], imported [u0]
  0x00 #1: Success, named [u0], imported [u0]
  0x12 0x0003 3 #21: Failed, named [u0], imported [u0]
  0x12 0x0300 9 #2: Failed, named [u0], imported [u0]
  0x12 0x0300 10 #2: Failed, named [u0], imported [u0]
  0x12 0x0300 11 #2: Failed, named [u0], imported [u0]
  0x12 0x0003 3 #22: Success, named [u0], imported [u0]
  0x12 0x0300 9 #3: Success, named [u0], imported [u0]
  0x12 0x0300 10 #3: Success, named [u0], imported [u0]
  0x12 0x0300 11 #3: Success, named [u0], imported [u0]
