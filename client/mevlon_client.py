#!/usr/bin/env python3
"""Example client in Python (ctypes): opens a database, lists its components
and unit operations, prints the tray temperatures and pressures of its first
column in two unit sets (2, English, and 4, SI) with their unit labels,
re-flashes a stream (the sample gas plant's deethanizer overhead, or the
first stream of another database) at a temperature and pressure, at its dew
point and at an enthalpy, evaluates the properties of its vapour, and closes
the database. client/mevlon_client_c.c does the same in C.

    python3 mevlon_client.py DBPATH [WORKNAME] [--lib LIBRARY]

DBPATH is the database path without extension; WORKNAME finds the message
and support files (default: "novrk" in the database's folder); LIBRARY is
the shared library (default: $MEVLON511_LIBRARY, else libmevlon511.so in
build/ beside this folder). The open writes into the database and the close
writes it back: give it a copy of a database that must stay unchanged.

Every text argument is a byte string followed by its length; every other
argument is passed by reference (include/mevlon511.h).
"""
import ctypes
import os
import sys

COMP_ID, UNIT_ID, STREAM_ID, CLASS_NAME, LABEL = 16, 12, 12, 16, 30


def load(path):
    lib = ctypes.CDLL(path)
    c_int_p, c_char_p = ctypes.POINTER(ctypes.c_int), ctypes.c_char_p
    lib.PAOPEN.argtypes = [c_char_p, ctypes.c_int, c_char_p, ctypes.c_int, c_int_p, c_int_p]
    lib.PAMISC.argtypes = [c_int_p] * 4
    text = [c_char_p, ctypes.c_int]
    lib.PADATC.argtypes = text * 3 + [ctypes.c_char_p, ctypes.c_int, c_int_p, c_int_p, c_int_p]
    lib.PADATI.argtypes = text * 3 + [c_int_p, c_int_p, c_int_p]
    lib.PADATR.argtypes = text * 3 + [ctypes.POINTER(ctypes.c_float), c_int_p, c_int_p, c_int_p, c_int_p]
    lib.PAUOM1.argtypes = [c_int_p, c_int_p, c_int_p, ctypes.c_char_p, ctypes.c_int]
    lib.PACLOS.argtypes = []
    c_double_p = ctypes.POINTER(ctypes.c_double)
    lib.VFLASH.argtypes = ([c_int_p, c_char_p, ctypes.c_int] + [c_double_p] * 6 + [c_int_p] * 3 + [c_double_p] * 2
                           + [c_int_p] + [c_double_p] * 15 + [c_int_p])
    lib.VPROPS.argtypes = [c_int_p, c_char_p, ctypes.c_int] + [c_double_p] * 3 + [c_int_p] * 3 + [c_double_p, c_int_p]
    for f in (lib.PAOPEN, lib.PAMISC, lib.PADATC, lib.PADATI, lib.PADATR, lib.PAUOM1, lib.PACLOS, lib.VFLASH,
              lib.VPROPS):
        f.restype = None
    return lib


class RequestFailed(Exception):
    pass


class Database:
    def __init__(self, lib):
        self.lib = lib

    def texts(self, cls, attr, entity, length, room):
        """The items of a text attribute; room is the number of items the
        caller knows the attribute delivers (docs/attributes.md)."""
        buf = ctypes.create_string_buffer(b" " * (length * max(room, 1)))
        lenitem, ndata, ierr = ctypes.c_int(0), ctypes.c_int(room), ctypes.c_int(0)
        c, a, e = cls.encode(), attr.encode(), entity.encode()
        self.lib.PADATC(c, len(c), a, len(a), e, len(e), buf, length, lenitem, ndata, ierr)
        if ierr.value != 0 or ndata.value > room:
            raise RequestFailed(f"{cls} {attr} {entity}")
        raw = buf.raw
        return [raw[i * length:(i + 1) * length].decode().rstrip() for i in range(ndata.value)]

    def integer(self, cls, attr, entity):
        value, ndata, ierr = ctypes.c_int(0), ctypes.c_int(1), ctypes.c_int(0)
        c, a, e = cls.encode(), attr.encode(), entity.encode()
        self.lib.PADATI(c, len(c), a, len(a), e, len(e), value, ndata, ierr)
        if ierr.value != 0 or ndata.value != 1:
            raise RequestFailed(f"{cls} {attr} {entity}")
        return value.value

    def reals(self, cls, attr, entity, count, uom):
        """count values of a real attribute in unit set uom, and their unit label."""
        values = (ctypes.c_float * max(count, 1))()
        ndata, iuom, idim, ierr = ctypes.c_int(count), ctypes.c_int(uom), ctypes.c_int(0), ctypes.c_int(0)
        c, a, e = cls.encode(), attr.encode(), entity.encode()
        self.lib.PADATR(c, len(c), a, len(a), e, len(e), values, ndata, iuom, idim, ierr)
        if ierr.value != 0 or ndata.value != count:
            raise RequestFailed(f"{cls} {attr} {entity}")
        return list(values)[:count], self.unitlabel(idim.value, iuom.value)

    def unitlabel(self, code, uom):
        if code == 0:
            return ""
        label, error = ctypes.create_string_buffer(LABEL), ctypes.c_int(0)
        self.lib.PAUOM1(ctypes.c_int(code), ctypes.c_int(uom), error, label, LABEL)
        return label.raw.decode().rstrip() if error.value == 0 else ""


