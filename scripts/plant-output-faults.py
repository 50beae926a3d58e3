#!/usr/bin/env python3
"""Plants faults in what kv_cli prints and tells which a transcript
catches, in its form at one revision against its form at another: whether
a rewritten transcript still compares all that it compared. Not run by CI.

    scripts/plant-output-faults.py --before REV [--after REV] [--program PATH]
                                   [--jobs N] [--per-kind N] [--kinds LIST]
                                   [--report FILE] [TRANSCRIPT...]

Each fault is one change at one line of the program's output, planted by
scripts/output_faults.c, which a wrapper in the program's place loads
into kv_cli (PROGRAM, default build-faults/kv_cli). The program must load
shared libraries, which a Release build does not (CMakeLists.txt): build
it with

    cmake -S . -B build-faults -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_BUILD_TESTS=OFF
    cmake --build build-faults --target kv_cli

The faults:

    blank_add   an empty line added after the line
    blank_drop  the empty line after the line dropped
    line_drop   the line dropped
    stderr_add  an error line added on standard error after the line
    status      the other exit status (0 and 1 swapped) for a run of one
                command or of a command file that printed the line; a
                run at the prompt ends with 0 whatever its commands did

The transcripts are those of tests/transcripts at --before and at --after
(default: the working tree as it is when the script starts), each with
the fixtures, helpers and scripts of its own revision. TRANSCRIPT names
one (unitcmd_show); without any, every transcript that differs between
the two.

Each transcript first runs once without a fault in each revision, which
records every line the program printed and the run that printed it; a
transcript that fails so is left out, said in a line. The lines of either
revision are where faults are planted: any line for blank_add, line_drop
and stderr_add, a line followed by an empty line for blank_drop, a line
of a failed run of one command or a command file for status. With
--per-kind N, at most N of each kind, those whose runs differ between the
two revisions (another run mode, another status) first, each group in the
same order every time. Each fault then runs the transcript of each
revision: caught (it fails), missed (it passes though the fault changed
the output) or not met (no run printed the line where the fault acts,
which the record tells without a run; a fault the earlier form caught
that the later one does not meet is run again, up to three times, for a
line that only some runs print).

The outcomes of a committed revision are kept in build-faults/fault-cache
and read again by the next call. The report (standard output, or --report
FILE) has a table of the transcripts, then a table per transcript with a
row per fault, and ends with the faults that the earlier form caught and
the later one does not: none, when the later form compares all that the
earlier one did. The status is 1 when there is such a fault or a
transcript could not run, else 0.
"""

import argparse
import collections
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KINDS = ["blank_add", "blank_drop", "line_drop", "stderr_add", "status"]
# The settings every test starts without (cmake/test_environment.cmake).
CALLER_SETTINGS = ["KV_CLI_STYLE", "KV_CLI_INPUT_STYLE", "KV_CLI_LOG", "KV_EMULATED_HOST",
                   "XDG_STATE_HOME", "CRAM", "CRAMRC", "LD_PRELOAD"]
CACHE = os.path.join(ROOT, "build-faults", "fault-cache")


def git(*args):
    return subprocess.run(["git", "-C", ROOT, *args], check=True, capture_output=True).stdout


def commit_of(rev):
    return git("rev-parse", "--verify", rev + "^{commit}").decode().strip()


def tree_of(commit, work, label):
    """The tests and scripts of COMMIT (None: the working tree as it is
    now) in a folder of their own; the tests folder."""
    folder = os.path.join(work, label)
    if commit is None:
        for part in ("tests", "scripts"):
            shutil.copytree(os.path.join(ROOT, part), os.path.join(folder, part), symlinks=True)
    else:
        os.makedirs(folder)
        archive = git("archive", commit, "tests", "scripts")
        subprocess.run(["tar", "-x", "-C", folder], input=archive, check=True)
    return os.path.join(folder, "tests")


def transcripts_between(before, after):
    names = git("diff", "--name-only", before, *([after] if after else []), "--",
                "tests/transcripts").decode().split()
    return sorted(os.path.basename(n)[:-2] for n in names if n.endswith(".t"))


def build_shim(work):
    shim = os.path.join(work, "output_faults.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-Wall", "-o", shim,
                    os.path.join(ROOT, "scripts", "output_faults.c"), "-ldl"], check=True)
    os.chmod(shim, 0o755)
    return shim


def shell_quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


