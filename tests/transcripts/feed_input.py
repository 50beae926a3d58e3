r"""Feeds a command file piece by piece, as a script that waits for each
command's effect before it writes the next one.

    python3 feed_input.py TARGET OUTPUT STEP...

TARGET is a FIFO to open for writing, or "-" for standard output (a pipe).
Each STEP is a piece to write, written with Python's escapes for bytes
(\n, \r, \xHH; a NUL cannot stand in an argument), or "--see TEXT". After each piece the feeder waits
until the reader has taken every byte of it (the pipe holds none), so
that the next piece comes in a read of its own; "--see TEXT" then waits
until the file OUTPUT holds TEXT once more than when the last piece was
written. A wait that lasts a minute gives up and says so ("not seen:
TEXT"), so that a reader that holds the lines back fails the test
instead of hanging it. The target is closed at the end: the input ends.
"""

import codecs
import fcntl
import os
import struct
import sys
import termios
import time

PATIENCE = 60.0


def waited(ready):
    deadline = time.monotonic() + PATIENCE
    while not ready():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.01)
    return True


def pending(fd):
    return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0]


def contents(path):
    try:
        with open(path, "rb") as output:
            return output.read()
    except FileNotFoundError:
        return b""


def main():
    target, output = sys.argv[1], sys.argv[2]
    steps = [codecs.escape_decode(os.fsencode(a))[0] for a in sys.argv[3:]]
    fd = sys.stdout.fileno() if target == "-" else os.open(target, os.O_WRONLY)
    before = b""
    i = 0
    while i < len(steps):
        if steps[i] == b"--see":
            text = steps[i + 1]
            if not waited(lambda: contents(output).count(text) > before.count(text)):
                print("not seen: " + text.decode("utf-8", "replace"), file=sys.stderr)
            i += 2
            continue
        before = contents(output)
        os.write(fd, steps[i])
        if not waited(lambda: pending(fd) == 0):
            print("not taken: piece %d" % i, file=sys.stderr)
        i += 1
    os.close(fd)


main()
