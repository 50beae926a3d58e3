#!/usr/bin/env python3
"""Many writers at once on one emulated host file, while the lock file is
removed, shortened and replaced by a copy and runs are killed (SIGKILL);
counts the changes said "Done." and checks that each is in the host file.
Not run by CI.

    scripts/stress-store.py [--rounds N] [--writers N] [--actions LIST] [--min-done N]
                            [--wine] [PROGRAM]

PROGRAM is the Linux build to run (default build-rel/kv_cli, a Release
build: cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release
-DKV_BUILD_TESTS=OFF && cmake --build build-rel --target kv_cli); with
--wine, the Windows build build-windows/kv_cli.exe under wine, in a wine
prefix of its own whose server and services are started before the first
run. Each run's standard streams go to files, never to pipes: a process
that inherits a pipe (a wine service) would hold it open after the run.
A program that is not there is refused in one line before anything is
made; a signal that stops the script (SIGINT, SIGTERM, SIGHUP) kills its
runs. The script's folder (in TMPDIR) is removed whatever the outcome.

The host has 4 controllers of 32 single-drive units. In each round every
writer names its share of the units once, one run of the program per
change, each name its own ("r<round>w<writer>u<n>"); meanwhile a loop
does one of its actions at random moments (--actions, a comma-separated
list, by default all of them):

    remove   removes the lock file
    shorten  shortens the lock file to 0 bytes
    copy     replaces the lock file by a copy of itself, as a backup, a
             sync or a restore of the folder does (cp host.json.lock x;
             mv x host.json.lock)
    kill     kills a running writer's run (SIGKILL); at most one run in 4
             of those started, so that slow runs (kv_cli.exe under wine on
             a busy machine) still finish enough changes to tell anything

After each round the host file must be whole JSON, every change said
"Done." must be in it (else it was lost), no name may stand on two units
(doubled), and no unit may hold a name that no run of the round or the
round before wrote. The totals are printed at the end, with the number of
changes checked; the status is 1 when any change was lost or doubled, or
when fewer than --min-done changes (default 100) were said "Done.": a run
that made too few tells nothing.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

CONTROLLERS = 4
UNITS = 32  # per controller
ACTIONS = ("remove", "shorten", "copy", "kill")
KILLED_AT_MOST = 4  # one run in so many started


def host_text():
    def controller(c):
        drives = [{"port": p, "capacity": 976773168, "model": "Torvex TX500-S7",
                   "serial": "SX%02d%06d" % (c, p), "firmware": "TX2.01", "interface": 1}
                  for p in range(UNITS)]
        units = [{"number": u, "type": "single", "members": [u], "name": "c%du%d" % (c, u),
                  "serial": "SU%02d%02d" % (c, u)} for u in range(UNITS)]
        return {"device_type": 5, "slot": c + 1, "ui_number": c + 1,
                "identity": {"model": "KV-V820-32p", "serial": "KVS%02d00-000001" % c,
                             "firmware": "KF62 7.30.00.058", "compat_level": 37,
                             "model_code": 8, "features": 2},
                "settings": {"ports": UNITS}, "drives": drives, "units": units}
    host = {"format": 1, "machine": {"host_name": "kvstress",
                                     "controllers": [controller(c) for c in range(CONTROLLERS)]}}
    return json.dumps(host, indent=2)


class Round:
    """The runs of one round, and what became of them."""

    def __init__(self, outputs, stopping):
        self.lock = threading.Lock()
        self.outputs = outputs  # the folder of the runs' standard streams
        self.stopping = stopping  # set: no more runs are started
        self.running = {}  # pid -> Popen, of runs not yet reaped
        self.done = []     # (controller, unit, name) said "Done."
        self.written = set()  # every name a run of the round tried
        self.started = 0
        self.runs = 0
        self.killed = 0
        self.kills = 0  # the kills sent
        self.refused = {}  # first line of stderr -> count

    def run(self, command, env, unit, name, stream):
        """One run of the program, its standard streams in files of its
        writer (stream names them): a pipe would wait for every process that
        inherits it (under wine, a service the run starts) to let it go."""
        if self.stopping.is_set():
            return
        with self.lock:
            self.written.add(name)
        try:
            status, text, errors = self.finished(command, env, stream)
        except OSError as error:
            status, text, errors = None, "", "cannot start the program: %s" % error.strerror
        with self.lock:
            self.runs += 1
            if status == -signal.SIGKILL or status == 137:
                self.killed += 1
            elif status == 0 and "Done." in text:
                self.done.append(unit + (name,))
            else:
                lines = errors.strip().splitlines()
                reason = lines[-1] if lines else "status %s, output %r, errors %r" % (
                    status, text[-120:], errors[-120:])
                reason = re.sub(r"^.*[/\\](host\.json[^:]*):", r"\1:", reason)
                self.refused[reason] = self.refused.get(reason, 0) + 1

    def finished(self, command, env, stream):
        """Starts the run and waits for its end: its exit status, its output
        and its errors."""
        base = os.path.join(self.outputs, stream)
        with open(base + ".out", "w+b") as out, open(base + ".err", "w+b") as err:
            process = subprocess.Popen(command, env=env, stdout=out, stderr=err,
                                       stdin=subprocess.DEVNULL)
            with self.lock:
                self.running[process.pid] = process
                self.started += 1
                if self.stopping.is_set():
                    os.kill(process.pid, signal.SIGKILL)
            # The run has ended, and stays unreaped (its pid its own) until it
            # leaves the list of running runs, the only ones kill_one signals.
            os.waitid(os.P_PID, process.pid, os.WEXITED | os.WNOWAIT)
            with self.lock:
                del self.running[process.pid]
            status = process.wait()
            out.seek(0)
            err.seek(0)
            return (status, out.read().decode(errors="replace"),
                    err.read().decode(errors="replace"))

    def kill_one(self):
        """Kills a running run, while fewer than one run in KILLED_AT_MOST
        started was killed; false when none was."""
        with self.lock:
            victims = list(self.running)
            if not victims or self.kills * KILLED_AT_MOST >= self.started:
                return False
            self.kills += 1
            os.kill(random.choice(victims), signal.SIGKILL)
        return True

    def kill_all(self):
        """Kills every run still running, once no more are started."""
        with self.lock:
            for pid in self.running:
                os.kill(pid, signal.SIGKILL)


def copy_over(lock):
    """Replaces the lock file by a copy of itself (cp lock x; mv x lock)."""
    copy = lock + ".stress-copy"
    shutil.copy(lock, copy)
    os.replace(copy, lock)


def spoil(folder, round_, stop, counts, actions):
    """Does one of the actions at random moments, counting those done."""
    lock = os.path.join(folder, "host.json.lock")
    while not stop.is_set():
        time.sleep(random.uniform(0.002, 0.03))
        action = random.choice(actions)
        try:
            if action == "remove":
                os.unlink(lock)
            elif action == "shorten":
                os.truncate(lock, 0)
            elif action == "copy":
                copy_over(lock)
            elif not round_.kill_one():
                continue
            counts[action] += 1
        except OSError:
            pass


def actions_of(text):
    """The actions a comma-separated list names; exits with one line on a
    name that is none."""
    actions = text.split(",")
    for action in actions:
        if action not in ACTIONS:
            sys.exit("stress-store.py: --actions: \"%s\" is no action (expected %s)"
                     % (action, ", ".join(ACTIONS)))
    return actions


class Refusal(Exception):
    """What stops the script before it can tell anything: its one line."""


def names_in(path):
    """The units' names in the host file, by (controller, unit), and None;
    or None and why the file is no whole host file."""
    try:
        with open(path) as f:
            host = json.load(f)
        return {(c, u["number"]): u.get("name")
                for c, controller in enumerate(host["machine"]["controllers"])
                for u in controller.get("units", [])}, None
    except OSError as error:
        return None, error.strerror
    except ValueError as error:
        return None, "not whole JSON (%s)" % error
    except (KeyError, TypeError, AttributeError):
        return None, "no controllers with their units"


def wine_tools():
    """The wine loader and its server: the wine64 package keeps them in
    wine's library folder, else they are on the path."""
    loaders = ["/usr/lib/wine/wine64", shutil.which("wine64"), shutil.which("wine")]
    loader = next((c for c in loaders if c and os.access(c, os.X_OK)), None)
    if loader:
        folder = os.path.dirname(loader)
        servers = [os.path.join(folder, "wineserver64"), os.path.join(folder, "wineserver"),
                   shutil.which("wineserver")]
        server = next((c for c in servers if c and os.access(c, os.X_OK)), None)
        if server:
            return loader, server
    raise Refusal("--wine: wine is not installed (scripts/install-deps.sh --windows)")