class Runner:
    """Runs one transcript with one fault planted."""

    def __init__(self, work, shim, program):
        self.work, self.shim, self.program = work, shim, program
        self.count = 0

    def wrapper(self, job, kind, record):
        # The settings go in the wrapper, not the environment: a transcript
        # may run the program with a cleared or changed environment.
        names = "KV_FAULT_LINE KV_FAULT_KIND KV_FAULT_FIRED KV_FAULT_PROGRAM LD_PRELOAD"
        text = ("#!/bin/sh\n"
                f"IFS= read -r KV_FAULT_LINE < {shell_quote(job)}/line\n"
                f"KV_FAULT_KIND={kind} KV_FAULT_FIRED={shell_quote(job)}/fired\n"
                f"KV_FAULT_PROGRAM={shell_quote(self.program)}\n"
                f"LD_PRELOAD={shell_quote(self.shim)}${{LD_PRELOAD:+:$LD_PRELOAD}}\n")
        if record:
            text += f"KV_FAULT_RECORD={shell_quote(job)}/records\n"
            names += " KV_FAULT_RECORD"
        text += f"export {names}\nexec {shell_quote(self.program)} \"$@\"\n"
        path = os.path.join(job, "kv_cli")
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)
        return path

    def run(self, tests, name, kind="none", line=b"", record=False):
        """(passed, fired, records of the program's runs, cram's output)."""
        self.count += 1
        job = tempfile.mkdtemp(prefix="job.", dir=self.work)
        os.chmod(job, 0o755)
        try:
            with open(os.path.join(job, "line"), "wb") as f:
                f.write(line + b"\n")
            env = {k: v for k, v in os.environ.items() if k not in CALLER_SETTINGS}
            env.update(KV_CLI=self.wrapper(job, kind, record),
                       FIXTURES=os.path.join(tests, "fixtures"), TMPDIR=job)
            result = subprocess.run(["cram3", "--shell=/bin/bash", "--indent=2",
                                     os.path.join(tests, "transcripts", name + ".t")],
                                    env=env, cwd=job, capture_output=True)
            return (result.returncode == 0, os.path.exists(os.path.join(job, "fired")),
                    read_records(os.path.join(job, "records")), result.stdout)
        finally:
            shutil.rmtree(job, ignore_errors=True)


def read_records(path):
    runs = []
    if os.path.exists(path):
        with open(path, "rb") as f:
            for text in f:
                try:
                    runs.append(json.loads(text))
                except ValueError:
                    pass  # a record cut short by a run's own file size limit
    return runs


def as_bytes(text):
    return text.encode("latin-1")  # the shim wrote each byte as a code point


def occurrences(runs):
    """Each line printed: (line, mode, failed, fd, followed by an empty line
    on the same stream), but for the runs whose reader went away."""
    for run in runs:
        if run.get("cut"):
            continue  # how much came before its reader went is a matter of time
        lines = [(fd, as_bytes(t)) for fd, t in run["lines"]]
        failed = run["mode"] != "prompt" and run["status"] != 0
        for i, (fd, text) in enumerate(lines):
            if text:
                later = [t for f, t in lines[i + 1:] if f == fd]
                yield text, run["mode"], failed, fd, bool(later) and later[0] == b""


def places(runs):
    """The lines each kind of fault acts at, in these runs."""
    found = {k: set() for k in KINDS}
    for text, _, failed, _, blank_after in occurrences(runs):
        for k in ("blank_add", "line_drop", "stderr_add"):
            found[k].add(text)
        if blank_after:
            found["blank_drop"].add(text)
        if failed:
            found["status"].add(text)
    return found


def met_by_status_runs(runs):
    return {text for text, mode, _, _, _ in occurrences(runs) if mode != "prompt"}


def contexts(runs):
    seen = collections.defaultdict(collections.Counter)
    for text, mode, failed, fd, blank_after in occurrences(runs):
        seen[text][mode, failed, fd, blank_after] += 1
    return seen


def ordered(kind, lines, changed):
    key = lambda l: (l not in changed, hashlib.sha256(kind.encode() + b"\0" + l).hexdigest())
    return sorted(lines, key=key)


def shown(line):
    text = line.decode("utf-8", "backslashreplace").replace("|", "\\|")
    trimmed = text.rstrip()
    return "`" + trimmed + "`" + (" (blanks after)" if trimmed != text else "")