def vflash_status(ierr):
    """What a VFLASH status says (include/mevlon511.h)."""
    known = {0: "flashed", -1: "the composition does not sum to a positive number",
             -2: "no such stream, no open database or no method set for the stream", -5: "a bad argument",
             -101: "an entropy flash: the method set holds no entropies",
             -203: "the method set holds no entropies (entropies 0, the rest answered)"}
    if ierr in known:
        return known[ierr]
    if -200 < ierr <= -100:
        return "the flash found no answer (no such point, or it did not converge)"
    if -400 < ierr <= -200:
        return "a phase entropy failed"
    return "the debug file could not be written" if ierr > 0 else "failed"


def vprops_status(ierr):
    """What a VPROPS status says."""
    known = {0: "evaluated", -1: "the composition does not sum to a positive number",
             -3: "no such stream, no open database or no method set for the stream", -5: "a bad argument",
             -13: "the transport properties failed (the others are answered)",
             -23: "the enthalpy failed: the method set cannot give it",
             -33: "the entropy failed or the method set holds no entropies",
             -43: "the compressibility factor failed", -53: "the volume flows failed"}
    if ierr in known:
        return known[ierr]
    return "the phase flash failed" if ierr <= -400 else "failed"


def reflash(lib, stream, ftype, t, p, h, z):
    """One re-flash of the composition z with the method set of the stream:
    flash type ftype at t (K), p (kPa) and the molar enthalpy h (kJ/kmol);
    VFLASH takes the pressure in Pa and the enthalpy in J/kmol and returns
    them so. Returns the status and (T K, P kPa, the molar enthalpy of the
    answer in kJ/kmol, vapour fraction, liquid fraction)."""
    nc = len(z)
    d = ctypes.c_double
    comp = (d * nc)(*z)
    outs = [d(0.0) for _ in range(11)]
    phases = [(d * nc)() for _ in range(3)]
    ierr, sid = ctypes.c_int(0), stream.encode()
    lib.VFLASH(ctypes.c_int(0), sid, len(sid), d(t), d(p * 1000.0), d(0.0), d(h * 1000.0), d(0.0), comp,
               ctypes.c_int(ftype), ctypes.c_int(nc), ctypes.c_int(0), d(0.0), d(0.0), ctypes.c_int(100), d(1e-6),
               *outs, *phases, ierr)
    tout, pout, hv, hl, hw, _, _, _, fv, fl, fw = (o.value for o in outs)
    return ierr.value, (tout, pout / 1000.0, (fv * hv + fl * hl + fw * hw) / 1000.0, fv, fl)


