#!/usr/bin/python3
"""Writes the water and steam reference values of the tests
(tests/propmethods/waterref.tsv) from the IAPWS-95 formulation.

Run once by hand; the tests read the committed numbers, so the build and CI
need no Python. Needs Debian's python3-iapws (apt-get install python3-iapws),
a reference implementation of the public IAPWS formulations:

    /usr/bin/python3 tools/waterref/genwater.py > tests/propmethods/waterref.tsv
"""
import math

import iapws
from iapws import IAPWS95

# Saturation pressure from the triple point to 640 K.
PSAT_T = [273.16] + [280.0 + 10.0 * k for k in range(37)]
# Saturation temperature from 1 kPa to 21 MPa.
TSAT_P = [1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 101.325, 200.0, 500.0, 1000.0, 2000.0, 3000.0,
          5000.0, 7000.0, 10000.0, 12000.0, 15000.0, 18000.0, 21000.0]
# Compressed liquid: every (T, P) of the grid at least 5 % above the vapour pressure.
LIQUID_T = [273.16, 283.15, 298.15, 323.15, 348.15, 373.15, 423.15, 473.15, 523.15, 573.15, 623.15]
LIQUID_P = [100.0, 1000.0, 5000.0, 10000.0, 20000.0, 50000.0]
# Steam: every (T, P) of the grid at least 5 % below the vapour pressure (or above 647.096 K).
STEAM_T = [300.0, 323.15, 373.15, 423.15, 473.15, 523.15, 573.15, 623.15, 673.15, 773.15, 873.15, 1073.15]
STEAM_P = [1.0, 10.0, 100.0, 1000.0, 5000.0, 10000.0, 15000.0, 20000.0]
TC = 647.096
# Steam asked for above its vapour pressure, below the critical temperature:
# (T, P asked). The water-property routine takes the enthalpy and entropy of
# such steam at its vapour pressure from the three-segment Antoine equation,
# so the reference is the IAPWS-95 vapour at T and that pressure (to 550 K:
# above about 570 K the Antoine pressure lies over the IAPWS-95 saturation
# pressure).
CAPPED = [(300.0, 1000.0), (350.0, 1000.0), (400.0, 1000.0), (450.0, 1000.0),
          (500.0, 20000.0), (550.0, 20000.0)]
ANTOINE = [(467.01, 16.33631, -3853.646, -44.48833), (596.23, 17.13859, -4631.192, 0.0),
           (math.inf, 17.25691, -4700.607, 0.0)]


def psat(t):
    return IAPWS95(T=t, x=0).P * 1000.0


def state(kind, t, p):
    w = IAPWS95(T=t, P=p / 1000.0)
    return f"{kind}\t{t:.2f}\t{p:.3f}\t{w.v:.9e}\t{w.h:.6f}\t{w.s:.7f}\t{w.cp:.6f}"


def antoine(t):
    """The routine's vapour pressure, kPa: ln P = A + B / (T + C), segment by Fahrenheit T."""
    tf = 1.8 * t - 459.67
    a, b, c = next((a, b, c) for top, a, b, c in ANTOINE if tf <= top)
    return math.exp(a + b / (t + c))


def main():
    print("# Water and steam reference values, IAPWS-95 (Wagner and Pruss, J. Phys. Chem. Ref.")
    print("# Data 31 (2002) 387), computed by tools/waterref/genwater.py with python3-iapws")
    print(f"# {iapws.__version__} (class IAPWS95). Reference state: liquid at the triple point")
    print("# (u = 0, s = 0), the state the water-property routine uses too.")
    print("# psat\tT K\tP kPa (saturation pressure)")
    print("# tsat\tP kPa\tT K\td(ln Psat)/dT 1/K (saturation temperature and the slope there)")
    print("# liquid|steam\tT K\tP kPa\tv m3/kg\th kJ/kg\ts kJ/(kg K)\tcp kJ/(kg K)")
    print("# capped\tT K\tP kPa asked\tP kPa (Antoine vapour pressure)\tv\th\ts\tcp of the vapour at T and that P")
    for t in PSAT_T:
        print(f"psat\t{t:.2f}\t{psat(t):.6f}")
    for p in TSAT_P:
        t = IAPWS95(P=p / 1000.0, x=0).T
        slope = (math.log(psat(t + 0.01)) - math.log(psat(t - 0.01))) / 0.02
        print(f"tsat\t{p:.3f}\t{t:.6f}\t{slope:.7f}")
    for t in LIQUID_T:
        for p in LIQUID_P:
            if p >= 1.05 * psat(t):
                print(state("liquid", t, p))
    for t in STEAM_T:
        for p in STEAM_P:
            if t > TC or p <= 0.95 * psat(t):
                print(state("steam", t, p))
    for t, p in CAPPED:
        pc = antoine(t)
        assert pc < psat(t)
        w = IAPWS95(T=t, P=pc / 1000.0)
        print(f"capped\t{t:.2f}\t{p:.3f}\t{pc:.6f}\t{w.v:.9e}\t{w.h:.6f}\t{w.s:.7f}\t{w.cp:.6f}")


if __name__ == "__main__":
    main()
