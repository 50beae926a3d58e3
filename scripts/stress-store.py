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
prefix of its own.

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

    def __init__(self):
        self.lock = threading.Lock()
        self.running = {}  # pid -> Popen
        self.done = []     # (controller, unit, name) said "Done."
        self.written = set()  # every name a run of the round tried
        self.started = 0
        self.runs = 0
        self.killed = 0
        self.kills = 0  # the kills sent
        self.refused = {}  # first line of stderr -> count

    def run(self, command, env, unit, name):
        with self.lock:
            self.written.add(name)
        process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
        with self.lock:
            self.running[process.pid] = process
            self.started += 1
        out, err = process.communicate()
        with self.lock:
            del self.running[process.pid]
            self.runs += 1
            text = out.decode(errors="replace")
            if process.returncode == -signal.SIGKILL or process.returncode == 137:
                self.killed += 1
            elif "Done." in text and process.returncode == 0:
                self.done.append(unit + (name,))
            else:
                lines = err.decode(errors="replace").strip().splitlines()
                reason = lines[-1] if lines else "status %d, output %r, errors %r" % (
                    process.returncode, text[-120:], err.decode(errors="replace")[-120:])
                reason = re.sub(r"^.*[/\\](host\.json[^:]*):", r"\1:", reason)
                self.refused[reason] = self.refused.get(reason, 0) + 1

    def kill_one(self):
        """Kills a running run, while fewer than one run in KILLED_AT_MOST
        started was killed; false when none was."""
        with self.lock:
            victims = list(self.running.values())
            if not victims or self.kills * KILLED_AT_MOST >= self.started:
                return False
            self.kills += 1
        try:
            random.choice(victims).send_signal(signal.SIGKILL)
        except ProcessLookupError:
            pass
        return True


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


def names_in(path):
    host = json.load(open(path))
    return {(c, u["number"]): u.get("name")
            for c, controller in enumerate(host["machine"]["controllers"])
            for u in controller.get("units", [])}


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
    work = tempfile.mkdtemp(prefix="kv-stress.")
    env = {k: v for k, v in os.environ.items() if not k.startswith(("KV_", "XDG_STATE"))}
    env.update({"KV_EMULATED_HOST": os.path.join(work, "host", "host.json"), "KV_CLI_LOG": "off"})
    wineserver = None

    def clean_up():
        if wineserver:
            subprocess.run([wineserver, "-k"], env=env, stderr=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)

    if args.wine:
        loader = "/usr/lib/wine/wine64"
        program = [loader, args.program or os.path.join(root, "build-windows", "kv_cli.exe")]
        env.update({"WINEPREFIX": os.path.join(work, "prefix"), "WINEDEBUG": "-all",
                    "WINEDLLOVERRIDES": "mscoree,mshtml="})
        # One server for every run, started apart: a server that a run
        # started would hold that run's output open.
        wineserver = os.path.join(os.path.dirname(loader), "wineserver64")
        os.makedirs(env["WINEPREFIX"])
        subprocess.run([wineserver, "-p"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    else:
        program = [args.program or os.path.join(root, "build-rel", "kv_cli")]
    os.makedirs(os.path.join(work, "host"))
    with open(env["KV_EMULATED_HOST"], "w") as f:
        f.write(host_text())
    first = subprocess.run(program + ["help"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
    if first.returncode != 0:
        lines = first.stderr.decode(errors="replace").strip().splitlines()
        print("stress-store.py: %s help: status %d%s" % (
            " ".join(program), first.returncode, ": " + lines[-1] if lines else ""),
            file=sys.stderr)
        clean_up()
        return 1

    units = [(c, u) for c in range(CONTROLLERS) for u in range(UNITS)]
    shares = [units[w::args.writers] for w in range(args.writers)]
    counts = dict.fromkeys(ACTIONS, 0)
    totals = {"runs": 0, "done": 0, "killed": 0, "lost": 0, "doubled": 0, "foreign": 0}
    refused = {}
    before = set(names_in(env["KV_EMULATED_HOST"]).values())
    started = time.time()
    for r in range(args.rounds):
        round_ = Round()
        stop = threading.Event()
        spoiler = threading.Thread(target=spoil, args=(os.path.dirname(env["KV_EMULATED_HOST"]),
                                                       round_, stop, counts, actions))
        spoiler.start()

        def writer(w):
            for n, (c, u) in enumerate(shares[w]):
                name = "r%dw%du%d" % (r, w, n)
                round_.run(program + ["/c%d/u%d" % (c, u), "set", "name=" + name], env,
                           (c, u), name)

        threads = [threading.Thread(target=writer, args=(w,)) for w in range(args.writers)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        stop.set()
        spoiler.join()

        names = names_in(env["KV_EMULATED_HOST"])
        lost = [d for d in round_.done if names.get(d[:2]) != d[2]]
        held = [n for n in names.values() if n is not None]
        doubled = len(held) - len(set(held))
        foreign = [n for n in held if n not in round_.written and n not in before]
        for (c, u, name) in lost:
            print("round %d: lost /c%d/u%d name=%s (the file holds %s)"
                  % (r, c, u, name, names.get((c, u))))
        if doubled or foreign:
            print("round %d: %d names doubled, names no run wrote: %s" % (r, doubled, foreign))
        totals["runs"] += round_.runs
        totals["done"] += len(round_.done)
        totals["killed"] += round_.killed
        totals["lost"] += len(lost)
        totals["doubled"] += doubled
        totals["foreign"] += len(foreign)
        for reason, n in round_.refused.items():
            refused[reason] = refused.get(reason, 0) + n
        before = set(held)
    print("%s, %d writers, %d rounds in %.0f s: %d runs, %d changes said Done., %d runs killed"
          % ("kv_cli.exe under wine" if args.wine else "kv_cli", args.writers, args.rounds,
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
    clean_up()
    return 1 if totals["lost"] or totals["doubled"] or totals["foreign"] or too_few else 0


if __name__ == "__main__":
    sys.exit(main())
