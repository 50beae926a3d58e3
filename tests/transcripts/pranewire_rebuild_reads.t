An older-family rebuild whose read fails reports the read's own error,
never one of the refusals its checks make ("Invalid unit ID", "Drive ID
list no unit", "Replacement drive configuration is invalid for rebuild
operation"): each parameter read of the command fails in turn
(fault_sweep.sh says what each line shows). A read whose failure the
command passes over prints "Done": a port status read that the drive's
unit lookup takes as a drive there, the write cache turned on for a
single-drive unit made for the rebuild.

  $ . "$TESTDIR/fault_sweep.sh"

A RAID-10 whose two mirrors each lost a drive, rebuilt onto the two free
drives p4 and p5.

  $ jq '.machine.controllers[0].units = [{"number": 0, "type": "raid10", "members": [0, null, 2, null], "stripe": 7, "state": "degraded"}]
  >   | .machine.controllers[0].drives |= map(select(.port != 1 and .port != 6))' "$FIXTURES/prane/older_only.json" > raid10.json
  $ read_sweep raid10.json /c0/u0 start rebuild disk=4:5
  0x12 0x0403 3 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #3: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #4: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 5 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 6 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #3: Done
  0x12 0x0204 11 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0204 2 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #5: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #6: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 5 #3: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 6 #3: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #4: Done
  0x12 0x0200 11 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #7: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 5 #4: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 6 #4: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #8: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 5 #5: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 6 #5: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #5: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #6: Done
  0x12 0x0204 11 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0204 2 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #9: Done
  0x12 0x0301 5 #1: Done
  0x12 0x0301 6 #1: Done
  0x12 0x0003 3 #10: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #11: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #12: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 5 #6: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 6 #6: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #7: Done
  0x12 0x0205 11 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0205 2 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #13: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #14: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 5 #7: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 6 #7: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #8: Done
  0x12 0x0202 11 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #15: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 5 #8: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 6 #8: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #16: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 5 #9: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 6 #9: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #9: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #10: Done
  0x12 0x0205 11 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0205 2 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #17: Done
  0x12 0x0301 5 #2: Done
  0x12 0x0301 6 #2: Done
  0x12 0x0003 3 #18: (0x12:0x0004): Prane driver message not found

