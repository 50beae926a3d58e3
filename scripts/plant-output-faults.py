#!/usr/bin/env python3
"""Plants faults in what kv_cli prints and tells which transcripts catch
them: how much a transcript compares, as one transcript against an
earlier form of it. Not run by CI.

    scripts/plant-output-faults.py [--before REV] [--after REV] [--program PATH]
                                   [--jobs N] [--per-kind N] [--kinds LIST]
                                   [--report FILE] [TRANSCRIPT...]

Each fault is one change at one line of the program's output, planted by
scripts/output_faults.c into kv_cli (PROGRAM, default
build-faults/kv_cli) as a wrapper in the program's place starts it. The
program must load shared libraries, which a Release build does not
(CMakeLists.txt): build it with

    cmake -S . -B build-faults -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_BUILD_TESTS=OFF
    cmake --build build-faults --target kv_cli

The faults:

    blank_add   an empty line added after the line
    blank_drop  the empty line after the line dropped
    line_drop   the line dropped
    stderr_add  an error line added on standard error after the line
    status      the other exit status for a run of one command or of a
                command file that printed the line (a run at the prompt
                ends with 0 whatever its commands did)

The transcripts are those of tests/transcripts as they stand at REV
(--before) and at --after (default: the working tree), with
their fixtures and helpers of the same revision. TRANSCRIPT names one by
its name (unitcmd_show); without any, every transcript that differs
between the two. Each transcript is run once without a fault under each
revision, recording every line the program printed; a run that fails so
leaves the transcript out, said in a line. The lines a fault can be
planted at are those lines, of either revision: every line for the kinds
that add or drop at it, the lines followed by an empty line for
blank_drop, the lines of a failed run of one command or a command file
for status. With --per-kind N, N of each kind at most, chosen the same
way each time. Each fault then runs the transcript of each revision once:
caught (the transcript fails), missed (it passes though the fault
changed the output) or not met (the line never came).

The report (standard output, or --report FILE) has a table per
transcript, a row per fault, and ends with the faults that the earlier
form caught and the later one misses: none, when the later form compares
all that the earlier one did. The status is 1 when there is such a fault
or a transcript could not run, else 0.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KINDS = ["blank_add", "blank_drop", "line_drop", "stderr_add", "status"]
# The settings every test starts without (cmake/test_environment.cmake).
CALLER_SETTINGS = ["KV_CLI_STYLE", "KV_CLI_INPUT_STYLE", "KV_CLI_LOG", "KV_EMULATED_HOST",
                   "XDG_STATE_HOME", "CRAM", "CRAMRC", "LD_PRELOAD"]


def git(*args):
    return subprocess.run(["git", "-C", ROOT, *args], check=True, capture_output=True).stdout


def tree_of(rev, work):
    """The tests folder of REV (None: the working tree) in a folder of its
    own: its transcripts, fixtures and helpers."""
    if rev is None:
        return os.path.join(ROOT, "tests")
    folder = os.path.join(work, "rev-" + rev.replace("/", "_"))
    os.makedirs(folder)
    archive = git("archive", rev, "tests", "scripts")
    subprocess.run(["tar", "-x", "-C", folder], input=archive, check=True)
    return os.path.join(folder, "tests")


def transcripts_between(before, after):
    args = ["diff", "--name-only", before] + ([after] if after else []) + ["--", "tests/transcripts"]
    names = git(*args).decode().split()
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
    def __init__(self, work, shim, program):
        self.work, self.shim, self.program = work, shim, program
        self.count = 0

    def run(self, tests, name, kind="none", line=b"", record=False):
        """Runs tests/transcripts/NAME.t with one fault; (passed, fired,
        records)."""
        self.count += 1
        job = tempfile.mkdtemp(prefix="job.", dir=self.work)
        os.chmod(job, 0o755)
        with open(os.path.join(job, "line"), "wb") as f:
            f.write(line + b"\n")
        fired = os.path.join(job, "fired")
        records = os.path.join(job, "records")
        wrapper = os.path.join(job, "kv_cli")
        # The settings go in the wrapper, not the environment: a transcript
        # may run the program with a cleared or changed environment.
        with open(wrapper, "w") as f:
            f.write("#!/bin/sh\n"
                    f"IFS= read -r KV_FAULT_LINE < {shell_quote(job)}/line\n"
                    f"KV_FAULT_KIND={kind} KV_FAULT_FIRED={shell_quote(fired)}\n"
                    + (f"KV_FAULT_RECORD={shell_quote(records)}\n" if record else "")
                    + f"KV_FAULT_PROGRAM={shell_quote(self.program)}\n"
                    f"LD_PRELOAD={shell_quote(self.shim)}${{LD_PRELOAD:+:$LD_PRELOAD}}\n"
                    "export KV_FAULT_LINE KV_FAULT_KIND KV_FAULT_FIRED KV_FAULT_PROGRAM LD_PRELOAD"
                    + (" KV_FAULT_RECORD" if record else "") + "\n"
                    f"exec {shell_quote(self.program)} \"$@\"\n")
        os.chmod(wrapper, 0o755)
        env = {k: v for k, v in os.environ.items() if k not in CALLER_SETTINGS}
        env.update(KV_CLI=wrapper, FIXTURES=os.path.join(tests, "fixtures"), TMPDIR=job)
        transcript = os.path.join(tests, "transcripts", name + ".t")
        result = subprocess.run(["cram3", "--shell=/bin/bash", "--indent=2", transcript],
                                env=env, cwd=job, capture_output=True)
        passed = result.returncode == 0
        was_fired = os.path.exists(fired)
        runs = []
        if record and os.path.exists(records):
            with open(records, "rb") as f:
                for text in f:
                    try:
                        runs.append(json.loads(text))
                    except ValueError:
                        # A run whose file size limit cut its record.
                        pass
        output = result.stdout
        shutil.rmtree(job, ignore_errors=True)
        return passed, was_fired, runs, output


def as_bytes(text):
    return text.encode("latin-1")


def sites_of(runs):
    """The lines each kind of fault can be planted at."""
    sites = {k: set() for k in KINDS}
    for run in runs:
        lines = [(fd, as_bytes(t)) for fd, t in run["lines"]]
        failed = run["mode"] != "prompt" and run["status"] != 0
        for i, (fd, text) in enumerate(lines):
            if not text:
                continue
            for k in ("blank_add", "line_drop", "stderr_add"):
                sites[k].add(text)
            later = [t for f, t in lines[i + 1:] if f == fd]
            if later and later[0] == b"":
                sites["blank_drop"].add(text)
            if failed:
                sites["status"].add(text)
    return sites


def chosen(kind, lines, per_kind):
    ordered = sorted(lines, key=lambda l: hashlib.sha256(kind.encode() + b"\0" + l).hexdigest())
    return ordered if per_kind is None else ordered[:per_kind]


def shown(line):
    text = line.decode("utf-8", "backslashreplace")
    text = text.replace("|", "\\|")
    return "`" + text.rstrip() + "`" + (" (blanks after)" if text != text.rstrip() else "")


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
        print(f"plant-output-faults: {args.program} is linked statically; no fault can be planted in it",
              file=sys.stderr)
        return 1
    kinds = args.kinds.split(",")
    names = args.transcripts or transcripts_between(args.before, args.after)

    work = tempfile.mkdtemp(prefix="kv-faults.", dir=os.environ.get("TMPDIR") or "/dev/shm")
    os.chmod(work, 0o755)
    try:
        shim = build_shim(work)
        revisions = {"before": tree_of(args.before, work), "now": tree_of(args.after, work)}
        runner = Runner(work, shim, program)
        pool = concurrent.futures.ThreadPoolExecutor(args.jobs)
        out = open(args.report, "w") if args.report else sys.stdout

        # Each transcript once without a fault, under each revision.
        plain = {}
        for name in names:
            for rev, tests in revisions.items():
                if os.path.exists(os.path.join(tests, "transcripts", name + ".t")):
                    plain[name, rev] = pool.submit(runner.run, tests, name, record=True)
        usable, sites = [], {}
        for name in names:
            runs, ok = [], True
            for rev in revisions:
                if (name, rev) not in plain:
                    print(f"{name}: not in {rev}", file=out)
                    ok = False
                    continue
                passed, _, rev_runs, output = plain[name, rev].result()
                if not passed:
                    print(f"{name}: fails without a fault under {rev}:\n"
                          + output.decode("utf-8", "replace"), file=out)
                    ok = False
                runs += rev_runs
            if ok:
                usable.append(name)
                sites[name] = sites_of(runs)

        faults = {}
        for name in usable:
            for kind in kinds:
                for line in chosen(kind, sites[name][kind], args.per_kind):
                    for rev, tests in revisions.items():
                        faults[name, kind, line, rev] = pool.submit(runner.run, tests, name, kind, line)

        def outcome(name, kind, line, rev):
            passed, fired, _, _ = faults[name, kind, line, rev].result()
            return "caught" if not passed else "missed" if fired else "not met"

        lost, totals = [], {"before": 0, "now": 0, "faults": 0}
        for name in usable:
            print(f"\n### {name}\n", file=out)
            print("| fault | line | before | now |\n|---|---|---|---|", file=out)
            caught = {"before": 0, "now": 0}
            count = 0
            for kind in kinds:
                for line in chosen(kind, sites[name][kind], args.per_kind):
                    got = {rev: outcome(name, kind, line, rev) for rev in revisions}
                    count += 1
                    for rev in revisions:
                        caught[rev] += got[rev] == "caught"
                    if got["before"] == "caught" and got["now"] != "caught":
                        lost.append((name, kind, line, got["now"]))
                    print(f"| {kind} | {shown(line)} | {got['before']} | {got['now']} |", file=out)
            places = ", ".join(f"{k} {len(sites[name][k])}" for k in kinds)
            print(f"\n{name}: {count} faults, caught before {caught['before']}, "
                  f"caught now {caught['now']} (lines to plant at: {places})", file=out)
            totals["faults"] += count
            totals["before"] += caught["before"]
            totals["now"] += caught["now"]
        print(f"\nAll: {len(usable)} transcripts, {totals['faults']} faults, caught before "
              f"{totals['before']}, caught now {totals['now']}; {runner.count} transcript runs",
              file=out)
        print(f"Caught before and not now: {len(lost)}", file=out)
        for name, kind, line, now in lost:
            print(f"- {name}: {kind} at {shown(line)} ({now})", file=out)
        if out is not sys.stdout:
            out.close()
            print(f"Caught before and not now: {len(lost)}; transcripts left out: "
                  f"{len(names) - len(usable)}")
        pool.shutdown()
        return 1 if lost or len(usable) != len(names) else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
