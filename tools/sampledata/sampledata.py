#!/usr/bin/env python3
# Derives the heating values and the ASTM D341 viscosity constants of the
# sample components from the published data in data/ and writes
# data/heating_values.tsv and data/kinematic_viscosity_d341.tsv.
#
#   python3 tools/sampledata/sampledata.py [DATADIR]
#
# The build reads the two files as committed; run this after a change of
# the data it reads (data/components.tsv, data/correlations.tsv).
import math
import os
import sys

DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")


def rows(name):
    with open(os.path.join(DATA, name)) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                yield line.split()


COMPONENTS = {r[0]: r for r in rows("components.tsv")}
KEYS = list(COMPONENTS)

# Atoms of carbon, hydrogen and sulphur of the components that burn; the
# others (nitrogen, carbon dioxide, water) release no heat.
FORMULA = {"H2S": (0, 2, 1), "C1": (1, 4, 0), "C2": (2, 6, 0), "C3": (3, 8, 0), "IC4": (4, 10, 0),
           "NC4": (4, 10, 0), "IC5": (5, 12, 0), "NC5": (5, 12, 0), "NC6": (6, 14, 0), "NC8": (8, 18, 0)}

# Enthalpies of formation of the products at 298.15 K, kJ/mol: D. D. Wagman
# et al., The NBS Tables of Chemical Thermodynamic Properties, J. Phys. Chem.
# Ref. Data 11, supplement 2 (1982).
HF_CO2, HF_H2O_LIQ, HF_H2O_GAS, HF_SO2 = -393.509, -285.830, -241.818, -296.830

HEAT_HEAD = """\
# Gross and net heating values of the components of the sample databases,
# one line a component, kJ/mol of the component as ideal gas at 298.15 K and
# 101.325 kPa (the builder stores them in kJ/kmol, the component record's
# unit; a stream's heating value is the mole-fraction sum over its
# components other than free water divided by the standard molar volume).
# Written by tools/sampledata/sampledata.py from the data named below.
#
# The heat of the stoichiometric combustion at 298.15 K,
#   CcHhSs + (c + h/4 + s) O2 -> c CO2 + h/2 H2O + s SO2,
#   gross = hf - c hf(CO2) - h/2 hf(H2O, liquid) - s hf(SO2)
#   net   = hf - c hf(CO2) - h/2 hf(H2O, gas)    - s hf(SO2)
# with hf of the component from data/components.tsv (its column src names
# the table) and of the products from D. D. Wagman et al., The NBS Tables of
# Chemical Thermodynamic Properties, J. Phys. Chem. Ref. Data 11, supplement
# 2 (1982): CO2 gas -393.509, H2O liquid -285.830, H2O gas -241.818, SO2 gas
# -296.830 kJ/mol. The gross value takes the water formed as liquid, the net
# value as vapour. Nitrogen, carbon dioxide and water do not burn: 0 (water
# in the fuel is neither fuel nor a product of its combustion).
#
# key  c  h  s  hf        gross     net       name
"""

D341_HEAD = """\
# Constants A and B of the ASTM D341 viscosity-temperature relation of the
# components of the sample databases, for the kinematic viscosity (generic
# special property 1) of a method set:
#   ln ln Z = A + B ln T,  Z = v + 0.7 + exp(-1.47 - 1.84 v - 0.51 v^2),
# T in K, v the kinematic viscosity in mm2/s (ASTM D341-09, Standard
# Practice for Viscosity-Temperature Charts for Liquid Petroleum Products,
# with its extension below 2 mm2/s, whose inverse the library applies).
# Written by tools/sampledata/sampledata.py from the data named below.
#
# Each line passes through the published kinematic viscosity v = mu / rho of
# the saturated liquid at two temperatures T1 and T2, at 10 % and 50 % of
# the range in which both correlations hold (the lower of their upper
# limits less the higher of their lower limits), so that the lighter
# components, whose liquid ends at their critical points, keep a viscosity
# above the relation's floor (about 0.12 mm2/s):
#   mu   Perry's Chemical Engineers' Handbook, 8th ed. (2008), Table 2-313,
#        DIPPR eq. 101 (data/correlations.tsv, type 1222, source P2-313);
#   rho  Perry 8th ed., Section 2 table "Densities of Inorganic and Organic
#        Liquids", DIPPR eq. 105 in kmol/m3 times the molecular weight of
#        data/components.tsv (type 1231, P2-D); water: VDI Heat Atlas, 2nd
#        ed. (2010), PPDS density in kg/m3 (type 1231, VDI-D).
# The relation extrapolates beyond T1 and T2 (a gas-plant liquid holds
# methane far above its critical temperature).
#
# key  T1        T2        v1        v2        A           B
"""


def correlation(key, dtype):
    for r in rows("correlations.tsv"):
        if r[0] == key and r[1] == str(dtype):
            return int(r[2]), float(r[7]), float(r[8]), [float(c) for c in r[9].split(",")]
    raise SystemExit("no correlation %d of %s" % (dtype, key))


def viscosity(key, t):  # Pa s, DIPPR 101
    _, _, _, c = correlation(key, 1222)
    return math.exp(c[0] + c[1] / t + c[2] * math.log(t) + c[3] * t ** c[4])


def density(key, t):  # kg/m3
    form, _, tmax, c = correlation(key, 1231)
    if form == 16:  # DIPPR 105, kmol/m3
        return c[0] / c[1] ** (1.0 + (1.0 - t / c[2]) ** c[3]) * float(COMPONENTS[key][2])
    tau = 1.0 - t / tmax  # PPDS, kg/m3
    return c[0] + c[1] * tau ** 0.35 + c[2] * tau ** (2.0 / 3.0) + c[3] * tau + c[4] * tau ** (4.0 / 3.0)


def d341z(v):
    return v + 0.7 + math.exp(-1.47 - 1.84 * v - 0.51 * v * v)


def heating_lines():
    out = []
    for key in KEYS:
        c, h, s = FORMULA.get(key, (0, 0, 0))
        hf = float(COMPONENTS[key][10])
        gross = net = 0.0
        if key in FORMULA:
            gross = hf - c * HF_CO2 - h / 2 * HF_H2O_LIQ - s * HF_SO2
            net = hf - c * HF_CO2 - h / 2 * HF_H2O_GAS - s * HF_SO2
        name = " ".join(COMPONENTS[key][15:])
        out.append("%-4s %2d %2d %2d %-9s %-9.3f %-9.3f %s\n" % (key, c, h, s, COMPONENTS[key][10], gross, net, name))
    return out


def d341_lines():
    out = []
    for key in KEYS:
        _, lo1, hi1, _ = correlation(key, 1222)
        _, lo2, hi2, _ = correlation(key, 1231)
        lo, hi = max(lo1, lo2), min(hi1, hi2)
        t1, t2 = lo + 0.1 * (hi - lo), lo + 0.5 * (hi - lo)
        v1, v2 = (viscosity(key, t) / density(key, t) * 1e6 for t in (t1, t2))
        y1, y2 = (math.log(math.log(d341z(v))) for v in (v1, v2))
        b = (y2 - y1) / (math.log(t2) - math.log(t1))
        a = y1 - b * math.log(t1)
        out.append("%-4s %-9.3f %-9.3f %-9.6f %-9.6f %-11.7f %.7f\n" % (key, t1, t2, v1, v2, a, b))
    return out


for name, head, lines in (("heating_values.tsv", HEAT_HEAD, heating_lines()),
                          ("kinematic_viscosity_d341.tsv", D341_HEAD, d341_lines())):
    with open(os.path.join(DATA, name), "w") as f:
        f.write(head)
        f.writelines(lines)
