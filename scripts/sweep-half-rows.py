#!/usr/bin/env python3
"""Fails every single read of every show in turn and looks for half rows: a
line of standard output left without its line end, or one that an error
message is glued to. Not run by CI (it takes minutes).

    scripts/sweep-half-rows.py [--kv-cli PROGRAM] [--jobs N] [--host FILE ...]
                               [--only TEXT] [--list]

PROGRAM is the Linux build to run (default build-test/kv_cli). The hosts
are the built-in default host and the fixture hosts named in HOSTS below
(or those given with --host). For each host the show commands are found
from its own tables (every controller, unit, battery and enclosure, the
first and last port, a few element, phy and statistics views, and the
old-style info of the default host); --only keeps the commands holding
TEXT, --list prints them and stops.

Each command first runs once with the host's request log on, which counts
its reads: every controller request (firmware commands and older-family
packets, enclosures' SCSI pass-through requests among them, and the
drivers' own requests) and every I/O control sent to a disk or volume.
Then, for each read i, a run on a fresh copy of the host carries one
fault rule that fails exactly read i: a firmware rule (code 0x0204) for a
firmware command or packet, a driver rule (Windows error 31) for the
drivers' own kinds, an os rule for a disk's or volume's I/O control, each
matching the read's controller and numbers, with a "skip" of the earlier
reads it matches and count "once" (see "Fault rules" in
emulator/README.md). The run goes under strace, which gives the order of
the writes to standard output and standard error: a half row is standard
output that does not end with a line end when the command ends, or when
an error message is written. A rule that did not fire ("fired" 0 in the
host file afterwards) is counted as missed. Needs strace and
Python 3; status 1 when a half row was found or a rule missed.
"""

import argparse
import concurrent.futures
import itertools
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The fixture hosts swept beside the default host: other families and
# shapes (a family-4 controller with a battery, family 6 and 7, enclosures
# of both kinds, an older-family controller with several units).
HOSTS = [
    "tests/fixtures/ctlattr/family4.json",
    "tests/fixtures/ctlattr/family7.json",
    "tests/fixtures/enclosureobj/vantor.json",
    "tests/fixtures/shapes/enclosures.json",
    "tests/fixtures/prane/older_only.json",
]

FIRMWARE_KINDS = ("firmware", "prane")
WRITE_LINE = re.compile(r'^(?:\d+ +)?write\(([12]), "((?:\\x[0-9a-f]{2})*)", \d+\) += +(-?\d+)')
STANDARD_WRITE = re.compile(r"^(?:\d+ +)?writev?\([12],")
FIRST_WORD = re.compile(r"^(u\d+|p\d+|bbu)\s")
ENCLOSURE = re.compile(r"^(/c\d+/e\d+|e\d+)\s")


def host_env(folder, style=None):
    env = {k: v for k, v in os.environ.items() if not k.startswith("KV_")}
    env["KV_EMULATED_HOST"] = os.path.join(folder, "host.json")
    env["HOME"] = folder
    env["XDG_STATE_HOME"] = folder
    if style:
        env["KV_CLI_STYLE"] = style
    return env


class Host:
    """A host file's text and the folder its copies are made in."""

    def __init__(self, name, state, work):
        self.name = name
        self.state = state
        self.work = work
        self.copies = itertools.count(1)

    def copy(self, request_log=False, faults=None):
        folder = os.path.join(self.work, "%s-%d" % (self.name, next(self.copies)))
        os.makedirs(folder)
        state = json.loads(json.dumps(self.state))
        state.pop("request_log", None)
        state.pop("request_log_data", None)
        if request_log:
            state["request_log"] = "requests.jsonl"
        state["faults"] = faults or []
        with open(os.path.join(folder, "host.json"), "w") as f:
            json.dump(state, f)
        return folder


