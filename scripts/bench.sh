#!/usr/bin/env bash
# Benchmark: builds the Release kv_cli (folder build-bench) and prints, for
# the built-in default host and for a large generated host (8 controllers,
# each with 128 drives, 32 RAID-5 units and 16 SES enclosures), each
# command's requests (from the request log), its instructions (counted by
# valgrind's callgrind, the same from run to run whatever else the machine
# does; "-" without valgrind), its CPU time, the time per request and the
# ratio to /bin/true. Runs alternate (kv_cli, /bin/true, kv_cli, ...) so
# that the ratio holds on a busy machine.
#   scripts/bench.sh [runs]     (default 7 runs of each; medians shown)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
build=${KV_BENCH_BUILD:-build-bench}  # another Release build folder may stand in

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target kv_cli --parallel 4 >/dev/null
kv_cli=$PWD/$build/kv_cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The default host, once with a request log (to count) and once without
# (to time), as a fresh default host has none.
KV_EMULATED_HOST=$work/default/host.json "$kv_cli" help >/dev/null
python3 - "$work/default/host.json" <<'PY'
import json, sys
path = sys.argv[1]
host = json.load(open(path))
host["request_log"] = "requests.jsonl"
json.dump(host, open(path.replace("host.json", "counted.json"), "w"), indent=2)
PY