def program_of(args, root):
    """The command line that runs the program, and the wine server (None
    for the Linux build); refused before anything is made when the program
    is not there."""
    if args.wine:
        path = args.program or os.path.join(root, "build-windows", "kv_cli.exe")
        if not os.path.isfile(path):
            raise Refusal("%s: no such program (README.md, \"The Windows build\")" % path)
        loader, server = wine_tools()
        return [loader, path], server
    path = args.program or os.path.join(root, "build-rel", "kv_cli")
    if shutil.which(path) is None:
        what = "not a program that can be run" if os.path.exists(path) else "no such program"
        hint = "" if args.program else (" (build it: cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release"
                                         " && cmake --build build-rel --target kv_cli)")
        raise Refusal("%s: %s%s" % (path, what, hint))
    return [path], None


QUIET = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}


def start_wine(env, loader, server):
    """Starts one wine server for every run and makes the prefix, away from
    the runs: the prefix's services (started with it) keep the standard
    streams they were handed, here the null device."""
    os.makedirs(env["WINEPREFIX"])
    os.makedirs(env["TMPDIR"])
    if subprocess.run([server, "-p"], env=env, **QUIET).returncode != 0:
        raise Refusal("--wine: the wine server did not start")
    try:
        made = subprocess.run([loader, "wineboot", "--init"], env=env, timeout=300, **QUIET)
    except subprocess.TimeoutExpired:
        raise Refusal("--wine: the wine prefix was not made within 5 minutes")
    if made.returncode != 0:
        raise Refusal("--wine: the wine prefix could not be made (wineboot: status %d)"
                      % made.returncode)


