#!/usr/bin/env python3
"""Runs a program that is to meet a file another process holds, and lets
the holder go once the program is seen waiting for it, or once the
program has ended.

    seen_waiting.py RELEASE FILE OPENS -- PROGRAM [ARGS...]

RELEASE is a file descriptor (inherited from the caller) whose closing
lets the holder go: the holder reads its end of a FIFO until the input
ends. The program is seen waiting once FILE (which need not be there yet)
has been opened OPENS times after the program started: under wine each
try the holder refuses still opens a file (the wine server opens the file
before it judges the sharing; a rename onto a held file opens the file
renamed), and a program that tries again and again opens it many times,
where one that reads or writes it opens it a few. With OPENS 0 the
holder goes only once the program has ended. The program's standard
streams are this script's, and its exit status is this script's.

The watch is in place before the program starts, so no open is missed.
A program that neither ends nor is seen waiting within a generous limit
is killed, so that a fault fails the test instead of hanging it.
"""

import ctypes
import os
import select
import signal
import struct
import subprocess
import sys
import time

LIMIT = 240.0
IN_OPEN = 0x00000020
EVENT = struct.Struct("iIII")


# Opens are watched in the file's folder, where the file may be made.
def watch(path):
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init1(os.O_CLOEXEC)
    if fd < 0:
        raise OSError(ctypes.get_errno(), "inotify_init1")
    folder = os.path.dirname(path) or "."
    if libc.inotify_add_watch(fd, os.fsencode(folder), IN_OPEN) < 0:
        raise OSError(ctypes.get_errno(), "inotify_add_watch " + folder)
    return fd


def opens_in(data, name):
    count = 0
    at = 0
    while at + EVENT.size <= len(data):
        _, mask, _, length = EVENT.unpack_from(data, at)
        named = data[at + EVENT.size:at + EVENT.size + length].rstrip(b"\0")
        if mask & IN_OPEN and named == name:
            count += 1
        at += EVENT.size + length
    return count


def main():
    release, path, needed = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
    command = sys.argv[sys.argv.index("--", 4) + 1:]
    events = watch(path)
    program = subprocess.Popen(command, close_fds=True)
    opens = 0
    released = False
    deadline = time.monotonic() + LIMIT
    while program.poll() is None and time.monotonic() < deadline:
        ready, _, _ = select.select([events], [], [], 0.1)
        if ready:
            opens += opens_in(os.read(events, 65536), os.fsencode(os.path.basename(path)))
        if not released and needed > 0 and opens >= needed:
            os.close(release)
            released = True
    if program.poll() is None:
        program.send_signal(signal.SIGKILL)
        print("seen_waiting: the program neither ended nor met the holder", file=sys.stderr)
    status = program.wait()
    if not released:
        os.close(release)
    sys.exit(status if status >= 0 else 128 - status)


main()
