#!/usr/bin/python3
# setupfind's --ecsv read by astropy: for each run, the table equals --tsv's column by column,
# each column has its unit and type, and the meta holds the "# " lines of the text table.
# Usage: ecsv_astropy.py SETUPFIND JPL_DIRECTORY SOURCES; exits 77 (skipped) without astropy.
import subprocess
import sys
import tempfile

try:
    from astropy.table import Table
except ImportError:
    sys.exit(77)

setupfind, directory, sources = sys.argv[1:4]
catalogue = (
    "   86846.9850  0.0050 -2.2185 2    1.4485  5  28001 101 2           1           \n"
    "   88631.8470  0.0020 -1.9427 2    0.0000  3 -27001 101 1           0           \n"
    "   90000.0000  0.0020 -1.9427 2  300.0000  3 -27001 101 1           0           \n"
    "   99000.0000  0.0020 -1.9427 2    0.0000  3 -27001 101 1           0           \n")
units = {"frequency": "MHz", "rf1": "MHz", "rf2": "MHz", "lo1": "MHz", "if": "MHz",
         "first_if": "MHz", "margin": "MHz", "rest": "MHz", "low": "MHz", "high": "MHz",
         "lgint": None, "eu": "K", "up_hours": "h",
         "setup": None, "line": None, "source": None}
kinds = {"rf1": "i", "rf2": "i", "lo1": "i", "setup": "U", "line": "U", "source": "U"}

with tempfile.NamedTemporaryFile("w", suffix=".cat") as lines, \
        tempfile.NamedTemporaryFile("w", suffix=".txt") as names:
    lines.write(catalogue)
    lines.flush()
    names.write('86243.44 SiO "v=1" 2-1\n86846.96 it\'s  two blanks\n')
    names.flush()
    runs = [
        ["86243.44", "86846.96 MHz"],
        ["--lines=" + names.name],
        ["--lines=" + lines.name, "--species=" + directory, "--temperature=10", "86243"],
        ["--lines=" + lines.name, "--max-eu=20", "--plan"],
        ["--sources=" + sources, "--at=2026-10-01", "--lines=" + lines.name, "--plan"],
        ["--sources=" + sources, "--at=2026-10-01/2026-12-01", "--site=-3.4,37.07,2850",
         "--elevation=20", "--lines=" + names.name, "--plan"],
    ]
    failed = 0
    for args in runs:
        def run(*more):
            return subprocess.run([setupfind, *more, *args], capture_output=True, text=True).stdout
        ecsv = Table.read(run("--ecsv"), format="ascii.ecsv")
        tsv = Table.read(run("--tsv"), format="ascii.tab")
        comments = [l[2:] for l in run().splitlines() if l.startswith("# ")]
        problems = []
        if ecsv.colnames != tsv.colnames or len(ecsv) != len(tsv) or len(ecsv) == 0:
            problems.append(f"columns {ecsv.colnames} x {len(ecsv)} rows, TSV {tsv.colnames} x {len(tsv)}")
        for name in ecsv.colnames if not problems else []:
            e, t = ecsv[name], tsv[name]
            want = units[name]
            if (str(e.unit) if e.unit is not None else None) != want:
                problems.append(f"{name}: unit {e.unit}, not {want}")
            if e.dtype.kind != kinds.get(name, "f"):
                problems.append(f"{name}: type {e.dtype}")
            for i in range(len(e)):
                em = hasattr(e, "mask") and bool(e.mask[i])
                tm = hasattr(t, "mask") and bool(t.mask[i])
                if em != tm or (not em and (e[i] != t[i] if e.dtype.kind == "U" else float(e[i]) != float(t[i]))):
                    problems.append(f"{name} row {i}: {e[i]!r} against {t[i]!r}")
        if ecsv.meta.get("comments", []) != comments:
            problems.append(f"meta {ecsv.meta} against {comments}")
        for p in problems:
            print(f"{' '.join(args)}: {p}")
        failed += len(problems) > 0
sys.exit(1 if failed else 0)
