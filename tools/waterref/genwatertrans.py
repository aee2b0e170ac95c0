#!/usr/bin/python3
"""Writes the water and steam transport reference values of the tests
(tests/propmethods/watertransref.tsv) from the IAPWS formulations.

Run once by hand; the tests read the committed numbers, so the build and CI
need no Python. Needs Debian's python3-iapws (apt-get install python3-iapws):

    /usr/bin/python3 tools/waterref/genwatertrans.py > tests/propmethods/watertransref.tsv
"""
import iapws
from iapws import IAPWS95
from iapws._iapws import _Viscosity, _ThCond, _Tension

# Saturated liquid from the triple point to 620 K.
LIQUID_T = [273.16, 283.15, 298.15, 323.15, 348.15, 373.15, 423.15, 473.15, 523.15, 573.15, 620.0]
# Dilute steam (the zero-density limit) from 300 K to 1273 K.
STEAM_T = [300.0, 373.15, 473.15, 573.15, 673.15, 773.15, 873.15, 1073.15, 1273.0]
RHO_DILUTE = 1e-9  # kg/m3


def main():
    print("# Water and steam transport reference values, IAPWS 2008 viscosity, IAPWS 2011")
    print("# thermal conductivity and IAPWS 2014 surface tension (with IAPWS-95 densities),")
    print(f"# computed by tools/waterref/genwatertrans.py with python3-iapws {iapws.__version__}.")
    print("# liquid\tT K\tviscosity Pa s\tconductivity W/(m K)\tsurface tension N/m (saturated liquid)")
    print("# steam\tT K\tviscosity Pa s\tconductivity W/(m K) (dilute gas)")
    for t in LIQUID_T:
        rho = IAPWS95(T=t, x=0).rho
        print(f"liquid\t{t:.2f}\t{_Viscosity(rho, t):.9e}\t{_ThCond(rho, t):.9e}\t{_Tension(t):.9e}")
    for t in STEAM_T:
        print(f"steam\t{t:.2f}\t{_Viscosity(RHO_DILUTE, t):.9e}\t{_ThCond(RHO_DILUTE, t):.9e}")


if __name__ == "__main__":
    main()
