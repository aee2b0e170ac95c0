#!/usr/bin/env python3
"""Plans a sweep of nearly pure feeds on the gas plant's set, inside their
narrow two-phase bands, in the flash sweep's request format.

    tools/flashsweep/nearpure.py FLASHSWEEP LIB OUTDIR

FLASHSWEEP is the sweep tool (build/flashsweep), LIB the library that
plans (the landed main's libmevlon511.so). The feeds: n-pentane with
n-butane and n-hexane (36.5/63.5) at 500, 1,500, 2,960.264 and 3,200 kPa,
and propane with ethane and n-butane (40/60) at 500, 2,000 and 4,000 kPa,
each at 97 to 99.5 % of its main component. The plan takes three runs of
LIB: the dew (type 5) and bubble (type 7) temperatures at each pressure;
T-P flashes at 17 temperatures across the band and 0.3 K outside it; then
the requests, OUTDIR/nearpure.tsv: from each T-P state its enthalpy
through UFLSH and VFLASH type 3 (missing start) and VFLASH type 3 from 5 K
below, its entropy through VFLASH type 9 and its enthalpy at its
temperature through VFLASH type 2; at each pressure VFLASH type 12 at
vapour fractions 0, 0.05, 0.3831, 0.5, 0.95 and 1 (tolerance 1e-6, the
limits estimated), and dew and bubble pressures (types 4 and 6) of both
exports at the band's temperatures. Run it on two libraries with
`flashsweep run` and compare them with `flashsweep compare`.
"""
import os
import subprocess
import sys

FRACTIONS = (0.97, 0.975, 0.98, 0.9825, 0.985, 0.98514, 0.9875, 0.99, 0.995)
PENTANE_P = (500, 1500, 2960.264, 3200)
PROPANE_P = (500, 2000, 4000)
HEADER = ("# id\tsystem\tstream\texport\ttype\tstart\tT\tP\tH\tS\tV\tHmin\tHmax\tiesti\tz\tname\n")


def feeds():
    """(pressure, composition) of every feed, in the gas plant's order (N2
    CO2 H2S H2O C1 C2 C3 iC4 nC4 iC5 nC5 nC6 C7+)."""
    out = []
    for f in FRACTIONS:
        r = 1.0 - f
        z = [0.0] * 13
        z[10], z[8], z[11] = f, r * 0.365, r * 0.635
        out += [(p, z) for p in PENTANE_P]
        z = [0.0] * 13
        z[6], z[5], z[8] = f, r * 0.4, r * 0.6
        out += [(p, z) for p in PROPANE_P]
    return out


class Plan:
    def __init__(self, path, first):
        self.file = open(path, "w")
        self.file.write(HEADER)
        self.id = first

    def row(self, export, typ, start, t, p, z, h="nan", s="nan", v="nan"):
        zs = ",".join(repr(c) for c in z)
        self.file.write(f"{self.id}\tgasplant\tWELL-01\t{export}\t{typ}\t{start}\t{t}\t{p}\t{h}\t{s}\t{v}"
                        f"\tnan\tnan\t0\t{zs}\t-\n")
        self.id += 1

    def close(self):
        self.file.close()


def results(path):
    """The answered rows of a run: id -> its fields."""
    rows = {}
    with open(path) as f:
        for line in f:
            if not line.startswith("#"):
                r = line.rstrip("\n").split("\t")
                if r[15] in ("0", "-203"):
                    rows[int(r[0])] = r
    return rows


def run(tool, lib, plan, out):
    subprocess.run([tool, "run", "--lib", lib, plan, "--out", out], check=True, stdout=subprocess.DEVNULL)
    return results(out)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    tool, lib, outdir = sys.argv[1:]
    os.makedirs(outdir, exist_ok=True)
    step = os.path.join(outdir, "nearpure-steps.tsv")
    done = os.path.join(outdir, "nearpure-steps-run.tsv")
    # The band's ends at each pressure.
    plan = Plan(step, 100000)
    for p, z in feeds():
        for typ in (5, 7):
            plan.row("VFLASH", typ, "missing", "nan", p, z)
    plan.close()
    ends = run(tool, lib, step, done)
    bands = []
    for k, (p, z) in enumerate(feeds()):
        dew, bubble = ends.get(100000 + 2 * k), ends.get(100001 + 2 * k)
        if dew and bubble:
            bands.append((p, z, float(bubble[23]), float(dew[23])))
    # T-P flashes across each band and beside it.
    plan = Plan(step, 200000)
    states = []
    for p, z, tb, td in bands:
        for t in [tb + (td - tb) * k / 16 for k in range(17)] + [tb - 0.3, td + 0.3]:
            plan.row("VFLASH", 1, "-", repr(t), p, z)
            states.append((t, p, z))
    plan.close()
    flashed = run(tool, lib, step, done)
    # The requests.
    plan = Plan(os.path.join(outdir, "nearpure.tsv"), 300000)
    for k, (t, p, z) in enumerate(states):
        r = flashed.get(200000 + k)
        if not r:
            continue
        h = s = 0.0
        for phase in r[25].split(";"):
            f = phase.split(":")
            h += float(f[1]) * float(f[2])
            s += float(f[1]) * float(f[3])
        for export in ("UFLSH", "VFLASH"):
            plan.row(export, 3, "missing", "nan", p, z, h=repr(h))
        plan.row("VFLASH", 3, "given", repr(t - 5.0), p, z, h=repr(h))
        plan.row("VFLASH", 9, "missing", "nan", p, z, s=repr(s))
        plan.row("VFLASH", 2, "missing", repr(t), "nan", z, h=repr(h))
    for p, z, tb, td in bands:
        for v in (0.0, 0.05, 0.3831, 0.5, 0.95, 1.0):
            plan.row("VFLASH", 12, "missing", "nan", p, z, v=repr(v))
        for t in (tb, 0.5 * (tb + td)):
            for export in ("UFLSH", "VFLASH"):
                plan.row(export, 4, "missing", repr(t), "nan", z)
                plan.row(export, 6, "missing", repr(t), "nan", z)
    plan.close()


if __name__ == "__main__":
    main()