def run(program, folder, words, style=None, trace=None):
    command = [program] + words
    if trace:
        command = ["strace", "-qq", "--seccomp-bpf", "-e", "trace=write,writev", "-e", "signal=none",
                   "-s", "1048576", "-xx", "-o", trace] + command
    return subprocess.run(command, env=host_env(folder, style), stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600,
                          check=False)


def load_host(program, name, path, work):
    folder = os.path.join(work, name + "-source")
    os.makedirs(folder)
    if path is not None:
        shutil.copy(path, os.path.join(folder, "host.json"))
    done = run(program, folder, ["show"])
    if done.returncode != 0:
        sys.exit("%s: the host does not show: %s" % (name, done.stderr.decode(errors="replace")))
    with open(os.path.join(folder, "host.json")) as f:
        return Host(name, json.load(f), work)


def shows(program, host, default):
    """The show commands of `host`: (style, words) pairs that succeed."""
    folder = host.copy()
    top = run(program, folder, ["show"]).stdout.decode(errors="replace")
    controllers = re.findall(r"^(c\d+)\s", top, re.M)
    enclosures = [m.group(1) for m in map(ENCLOSURE.match, top.splitlines()) if m]
    found = [(None, ["show"])]
    for c in controllers:
        table = run(program, folder, ["/" + c, "show"]).stdout.decode(errors="replace")
        names = [m.group(1) for m in map(FIRST_WORD.match, table.splitlines()) if m]
        units = [n for n in names if n.startswith("u")]
        ports = [n for n in names if n.startswith("p")]
        found += [(None, ["/" + c, "show"]), (None, ["/" + c, "show", "all"])]
        found += [(None, ["/%s/%s" % (c, u), "show", "all"]) for u in units]
        found += [(None, ["/%s/%s" % (c, p), "show", "all"]) for p in sorted(set(ports[:1] + ports[-1:]))]
        if "bbu" in names:
            found.append((None, ["/%s/bbu" % c, "show", "all"]))
        for view in (["show", "phy"], ["show", "dpmstat", "type=ext"], ["show", "pmstat"]):
            found.append((None, ["/" + c] + view))
        found.append((None, ["/%s/phy0" % c, "show"]))
    for e in enclosures:
        path = e if e.startswith("/") else "/" + e
        found.append((None, [path, "show", "all"]))
        for element in ("slot0", "fan0", "temp0", "pwrs0", "alm0"):
            found.append((None, [path + "/" + element, "show"]))
    if default:
        for c in controllers:
            found += [("old", ["info", c]), ("old", ["info", c, "u0"]), ("old", ["info", c, "p0"])]
    kept = []
    for style, words in found:
        if run(program, folder, words, style).returncode == 0 and (style, words) not in kept:
            kept.append((style, words))
    return kept


def reads(program, host, style, words):
    folder = host.copy(request_log=True)
    run(program, folder, words, style)
    with open(os.path.join(folder, "requests.jsonl")) as f:
        records = [json.loads(line) for line in f]
    shutil.rmtree(folder)
    return [r for r in records if r.get("op") == "request"]


def criteria(record):
    """The fault rule's match and action for a read, without its skip."""
    kind = record.get("kind")
    if kind in FIRMWARE_KINDS:
        match = {"layer": "firmware", "controller": record["controller"], "opcode": record["opcode"] & 0x1F}
        for key in ("table", "parameter"):
            if key in record and match["opcode"] in (0x12, 0x13):
                match[key] = record[key]
        return match, {"code": "0x0204"}
    if kind is not None:
        return {"layer": "driver", "controller": record["controller"], "kind": kind}, {"os_error": 31}
    return {"layer": "os", "kind": "ioctl", "code": record["code"]}, {"os_error": 31}


def matches(match, record):
    if criteria(record)[0]["layer"] != match["layer"]:
        return False
    if match["layer"] == "os":
        return record.get("kind") is None and record.get("code") == match["code"]
    if match["layer"] == "driver":
        return record.get("kind") == match["kind"] and record.get("controller") == match["controller"]
    return all(record.get(k) == v for k, v in match.items() if k not in ("layer", "opcode")) and (
        record.get("opcode", 0) & 0x1F) == match["opcode"]