def clean_up(work, env, server):
    """Ends the wine server and its processes, and removes the work folder
    (again until it is gone: the server's last processes can still be
    writing into the prefix just after it ended)."""
    if server:
        subprocess.run([server, "-k"], env=env, **QUIET)
        subprocess.run([server, "-w"], env=env, **QUIET)
    for _ in range(600):
        shutil.rmtree(work, ignore_errors=True)
        if not os.path.lexists(work):
            return
        time.sleep(0.1)
    print("stress-store.py: could not remove %s" % work, file=sys.stderr)


def first_run(program, env, outputs):
    """The program's help, which makes the host file's lock file; refused
    in one line when it fails."""
    out, err = os.path.join(outputs, "help.out"), os.path.join(outputs, "help.err")
    try:
        with open(out, "wb") as stdout, open(err, "wb") as stderr:
            status = subprocess.run(program + ["help"], env=env, stdout=stdout, stderr=stderr,
                                    stdin=subprocess.DEVNULL).returncode
    except OSError as error:
        raise Refusal("%s: cannot be run: %s" % (program[-1], error.strerror))
    if status != 0:
        with open(err, "rb") as f:
            lines = f.read().decode(errors="replace").strip().splitlines()
        raise Refusal("%s help: status %d%s" % (" ".join(program), status,
                                                 ": " + lines[-1] if lines else ""))


class Interrupted(Exception):
    """A signal told the script to stop."""


STOPPING_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


def interrupted(number, frame):
    """Stops the script at the first of the signals; the clean-up that
    follows is not interrupted by another."""
    for other in STOPPING_SIGNALS:
        signal.signal(other, signal.SIG_IGN)
    raise Interrupted(signal.Signals(number).name)


def checked(r, round_, host, before, totals):
    """Checks the host file after round r: every change said "Done." in it,
    no name doubled, none that no run wrote. The names it holds, and None;
    or None and why it is no whole host file."""
    names, broken = names_in(host)
    if broken:
        print("round %d: the host file is no whole host file: %s" % (r, broken))
        return None, broken
    lost = [d for d in round_.done if names.get(d[:2]) != d[2]]
    held = [n for n in names.values() if n is not None]
    doubled = len(held) - len(set(held))
    foreign = [n for n in held if n not in round_.written and n not in before]
    for (c, u, name) in lost:
        print("round %d: lost /c%d/u%d name=%s (the file holds %s)"
              % (r, c, u, name, names.get((c, u))))
    if doubled or foreign:
        print("round %d: %d names doubled, names no run wrote: %s" % (r, doubled, foreign))
    totals["done"] += len(round_.done)
    totals["lost"] += len(lost)
    totals["doubled"] += doubled
    totals["foreign"] += len(foreign)
    return set(held), None


