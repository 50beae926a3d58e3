The sweep of pranewire_rebuild_reads.t on a rebuild onto a spare: each
parameter read fails in turn, and the command reports the read's own
error, never "Replacement drive configuration is invalid for rebuild
operation" or another refusal of its checks.

  $ . "$TESTDIR/fault_sweep.sh"

The degraded mirror u1 rebuilt onto the spare u3 (p6).

  $ read_sweep "$FIXTURES/prane/older_only.json" /c0/u1 start rebuild disk=6
  0x12 0x0403 3 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #5: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #6: (0x12:0x0004): Prane driver message not found
  0x12 0x0301 5 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0301 6 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #2: Done
  0x12 0x0206 11 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #7: (0x12:0x0004): Prane driver message not found
  0x12 0x0303 5 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0303 6 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #8: (0x12:0x0004): Prane driver message not found
  0x12 0x0303 5 #3: (0x12:0x0004): Prane driver message not found
  0x12 0x0303 6 #3: (0x12:0x0004): Prane driver message not found
  0x12 0x0206 2 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #9: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #10: (0x12:0x0004): Prane driver message not found
  0x12 0x0301 5 #3: (0x12:0x0004): Prane driver message not found
  0x12 0x0301 6 #3: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #3: Done
  0x12 0x0204 11 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #11: (0x12:0x0004): Prane driver message not found
  0x12 0x0301 5 #4: (0x12:0x0004): Prane driver message not found
  0x12 0x0301 6 #4: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #12: (0x12:0x0004): Prane driver message not found
  0x12 0x0301 5 #5: (0x12:0x0004): Prane driver message not found
  0x12 0x0301 6 #5: (0x12:0x0004): Prane driver message not found