def rules(records):
    for i, record in enumerate(records):
        match, action = criteria(record)
        skip = sum(1 for earlier in records[:i] if matches(match, earlier))
        yield {"match": match, "action": action, "count": "once", "skip": skip}


def writes(trace):
    """The bytes written to standard output and standard error, in order."""
    with open(trace) as f:
        for line in f:
            m = WRITE_LINE.match(line)
            if not m and STANDARD_WRITE.match(line):
                sys.exit("sweep-half-rows: a write the script cannot read: " + line)
            if m and int(m.group(3)) > 0:
                data = bytes.fromhex(m.group(2).replace("\\x", ""))
                yield int(m.group(1)), data[: int(m.group(3))]


def half_row(trace):
    """The half row the run left, or None."""
    out = b""
    for fd, data in writes(trace):
        if fd == 2 and out and not out.endswith(b"\n"):
            return "glued: " + (out.splitlines()[-1] + data.splitlines()[0]).decode(errors="replace")
        if fd == 1:
            out += data
    if out and not out.endswith(b"\n"):
        return "no line end: " + out.splitlines()[-1].decode(errors="replace")
    return None


def faulted_run(program, host, style, words, rule):
    folder = host.copy(faults=[rule])
    trace = os.path.join(folder, "strace.txt")
    run(program, folder, words, style, trace)
    found = half_row(trace)
    with open(os.path.join(folder, "host.json")) as f:
        fired = json.load(f)["faults"][0].get("fired", 0)
    shutil.rmtree(folder)
    return found, fired


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kv-cli", default=os.path.join(ROOT, "build-test", "kv_cli"))
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--host", action="append", help="a fixture host (default: HOSTS)")
    parser.add_argument("--only", help="only the commands holding this text")
    parser.add_argument("--list", action="store_true", help="print the commands and stop")
    args = parser.parse_args()
    if shutil.which("strace") is None:
        sys.exit("sweep-half-rows: strace is needed")
    program = os.path.abspath(args.kv_cli)
    work = tempfile.mkdtemp(prefix="sweep-half-rows-")
    totals = {"commands": 0, "runs": 0, "half rows": 0, "missed": 0}
    try:
        hosts = [load_host(program, "default", None, work)]
        for i, path in enumerate(args.host or [os.path.join(ROOT, p) for p in HOSTS]):
            hosts.append(load_host(program, "h%d-%s" % (i, os.path.basename(path)[:-5]), path, work))
        pool = concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs)
        for host in hosts:
            for style, words in shows(program, host, host is hosts[0]):
                shown = ("KV_CLI_STYLE=old " if style else "") + " ".join(words)
                if args.only and args.only not in shown:
                    continue
                if args.list:
                    print("%s: %s" % (host.name, shown))
                    continue
                records = reads(program, host, style, words)
                tried = list(rules(records))
                results = pool.map(lambda r: faulted_run(program, host, style, words, r), tried)
                half = missed = 0
                for rule, (found, fired) in zip(tried, results):
                    if found:
                        half += 1
                        print("  HALF ROW %s: %s [%s]" % (shown, found, json.dumps(rule["match"])))
                    if fired != 1:
                        missed += 1
                        print("  MISSED %s: %s" % (shown, json.dumps(rule)))
                print("%s: %s: %d reads, %d half rows, %d missed" % (host.name, shown, len(tried), half, missed),
                      flush=True)
                totals["commands"] += 1
                totals["runs"] += len(tried)
                totals["half rows"] += half
                totals["missed"] += missed
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(", ".join("%s %d" % item for item in totals.items()))
    return 1 if totals["half rows"] or totals["missed"] else 0


if __name__ == "__main__":
    sys.exit(main())
