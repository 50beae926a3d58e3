#!/usr/bin/env python3
"""Runs a program in a console, as a user at a terminal would: its standard
streams are a pseudo-terminal, which wine makes a Windows console of (a
console whose input ReadConsoleW reads). Each argument after the program's
command line (separated by "--") is a line typed after the next prompt
(">") shows; the screen's text, without the terminal's control sequences,
goes to standard output. Ends the program's input with "quit" after the
last line when it is still running.

    type_at_console.py PROGRAM [ARGS...] -- LINE...

A program still running after two minutes is killed (SIGKILL), so that a
fault fails its test instead of hanging it; the screen up to then is
written and the exit status is the kill's.
"""
import os
import pty
import re
import select
import signal
import sys
import termios
import time

# The console draws a blank as a move of the cursor to the right.
FORWARD = re.compile(rb"\x1b\[([0-9]*)C")
CONTROL = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b[()][A-Za-z0-9]|\x1b[=>]")
LIMIT = 120.0
POLL = 0.05


def screen_text(raw):
    text = FORWARD.sub(lambda m: b" " * int(m.group(1) or b"1"), raw)
    return CONTROL.sub(b"", text).replace(b"\r", b"")


def runs_wine(session):
    """Whether a wine process runs in the terminal's session: the program
    itself, or one started under it (by a tracer or a shell, say)."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry, "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
            if int(fields[3]) != session:
                continue
            if os.path.basename(os.readlink("/proc/%s/exe" % entry)).startswith("wine"):
                return True
        except (OSError, IndexError, ValueError):
            continue
    return False


def takes_lines(fd, pid):
    """Whether the program reads typed keys as its lines now. Wine's console
    sets the terminal raw (no echo, no line of its own) when the program
    first asks for a line; keys typed before that would be echoed and held
    by the terminal itself. Any other program reads the terminal as it is,
    which holds a typed line until it is read. The program leads the
    terminal's session (pty.fork)."""
    return not runs_wine(pid) or not termios.tcgetattr(fd)[3] & termios.ICANON


def main():
    split = sys.argv.index("--", 1)
    command, lines = sys.argv[1:split], sys.argv[split + 1:] + ["quit"]
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)
    raw = b""
    sent = 0
    started = time.monotonic()
    while time.monotonic() - started < LIMIT:
        ready, _, _ = select.select([fd], [], [], POLL)
        if ready:
            try:
                data = os.read(fd, 4096)
            except OSError:
                break
            if not data:
                break
            raw += data
            continue
        # The next line is typed once its prompt shows and the program
        # takes typed lines.
        if lines and screen_text(raw).count(b">") > sent and takes_lines(fd, pid):
            os.write(fd, lines.pop(0).encode() + b"\r")
            sent += 1
    else:
        # A program that neither ends nor asks for its lines within the
        # limit is ended, and its screen so far written.
        os.kill(pid, signal.SIGKILL)
    _, status = os.waitpid(pid, 0)
    sys.stdout.buffer.write(screen_text(raw))
    sys.stdout.flush()
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