def flashdemo(lib, db, stream, nc):
    """Re-flashes the stream: at 22 K below its temperature and its pressure,
    at its dew temperature at its pressure, at its own molar enthalpy let
    down to a third of its pressure (a valve), and evaluates the properties
    of its composition as a vapour at its temperature and pressure. Each
    status is checked: a value is printed only when its request answered."""
    z, _ = db.reals("STREAM", "TotalComposition", stream, nc, 4)
    t = db.reals("STREAM", "Temperature", stream, 1, 4)[0][0]
    p = db.reals("STREAM", "Pressure", stream, 1, 4)[0][0]
    print(f"\nre-flash of stream {stream} (its composition, {t:.3f} K, {p:.1f} kPa), unit set 4:")
    st, r = reflash(lib, stream, 1, t - 22.0, p, 0.0, z)
    print(f"  T-P flash at {t - 22.0:.3f} K, {p:.1f} kPa: status {st}, {vflash_status(st)}")
    if st == 0:
        print(f"    vapour fraction {r[3]:.5f}, liquid fraction {r[4]:.5f}, H {r[2]:.2f} kJ/kmol")
    st, r = reflash(lib, stream, 5, t, p, 0.0, z)
    print(f"  dew point at {p:.1f} kPa: status {st}, {vflash_status(st)}")
    if st == 0:
        print(f"    dew temperature {r[0]:.3f} K")
    st, r = reflash(lib, stream, 1, t, p, 0.0, z)
    if st == 0:
        h = r[2]
        st, r = reflash(lib, stream, 3, t, p / 3.0, h, z)
        print(f"  enthalpy flash at H {h:.2f} kJ/kmol (the stream's) and {p / 3.0:.1f} kPa: status {st}, "
              f"{vflash_status(st)}")
        if st == 0:
            print(f"    temperature {r[0]:.3f} K, vapour fraction {r[3]:.5f}")
    else:
        print(f"  the stream's enthalpy: status {st}, {vflash_status(st)}")
    d = ctypes.c_double
    props, ierr, sid = (d * 9)(), ctypes.c_int(0), stream.encode()
    lib.VPROPS(ctypes.c_int(0), sid, len(sid), d(t), d(p * 1000.0), (d * nc)(*z), ctypes.c_int(1), ctypes.c_int(nc),
               ctypes.c_int(9), props, ierr)
    print(f"  VPROPS of the vapour at {t:.3f} K, {p:.1f} kPa: status {ierr.value}, {vprops_status(ierr.value)}")
    if ierr.value in (0, -13):
        print(f"    H {props[3] / 1000.0:.2f} kJ/kmol, Cp {props[5] / 1000.0:.3f} kJ/(kmol K), Z {props[6]:.5f}")


def trays(db, column, nt, uom):
    temps, tunit = db.reals("Colu", "TrayTemperatures", column, nt, uom)
    pres, punit = db.reals("Colu", "TrayPressures", column, nt, uom)
    print(f"\ncolumn {column}, {nt} trays, in unit set {uom}:")
    print(f"  {'tray':>4} {'TrayTemperatures':>16} {'TrayPressures':>16}")
    print(f"  {'':>4} {tunit:>16} {punit:>16}")
    for t in range(nt):
        print(f"  {t + 1:4d} {temps[t]:16.3f} {pres[t]:16.3f}")


def main(argv):
    args, library = [], os.environ.get("MEVLON511_LIBRARY")
    it = iter(argv[1:])
    for a in it:
        if a == "--lib":
            library = next(it, None)
        else:
            args.append(a)
    if not 1 <= len(args) <= 2 or (library is None and "--lib" in argv):
        print("usage: mevlon_client.py DBPATH [WORKNAME] [--lib LIBRARY]", file=sys.stderr)
        return 2
    if library is None:
        here = os.path.dirname(os.path.abspath(__file__))
        library = os.path.join(here, "..", "build", "libmevlon511.so")
    dbpath = args[0]
    work = args[1] if len(args) == 2 else os.path.join(os.path.dirname(dbpath), "novrk")

    lib = load(library)
    iout, ierr = ctypes.c_int(0), ctypes.c_int(0)
    lib.PAOPEN(dbpath.encode(), len(dbpath.encode()), work.encode(), len(work.encode()), iout, ierr)
    if ierr.value != 0:
        print(f"mevlon_client.py: cannot open the database {dbpath}", file=sys.stderr)
        return 1
    counts = [ctypes.c_int(0) for _ in range(4)]
    lib.PAMISC(*counts)
    ncomp, nstrm, nunit, istat = (c.value for c in counts)
    print(f"database {dbpath}: {ncomp} components, {nstrm} streams, {nunit} unit operations, "
          f"{'solved' if istat == 0 else 'not solved'}")

    db, status = Database(lib), 0
    try:
        print("components: " + " ".join(db.texts("COMPS", "IDS", "", COMP_ID, ncomp)))
        print("unit operations:")
        column = None
        for unit in db.texts("UNIT", "IDS", "", UNIT_ID, nunit):
            cls = db.texts("UNIT", "CLASS", unit, CLASS_NAME, 1)[0]
            print(f"  {unit:<12} {cls}")
            if column is None and cls == "Colu":
                column = unit
        if column is not None:
            nt = db.integer("Colu", "NumberOfTrays", column)
            for uom in (2, 4):
                trays(db, column, nt, uom)
        # The stream to re-flash: the gas plant's deethanizer overhead, else
        # the database's first stream.
        streams = db.texts("STREAM", "IDS", "", STREAM_ID, nstrm)
        if streams:
            flashdemo(lib, db, "DEETH-OVHD" if "DEETH-OVHD" in streams else streams[0], ncomp)
    except RequestFailed as e:
        print(f"mevlon_client.py: a request failed: {e}", file=sys.stderr)
        status = 1
    lib.PACLOS()
    print(f"\nclosed; the report file is unit {iout.value}")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