# The large host.
mkdir -p "$work/large"
python3 - "$work/large" <<'PY'
import json, sys
folder = sys.argv[1]
def controller(c):
    drives = [{"port": p, "capacity": 3907029168, "model": "Torvex TX2000-S7",
               "serial": "TL%02d%06d" % (c, p), "firmware": "TX2.01", "interface": 1,
               "enclosure": p // 8, "slot": p % 8} for p in range(128)]
    units = [{"number": u, "type": "raid5", "stripe": 7,
              "members": [4 * u + i for i in range(4)], "name": "u%d" % u,
              "serial": "LU%02d%02d" % (c, u)} for u in range(32)]
    enclosures = [{"port": e, "product": "KV-JBOD-8", "slots": 8, "fans": 3,
                   "power_supplies": 2, "temp_sensors": [{"temperature": 30}],
                   "alarms": 1} for e in range(16)]
    return {"device_type": 5, "slot": c + 1, "ui_number": c + 1,
            "driver": {"version": [3, 0, 2, 46], "srl_min": 35, "srl_max": 40},
            "identity": {"model": "KV-V820-128p", "serial": "KVS%02d00-000000" % c,
                         "firmware": "KF62 7.30.00.058", "compat_level": 37,
                         "model_code": 8, "features": 2, "srl": 38},
            "settings": {"ports": 128},
            "drives": drives, "units": units,
            "enclosures": {"protocol": "ses", "list": enclosures}}
host = {"format": 1, "machine": {"host_name": "kvlarge",
                                 "controllers": [controller(c) for c in range(8)]}}
json.dump(host, open(folder + "/host.json", "w"), indent=2)
host["request_log"] = "requests.jsonl"
json.dump(host, open(folder + "/counted.json", "w"), indent=2)
PY

# Median CPU seconds (user + system, from the system's accounting of each
# finished child) of the command and of /bin/true, run alternately, and the
# median of the pairs' ratios: "cpu ratio".
alternate() {
    python3 - "$runs" "$@" <<'PY'
import os, statistics, sys
runs, command = int(sys.argv[1]), sys.argv[2:]
def cpu(argv):
    with open(os.devnull, "wb") as null:
        pid = os.posix_spawn(argv[0], argv, dict(os.environ),
                             file_actions=[(os.POSIX_SPAWN_DUP2, null.fileno(), 1),
                                           (os.POSIX_SPAWN_DUP2, null.fileno(), 2)])
    _, _, usage = os.wait4(pid, 0)
    return usage.ru_utime + usage.ru_stime
cpu(command)  # warm-up
pairs = [(cpu(command), cpu(["/bin/true"])) for _ in range(runs)]
print(statistics.median(a for a, _ in pairs),
      statistics.median(a / b for a, b in pairs if b > 0))
PY
}

# The instructions one run of the command executes, in millions.
instructions() {
    if ! command -v valgrind >/dev/null; then echo "-"; return; fi
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        awk '/Collected :/ { printf "%.3f", $NF / 1e6 }'
}

commands=("help" "show" "/c0 show" "/c0 show all" "/c0/u0 show all" "/c0/p0 show all" "/c0/e0 show")
for host in default large; do
    echo "== $host host"
    printf '%-18s %9s %9s %10s %12s %10s\n' command requests "instr M" "cpu ms" "us/request" \
        "x /bin/true"
    for command in "${commands[@]}"; do
        read -r -a words <<<"$command"
        rm -f "$work/$host/requests.jsonl"
        KV_EMULATED_HOST=$work/$host/counted.json "$kv_cli" "${words[@]}" >/dev/null
        requests=$(grep -c '"op":"request"' "$work/$host/requests.jsonl" 2>/dev/null || true)
        instr=$(KV_EMULATED_HOST=$work/$host/host.json instructions "$kv_cli" "${words[@]}")
        read -r cpu ratio < <(KV_EMULATED_HOST=$work/$host/host.json alternate "$kv_cli" "${words[@]}")
        awk -v c="$command" -v n="${requests:-0}" -v i="$instr" -v a="$cpu" -v r="$ratio" 'BEGIN {
            per = "-"
            if (n > 0) per = sprintf("%.1f", a * 1e6 / n)
            printf "%-18s %9d %9s %10.1f %12s %10.2f\n", c, n, i, a * 1000, per, r }'
    done
done

# kv_cli.exe under wine, when a Windows build is there (the README's
# program-only build or scripts/test-windows.sh make build-windows/kv_cli.exe)
# and wine is installed (scripts/install-deps.sh --windows): the wall time of
# a run whose output goes to a console (a pseudo-terminal, of which wine
# makes a Windows console) against the same run to a pipe, run alternately,
# medians. Wine makes a console for each run that has one, which costs the
# same whatever the run writes: a run of an empty command file shows that
# cost, and "output" is what a run takes beyond it, to a console and to a
# pipe; "x pipe" is the ratio of the two. Console output is written in whole
# blocks, so it costs about what a pipe does. Without either, one line says
# what is missing.
windows_build=${KV_BENCH_WINDOWS_BUILD:-build-windows}
case "$windows_build" in /*) ;; *) windows_build=$PWD/$windows_build ;; esac
windows_exe=$windows_build/kv_cli.exe
# The wine loader the Windows build found (the wine64 package keeps it in
# wine's library folder), else one on the path.
found=$(sed -n 's/^KV_WINE:FILEPATH=//p' "$windows_build/CMakeCache.txt" 2>/dev/null || true)
wine=""
for candidate in "$found" /usr/lib/wine/wine64 "$(command -v wine64 || true)" \
                 "$(command -v wine || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then wine=$candidate; break; fi
done
wineserver=""
for candidate in "$(dirname "${wine:-/}")/wineserver" "$(dirname "${wine:-/}")/wineserver64" \
                 "$(command -v wineserver || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then wineserver=$candidate; break; fi
done
if [ ! -f "$windows_exe" ]; then
    echo "== kv_cli.exe under wine: left out, no ${windows_exe#"$PWD/"} (README, \"The Windows build\")"
elif [ -z "$wine" ] || [ -z "$wineserver" ]; then
    echo "== kv_cli.exe under wine: left out, wine is not installed" \
         "(scripts/install-deps.sh --windows)"
else
    echo "== kv_cli.exe under wine, default host: console against pipe"
    # A prefix of the benchmark's own, and one wine server that every run
    # shares, as in scripts/test-windows.sh: else each run would start one.
    export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINELOADER=$wine
    mkdir -p "$WINEPREFIX"
    "$wineserver" -p
    trap '"$wineserver" -k >/dev/null 2>&1 || true; "$wineserver" -w >/dev/null 2>&1 || true
          rm -rf "$work"' EXIT
    timeout 300 "$wine" wineboot --init </dev/null >/dev/null 2>&1 || true
    : > "$work/empty.txt"
    for _ in $(seq 20); do echo "/c0 show all"; done > "$work/show20.txt"
    for _ in $(seq 20); do echo "help"; done > "$work/help20.txt"
    KV_EMULATED_HOST=$work/default/host.json python3 - "$runs" "$wine" "$windows_exe" \
        "$work/empty.txt" "$work/show20.txt" "$work/help20.txt" <<'PY'
import os, pty, statistics, subprocess, sys, time
runs, wine, exe, empty, show20, help20 = int(sys.argv[1]), *sys.argv[2:4], *sys.argv[4:7]
def pipe(command):
    started = time.monotonic()
    subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
    return time.monotonic() - started
def console(command):
    started = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)
    while True:
        try:
            if not os.read(fd, 65536):
                break
        except OSError:
            break
    os.waitpid(pid, 0)
    os.close(fd)
    return time.monotonic() - started
def medians(args):
    command = [wine, exe] + args
    pipe(command); console(command)  # warm-up
    pairs = [(pipe(command), console(command)) for _ in range(runs)]
    return (statistics.median(p for p, _ in pairs) * 1000,
            statistics.median(c for _, c in pairs) * 1000)
print("%-22s %9s %11s %11s %14s %7s" % ("run", "pipe ms", "console ms", "output ms",
                                        "output ms", "x pipe"))
print("%-22s %9s %11s %11s %14s %7s" % ("", "", "", "(pipe)", "(console)", ""))
base_pipe, base_console = medians(["-f", empty])
print("%-22s %9.0f %11.0f %11s %14s %7s" % ("empty command file", base_pipe, base_console,
                                            "-", "-", "-"))
for label, args in (("20 x help", ["-f", help20]), ("20 x /c0 show all", ["-f", show20])):
    p, c = medians(args)
    po, co = max(p - base_pipe, 0.5), max(c - base_console, 0.0)
    print("%-22s %9.0f %11.0f %11.0f %14.0f %7.2f" % (label, p, c, p - base_pipe,
                                                      c - base_console, co / po))
PY
fi