def stress(args, actions, program, env, work, stopping):
    """The rounds; the exit status."""
    host = env["KV_EMULATED_HOST"]
    outputs = os.path.join(work, "outputs")
    os.makedirs(os.path.dirname(host))
    os.makedirs(outputs)
    with open(host, "w") as f:
        f.write(host_text())
    first_run(program, env, outputs)

    units = [(c, u) for c in range(CONTROLLERS) for u in range(UNITS)]
    shares = [units[w::args.writers] for w in range(args.writers)]
    counts = dict.fromkeys(ACTIONS, 0)
    totals = {"rounds": 0, "runs": 0, "done": 0, "killed": 0, "lost": 0, "doubled": 0, "foreign": 0}
    refused = {}
    broken = None
    before = set(names_in(host)[0].values())
    started = time.time()
    for r in range(args.rounds):
        round_ = Round(outputs, stopping)
        stop = threading.Event()
        spoiler = threading.Thread(target=spoil,
                                   args=(os.path.dirname(host), round_, stop, counts, actions))

        def writer(w):
            for n, (c, u) in enumerate(shares[w]):
                name = "r%dw%du%d" % (r, w, n)
                round_.run(program + ["/c%d/u%d" % (c, u), "set", "name=" + name], env,
                           (c, u), name, "w%d" % w)

        threads = [threading.Thread(target=writer, args=(w,)) for w in range(args.writers)]
        try:
            spoiler.start()
            for t in threads:
                t.start()
            for t in threads:
                t.join()
        except Interrupted:
            stopping.set()
            round_.kill_all()
            raise
        finally:
            stop.set()
            for t in threads + [spoiler]:
                if t.ident is not None:
                    t.join()

        totals["rounds"] += 1
        totals["runs"] += round_.runs
        totals["killed"] += round_.killed
        for reason, n in round_.refused.items():
            refused[reason] = refused.get(reason, 0) + n
        before, broken = checked(r, round_, host, before, totals)
        if broken:
            break
    print("%s, %d writers, %d rounds in %.0f s: %d runs, %d changes said Done., %d runs killed"
          % ("kv_cli.exe under wine" if args.wine else "kv_cli", args.writers, totals["rounds"],
             time.time() - started, totals["runs"], totals["done"], totals["killed"]))
    print("lock file removed %d times, shortened %d times, replaced by a copy %d times"
          % (counts["remove"], counts["shorten"], counts["copy"]))
    for reason, n in sorted(refused.items(), key=lambda item: -item[1]):
        print("  refused or failed %d: %s" % (n, reason))
    print("checked %d changes said Done.: lost %d, doubled %d, names no run wrote %d"
          % (totals["done"], totals["lost"], totals["doubled"], totals["foreign"]))
    too_few = totals["done"] < args.min_done
    if too_few:
        print("too few changes said Done. to tell anything: %d, fewer than %d (--min-done)"
              % (totals["done"], args.min_done))
    failed = totals["lost"] or totals["doubled"] or totals["foreign"] or too_few or broken
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--writers", type=int, default=16)
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--actions", default=",".join(ACTIONS),
                        help="what the spoiling loop does, of " + ", ".join(ACTIONS))
    parser.add_argument("--min-done", type=int, default=100,
                        help="the fewest changes said Done. that tell anything")
    parser.add_argument("program", nargs="?")
    args = parser.parse_args()
    actions = actions_of(args.actions)
    for option, value, least in (("--rounds", args.rounds, 1), ("--writers", args.writers, 1),
                                 ("--min-done", args.min_done, 0)):
        if value < least:
            sys.exit("stress-store.py: %s: %d is out of range (at least %d)" % (option, value, least))
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    try:
        program, server = program_of(args, root)
    except Refusal as refusal:
        sys.exit("stress-store.py: %s" % refusal)
    try:
        work = tempfile.mkdtemp(prefix="kv-stress.")
    except OSError as error:
        sys.exit("stress-store.py: cannot make its folder in %s: %s"
                 % (tempfile.gettempdir(), error.strerror))
    env = {k: v for k, v in os.environ.items() if not k.startswith(("KV_", "XDG_STATE"))}
    env.update({"KV_EMULATED_HOST": os.path.join(work, "host", "host.json"), "KV_CLI_LOG": "off"})
    if server:
        # The prefix, and the server's socket (in a folder of TMPDIR), are
        # the script's own, inside its folder. Wine's memory errors stay
        # on: a wine process that cannot start says so (the wrappers,
        # tests/windows/CMakeLists.txt).
        env.update({"WINEPREFIX": os.path.join(work, "prefix"), "TMPDIR": os.path.join(work, "tmp"),
                    "WINEDEBUG": "-all,err+virtual", "WINEDLLOVERRIDES": "mscoree,mshtml=",
                    "WINELOADER": program[0]})
    stopping = threading.Event()
    for number in STOPPING_SIGNALS:
        if signal.getsignal(number) != signal.SIG_IGN:  # a caller's ignore stays
            signal.signal(number, interrupted)
    try:
        if server:
            start_wine(env, program[0], server)
        return stress(args, actions, program, env, work, stopping)
    except Refusal as refusal:
        print("stress-store.py: %s" % refusal, file=sys.stderr)
        return 1
    except Interrupted as signal_name:
        print("stress-store.py: stopped by %s" % signal_name, file=sys.stderr)
        return 130
    except OSError as error:  # its own folder's files: a full disk, say
        print("stress-store.py: %s%s" % (error.filename + ": " if error.filename else "",
                                         error.strerror), file=sys.stderr)
        return 1
    finally:
        for number in STOPPING_SIGNALS:
            signal.signal(number, signal.SIG_IGN)
        clean_up(work, env, server)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except BrokenPipeError:
        # The reader of the totals went away (the folder is removed by then).
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        sys.exit(1)
