#!/usr/bin/env python3
"""Runs a program that is to meet a file another process holds, and lets
the holder go once the program is seen waiting for it, or once the
program has ended.

    seen_waiting.py RELEASE FILE OPENS -- PROGRAM [ARGS...]

RELEASE is a file descriptor (inherited from the caller) whose closing
lets the holder go: the holder reads its end of a FIFO until the input
ends. The program is seen waiting once FILE has been opened OPENS times
after the program started: each open a holder refuses still reaches the
file's inode (the wine server opens the file before it judges the
sharing), and a program that tries again and again opens it many times,
where one that reads or writes it once opens it a few. With OPENS 0 the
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

LIMIT = 240.0
IN_OPEN = 0x00000020
EVENT = struct.Struct("iIII")


def watch(path):
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init1(os.O_CLOEXEC)
    if fd < 0:
        raise OSError(ctypes.get_errno(), "inotify_init1")
    if libc.inotify_add_watch(fd, os.fsencode(path), IN_OPEN) < 0:
        raise OSError(ctypes.get_errno(), "inotify_add_watch " + path)
    return fd


def opens_in(data):
    count = 0
    at = 0
    while at + EVENT.size <= len(data):
        _, mask, _, length = EVENT.unpack_from(data, at)
        if mask & IN_OPEN:
            count += 1
        at += EVENT.size + length
    return count


def main():
    release, path, needed = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
    command = sys.argv[sys.argv.index("--", 4) + 1:]
    events = watch(path)
    program = subprocess.Popen(command, pass_fds=())
    os.set_inheritable(release, False)
    opens = 0
    released = False
    waited = 0.0
    while program.poll() is None and waited < LIMIT:
        ready, _, _ = select.select([events], [], [], 0.1)
        waited += 0.1 if not ready else 0.0
        if ready:
            opens += opens_in(os.read(events, 65536))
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
