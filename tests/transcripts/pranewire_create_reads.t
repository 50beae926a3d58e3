An older-family create whose read fails reports the read's own error,
never one of the refusals its checks make ("Invalid unit ID", "One or
more of the specified drives belong to another unit"): each parameter
read of the command fails in turn (fault_sweep.sh says what each line
shows). A read whose failure the command passes over prints "Done": a
port status read that a drive's unit lookup takes as a drive there, the
write cache turned on for the new unit.

  $ . "$TESTDIR/fault_sweep.sh"

A RAID-5 created over two free drives and the single unit u2 (p2).

  $ jq '.machine.controllers[0].units = [{"number": 2, "type": "single", "members": [2]}]' "$FIXTURES/prane/older_only.json" > single.json
  $ read_sweep single.json /c0 add type=raid5 disk=0:1:2
  0x12 0x0403 3 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #3: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #4: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #5: Done
  0x12 0x0200 11 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #6: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #7: Done
  0x12 0x0201 11 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #8: (0x12:0x0004): Prane driver message not found
  0x12 0x0002 3 #9: Done
  0x12 0x0202 11 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #3: (0x12:0x0004): Prane driver message not found
  0x12 0x0302 5 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0302 6 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #4: (0x12:0x0004): Prane driver message not found
  0x12 0x0302 5 #3: (0x12:0x0004): Prane driver message not found
  0x12 0x0302 6 #3: (0x12:0x0004): Prane driver message not found
  0x12 0x0200 2 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0201 2 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0202 2 #1: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #5: (0x12:0x00DB): Prane driver message not found
  0x12 0x0003 3 #6: (0x12:0x00DB): Prane driver message not found
  0x12 0x0302 5 #4: (0x12:0x00DB): Prane driver message not found
  0x12 0x0302 6 #4: (0x12:0x00DB): Prane driver message not found
  0x12 0x0003 3 #7: (0x12:0x00DB): Prane driver message not found
  0x12 0x0003 3 #8: Done
  0x12 0x0300 5 #1: Done
  0x12 0x0300 6 #1: Done
  0x12 0x0003 3 #9: (0x12:0x0004): Prane driver message not found
  0x12 0x0402 9 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0003 3 #10: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 5 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 6 #2: (0x12:0x0004): Prane driver message not found
  0x12 0x0300 7 #1: (0x12:0x0004): Prane driver message not found