class Cache:
    """Outcomes of a committed revision, kept between calls: a file per
    transcript, so that calls on other transcripts can run at once."""

    def __init__(self, commit):
        self.folder = os.path.join(CACHE, commit) if commit else None
        self.data = {}

    def entry(self, name):
        if name not in self.data:
            self.data[name] = {"runs": None, "outcomes": {}}
            path = self.folder and os.path.join(self.folder, name + ".json")
            if path and os.path.exists(path):
                with open(path) as f:
                    self.data[name] = json.load(f)
        return self.data[name]

    def save(self):
        if not self.folder:
            return
        os.makedirs(self.folder, exist_ok=True)
        for name, entry in self.data.items():
            path = os.path.join(self.folder, name + ".json")
            fresh = f"{path}.{os.getpid()}.{threading.get_ident()}"
            with open(fresh, "w") as f:
                json.dump(entry, f)
            os.replace(fresh, path)


def verdict(passed, fired):
    """A fault's outcome in one run of a transcript."""
    return "caught" if not passed else "missed" if fired else "not met"


def key(kind, line):
    return kind + ":" + line.hex()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--before", required=True, help="the earlier revision")
    parser.add_argument("--after", default=None, help="the later revision (default: the working tree)")
    parser.add_argument("--program", default=os.path.join(ROOT, "build-faults", "kv_cli"))
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--per-kind", type=int, default=None)
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("--report", default=None)
    parser.add_argument("transcripts", nargs="*")
    args = parser.parse_args()
    program = os.path.realpath(args.program)
    if not os.access(program, os.X_OK):
        print(f"plant-output-faults: no program at {args.program}", file=sys.stderr)
        return 1
    if b"statically linked" in subprocess.run(["file", "-L", program], capture_output=True).stdout:
        print(f"plant-output-faults: {args.program} is linked statically: nothing can be planted in it",
              file=sys.stderr)
        return 1
    kinds = args.kinds.split(",")
    names = args.transcripts or transcripts_between(args.before, args.after)
    commits = {"before": commit_of(args.before), "now": args.after and commit_of(args.after)}

    work = tempfile.mkdtemp(prefix="kv-faults.", dir=os.environ.get("TMPDIR") or "/dev/shm")
    os.chmod(work, 0o755)
    try:
        shim = build_shim(work)
        trees = {rev: tree_of(commit, work, rev) for rev, commit in commits.items()}
        caches = {rev: Cache(commit) for rev, commit in commits.items()}
        runner = Runner(work, shim, program)
        pool = concurrent.futures.ThreadPoolExecutor(args.jobs)
        out = open(args.report, "w") if args.report else sys.stdout

        def exists(rev, name):
            return os.path.exists(os.path.join(trees[rev], "transcripts", name + ".t"))

        # Each transcript once without a fault, in each revision.
        plain = {(name, rev): pool.submit(runner.run, trees[rev], name, record=True)
                 for name in names for rev in trees
                 if exists(rev, name) and caches[rev].entry(name)["runs"] is None}
        runs, usable = {}, []
        for name in names:
            ok = True
            for rev in trees:
                if not exists(rev, name):
                    print(f"{name}: not in {rev}", file=out)
                    ok = False
                    continue
                entry = caches[rev].entry(name)
                if (name, rev) in plain:
                    passed, _, records, output = plain[name, rev].result()
                    if not passed:
                        print(f"{name}: fails without a fault in {rev}:\n"
                              + output.decode("utf-8", "replace"), file=out)
                        ok = False
                        continue
                    entry["runs"] = records
                runs[name, rev] = entry["runs"]
            if ok and not any(runs[name, rev] for rev in trees):
                print(f"{name}: starts no kv_cli through $KV_CLI", file=out)
                ok = False
            if ok:
                usable.append(name)
        for cache in caches.values():
            cache.save()

        # The faults of each transcript, and where each is met.
        faults, met = {}, {}
        for name in usable:
            found = {rev: places(runs[name, rev]) for rev in trees}
            status_met = {rev: met_by_status_runs(runs[name, rev]) for rev in trees}
            seen = {rev: contexts(runs[name, rev]) for rev in trees}
            for kind in kinds:
                lines = set().union(*(found[rev][kind] for rev in trees))
                changed = {l for l in lines if seen["before"].get(l) != seen["now"].get(l)}
                chosen = ordered(kind, lines, changed)[:args.per_kind]
                faults[name, kind] = chosen
                for line in chosen:
                    for rev in trees:
                        if kind == "status":
                            met[name, kind, line, rev] = line in status_met[rev]
                        elif kind == "blank_drop":
                            met[name, kind, line, rev] = line in found[rev]["blank_drop"]
                        else:
                            met[name, kind, line, rev] = line in seen[rev]

        pending = {}
        for (name, kind), lines in faults.items():
            for line in lines:
                for rev in trees:
                    known = caches[rev].entry(name)["outcomes"].get(key(kind, line))
                    if met[name, kind, line, rev] and known is None:
                        pending[name, kind, line, rev] = pool.submit(
                            runner.run, trees[rev], name, kind, line)
        # Each outcome is kept as it comes, and the caches saved now and
        # then: a call stopped half-way leaves what it found to the next.
        done = collections.Counter()
        lock = threading.Lock()

        def finished(fault, future):
            name, kind, line, rev = fault
            passed, fired, _, _ = future.result()
            with lock:
                caches[rev].entry(name)["outcomes"][key(kind, line)] = verdict(passed, fired)
                done["runs"] += 1
                if done["runs"] % 100 == 0 or done["runs"] == len(pending):
                    print(f"plant-output-faults: {done['runs']} of {len(pending)} runs", file=sys.stderr)
                    for cache in caches.values():
                        cache.save()

        for fault, future in pending.items():
            future.add_done_callback(lambda f, fault=fault: finished(fault, f))
        concurrent.futures.wait(pending.values())
        pool.shutdown()  # the last callbacks too

        def outcome(name, kind, line, rev):
            if not met[name, kind, line, rev]:
                return "not met"
            return caches[rev].entry(name)["outcomes"][key(kind, line)]

        # A line that one run prints and another does not (output cut by a
        # reader that goes away, say) may not come when its fault runs: a
        # fault the earlier form caught that the later one did not meet is
        # run again, the record aside, until it comes, three times at most.
        def again(name, kind, line):
            for _ in range(3):
                passed, fired, _, _ = runner.run(trees["now"], name, kind, line)
                if fired:
                    return verdict(passed, fired)
            return "not met"

        unmet = [(name, kind, line) for (name, kind), lines in faults.items() for line in lines
                 if outcome(name, kind, line, "before") == "caught"
                 and outcome(name, kind, line, "now") == "not met"]
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as retries:
            for fault, got in zip(unmet, retries.map(lambda f: again(*f), unmet)):
                name, kind, line = fault
                met[name, kind, line, "now"] = True
                caches["now"].entry(name)["outcomes"][key(kind, line)] = got

        lost, summary, tables = [], [], []
        for name in usable:
            rows = [f"\n### {name}\n", "| fault | line | before | now |", "|---|---|---|---|"]
            caught = collections.Counter()
            count = 0
            for kind in kinds:
                for line in faults[name, kind]:
                    got = {rev: outcome(name, kind, line, rev) for rev in trees}
                    count += 1
                    caught.update(rev for rev in trees if got[rev] == "caught")
                    if got["before"] == "caught" and got["now"] != "caught":
                        lost.append((name, kind, line, got["now"]))
                    rows.append(f"| {kind} | {shown(line)} | {got['before']} | {got['now']} |")
            summary.append((name, count, caught["before"], caught["now"],
                            sum(1 for l in lost if l[0] == name)))
            tables += rows
        for cache in caches.values():
            cache.save()

        print("| transcript | faults | caught before | caught now | caught before, not now |", file=out)
        print("|---|---|---|---|---|", file=out)
        for row in summary:
            print("| " + " | ".join(str(x) for x in row) + " |", file=out)
        totals = [sum(row[i] for row in summary) for i in range(1, 5)]
        print(f"| all {len(summary)} | " + " | ".join(str(x) for x in totals) + " |", file=out)
        print("\n".join(tables), file=out)
        print(f"\nCaught before and not now: {len(lost)}", file=out)
        for name, kind, line, now in lost:
            print(f"- {name}: {kind} at {shown(line)} ({now})", file=out)
        if out is not sys.stdout:
            out.close()
            print(f"{len(summary)} transcripts, {totals[0]} faults: caught before {totals[1]}, "
                  f"caught now {totals[2]}, caught before and not now {totals[3]}; "
                  f"transcripts left out: {len(names) - len(usable)}; transcript runs: {runner.count}")
        return 1 if lost or len(usable) != len(names) else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
