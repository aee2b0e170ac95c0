/*
 * mevlon511: read access to the results of a steady-state process simulation
 * database, and re-flash and property evaluation of its streams with the
 * simulator's own thermodynamics.
 *
 * Calling convention of every export declared here:
 *   - the routines are plain C functions (extern "C") with upper-case names;
 *   - every argument is passed by pointer, in the documented order;
 *   - every text argument is a blank-padded character buffer (not
 *     NUL-terminated) followed directly by its length, an int passed by
 *     value; texts are compared blank-padded and case-sensitively;
 *   - integers are 32-bit int; reals are float or double as each routine says.
 *
 * Bad arguments (a null pointer, a negative text length, a length above
 * MEVLON_MAX_TEXT, a text that names a file and holds a NUL or another byte
 * below 32) give the routine's error flag and change nothing else: no file
 * is opened or written; when the error flag itself is null the routine
 * returns at once.
 *
 * The library keeps all of its state in global storage and is not re-entrant:
 * call it from one thread at a time. A fatal failure ends the process with
 * exit status 15 after writing an abort report to standard error (and to the
 * report file when one is open), except inside the flashes, the property
 * export, the data requests and the open, where it fails the call (see
 * below). A failure inside a routine that no check foresaw ends the process
 * alike, with the report "Internal failure in" and the routine's name: no
 * C++ exception leaves a routine.
 *
 * A session: PAOPEN, PAMISC, any number of PADATC / PADATI / PADATR and
 * PAUOM1 calls, PACLOS. The open writes into the database (it may upgrade
 * stored tables) and PACLOS writes it back: work on a copy of a database
 * that must stay unchanged.
 */
/*
 * One process at a time: a session holds an advisory lock on its database
 * (on the file dbpath + ".nv1") from PAOPEN to PACLOS, or to the end of the
 * process. A PAOPEN of a database that another process has open is refused:
 * *ierr 1, *iout unchanged, one message line "DATABASE IS OPEN IN ANOTHER
 * PROCESS: " followed by that file's name (told as a missing file is), and
 * nothing is read, written or created, the report file included; open it
 * again once the other process has closed it. The update that a killed or
 * crashed session left unfinished is undone only by an open that holds the
 * lock (a read-only open undoes it on its private copy only); a journal
 * that cannot undo it is refused, see PAOPEN. The lock is
 * advisory: a program that does not ask for it is not kept out. When the
 * lock cannot be taken for another reason (a file system that does not
 * support locks), PAOPEN refuses the database: *ierr 1, nothing opened, one
 * line "DATABASE CANNOT BE LOCKED: " with the file's name and the system's
 * reason.
 *
 * Write access: every session writes the database's session record at
 * PACLOS (and PAOPEN may upgrade stored tables), under a journal created
 * beside the database, so a client needs write access to the three files
 * and to their folder even to read, unless the files can only be read, see
 * the read-only open. A session that flashes (UFLSH, VFLASH, VPROPS) or
 * reads stream properties computed on demand writes more at PACLOS: the
 * blocks of the temporary streams and the stream-name counter.
 *
 * A fatal failure inside UFLSH, VFLASH, VPROPS, PADATC, PADATI or PADATR
 * (a flash led where its numbers are no longer finite, as a bubble point of
 * a liquid at a few kelvin; a database file that cannot be read, or data
 * that fail their checks as a request reads them) ends the call, not the
 * process: the abort report goes to standard error and to the report file,
 * the call answers its failure status (UFLSH 1, VFLASH -101, VPROPS -401,
 * the data requests *ierr 1 with nothing delivered) and the next call works
 * as it would have. What the failed call may have left in the session's
 * records is not written: that session's PACLOS writes nothing back, the
 * database files staying as PAOPEN found them.
 *
 * Besides PAOPEN's cases, these routines end the process with exit status 15
 * after the abort report, leaving the database files as they were before
 * PAOPEN (the session's unfinished update is undone):
 *   - PAMISC, when a database file cannot be read (an I/O error) or the
 *     data it reads are damaged (a storage block, pointer, index or record
 *     that fails its checks, or a stored count asking for more work storage
 *     than the library has);
 *   - PACLOS, when the database cannot be written back (a full disk, an I/O
 *     error, a file or the folder made read-only during the session) or the
 *     data it writes back are damaged. Only when the very last step fails,
 *     the sync that confirms the completed write-back, are the files left as
 *     written, and the report says that the update's durability could not be
 *     confirmed.
 */
#ifndef MEVLON511_H
#define MEVLON511_H

/* Marks the routines the shared library exports; it exports nothing else.
 * The Windows library exports the routines its module-definition file
 * lists, which are these. */
#if defined(_WIN32)
#define MEVLON511_API
#elif defined(__GNUC__)
#define MEVLON511_API __attribute__((visibility("default")))
#else
#define MEVLON511_API
#endif

/* The calling convention of every export: the standard one on Windows, so
 * that the 32-bit library's names are decorated with the size of the
 * arguments in bytes (_PAOPEN@24); the C convention elsewhere. */
#if defined(_WIN32)
#define MEVLON511_CALL __stdcall
#else
#define MEVLON511_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The longest text argument accepted, in characters. */
#define MEVLON_MAX_TEXT 65536

/*
 * Notes for a client. docs/attributes.md (installed as
 * <prefix>/share/doc/mevlon511/attributes.md) lists every class's
 * attributes with their type, the number of values each delivers and their
 * dimension code, as the library's own tables deliver them.
 *
 * Names. dbpath is the database path without an extension:
 * "/data/sims/GASPLANT" opens /data/sims/GASPLANT.nv1, .nv2 and .nv3 and
 * writes the report file /data/sims/GASPLANT.pds; "sims/GASPLANT" is taken
 * from the current folder and "C:\sims\GASPLANT" reads the same way.
 * workname names the message and support files, also without an extension:
 * "/data/sims/novrk", or the folder alone "/data/sims/", finds
 * /data/sims/novrk.err and /data/sims/novrk.sp1. A name without a folder
 * ("novrk", "mywork") and a blank name look in the folder \NKCALC\
 * (/NKCALC/ on Linux); an extension given ("novrk.sp1") is kept for
 * both files, which are then not found.
 *
 * *iout. The file unit of the report file NAME.pds beside the database:
 * 7 when the file was written (the first unit after the six the library
 * reserves), -1 when it could not be written.
 *
 * entityid. What it names depends on the class (docs/attributes.md says it
 * for each): a unit id as "UNIT" "IDS" lists it, of any unit for "UNIT" and
 * of a unit of the class for every unit-operation class; it is ignored, and
 * may be any text or blank, by "COMPS", "TITLE" and the "UNIT" attributes
 * "IDS" and "UnitSolutionFlags". An id is compared blank-padded: trailing
 * blanks are accepted ("FLASH-1   " is "FLASH-1"), leading blanks are not
 * (" FLASH-1" names no unit).
 *
 * *ndata. The number of values the request delivered; the caller's array
 * must have room for all of them, so size it before the request from the
 * count that docs/attributes.md gives the attribute (NCOMP, the unit's
 * NumberOfTrays, ...). When the error flag is 1, *ndata means nothing (it
 * may hold the count the class would have delivered, or be left as the
 * caller passed it): use none of the values. A failed request writes into
 * the caller's array only the values its class produced (none for an id
 * that names no stream or an attribute name that matches none), whatever
 * *ndata held. A "STREAM" request for a stream without flow gives the error
 * flag -1 and no values.
 *
 * The liquid of "STREAM". Its "Liq..." attributes of a phase property (the
 * molecular weight, densities, gravities, entropy, transport properties,
 * kinematic viscosity) and "LiquidComposition" are those of the
 * hydrocarbon liquid, not of the free water beside it (VPROPS with *iphase
 * 2 on the water's composition gives the water's); "LiqMolarRate",
 * "LiqVolumeRateStd", "LiqMolarEnthalpy" and "LiqCP" count the free water
 * in, and so does "LiqZDensity": it is P / (R T rho), rho the molar density
 * of all the liquid, free water included, so it is the hydrocarbon
 * liquid's compressibility factor only where the stream holds no free
 * water (WELL-01 of the gas plant sample answers 0.2511, its hydrocarbon
 * liquid's is 0.2927), and the water's where free water is the stream's
 * only liquid. "LiqMolarEnthalpy" and "LiqCP" are missing (error flag 1)
 * where the stream's record lacks the value of its free water or of its
 * liquid.
 *
 * Missing values. A real value below -1e35 (the library writes -1.5e35)
 * is missing, and so is the integer -2111111111, the integer missing
 * marker (PADATI delivers it for a count or flag the database does not
 * hold, such as the "UNIT" "NumberSides" of a unit whose data store no side
 * count). Delivered with the error flag 0 a missing value means "not
 * available": "STREAM" requests answer so for the petroleum and special
 * properties that the database does not define for the stream (flash,
 * cloud, pour and freeze points, aromatics ... octane numbers), for the
 * true and Reid vapour pressures where no value can be formed, among
 * others where their bubble-point search finds no point whose vapour and
 * liquid, each on a real root, have equal fugacities (every gas of the gas
 * plant sample; the note under "STREAM" in docs/attributes.md says where),
 * and for a point of a
 * distillation curve ("TBPCurve", "D86Curve", "D1160Curve") that would
 * make the curve fall away from its 50 % point (the correlations of the
 * converted curves leave their range on light or narrow-boiling streams);
 * the 50 % point, and every point between the points standing beside it,
 * stand. Test each value for it.
 *
 * Units. A real value is in the unit of its dimension code in the unit set
 * asked for (PAUOM1 gives its label), except where its values are in one
 * unit in every set (docs/attributes.md notes each under its class): the
 * specific and API gravities of "COMPS" ("SpecGravity", "ApiGravity") and of
 * a stream's liquid ("LiqSpecGravity", "LiqApiGravity"), which return the
 * code of the gravity class, 21; "STREAM" "BulkStandardDensity", a specific
 * gravity with the code 0; and "STREAM" "ReidVapPres", in psi (pounds per
 * square inch) with the code 0.
 *
 * Entropies. The molar entropies the library computes (the "STREAM"
 * entropies, VFLASH's and VPROPS's) are not third-law (absolute) values.
 * Under an equation-of-state or another departure route, as in the sample
 * databases' sets, each component's ideal gas has entropy 0 at 5/9 K (1
 * degree Rankine) and 101.325 kPa, its heat capacity held below the lower
 * limit of its correlation at the value there, and a phase adds its ideal
 * mixing and its departure from the ideal gas; free water counts from
 * liquid water at its triple point, the zero of the steam tables. Under the
 * correlation route the liquid's heat capacities are integrated from 5/9 K
 * and the vapour's stored correlations carry the database's own basis. So
 * methane vapour at 298.15 K and 101.325 kPa has 217.3 kJ/(kmol K) under
 * the sample gas plant's set, where third-law tables give about 186 (JANAF:
 * 186.25, the ideal gas at 1 bar). Use differences between states, and
 * compare an entropy only with the library's own.
 */

/* Version of this library, "5.11". */
MEVLON511_API const char* MEVLON511_CALL mevlon511_version(void);

/* Opens a database. dbpath: the database path without extension (its files
 * are dbpath + ".nv1", ".nv2", ".nv3"; leading and trailing blanks are
 * ignored, "/" and "\" both separate directories), at most 256 characters
 * long without those blanks (247 in the Windows library, whose file names
 * end at 259 characters: the journal's name adds 12). workname: the work-file
 * name from which the message file (extension "err") and the support file
 * (extension "sp"; its file is name + ".sp1") are found; parts it lacks are
 * directory "\NKCALC\", name "novrk"; each file's name at most 260
 * characters long (259 in the Windows library). *iout: the file unit of the report file
 * (dbpath + ".pds", dbpath as given without its surrounding blanks), created
 * empty; -1 when that file cannot be written (the reason goes to standard
 * error, the open goes on without a report).
 * *ierr: 0 opened; 1 not opened (nothing is opened, *iout unchanged; see
 * below). */
MEVLON511_API void MEVLON511_CALL PAOPEN(const char* dbpath, int dbpath_len, const char* workname, int workname_len,
                                         int* iout, int* ierr);

/* When PAOPEN refuses: *ierr 1, *iout unchanged, nothing opened, and a
 * message line for each cause, naming the file and the reason:
 *   - a database is already open ("A DATABASE IS ALREADY OPEN"): close it
 *     with PACLOS first; it stays open and is written back as usual;
 *   - dbpath, or the name of the message or the support file, is longer
 *     than the open takes ("DATABASE PATH IS TOO LONG (AT MOST 256
 *     CHARACTERS)", "MESSAGE FILE NAME IS TOO LONG ..."): nothing is looked
 *     at (a path cut to fit would name another file);
 *   - a database file is missing ("FILE NOT FOUND" and the file's whole
 *     name, one line per file), with one more line when a zipped database
 *     (".nvz") lies beside it;
 *   - a database file cannot be read;
 *   - the message file or the support file that workname leads to is not
 *     found (a typo, a blank work name, a work name given with its
 *     extension) or cannot be read;
 *   - the support file is empty or cut short ("SUPPORT FILE IS EMPTY OR
 *     INCOMPLETE"): copy it again from the library's installation;
 *   - the database's lock cannot be taken (see the lock above);
 *   - the journal of an interrupted update beside the files cannot put
 *     them back: it was made for another state of the files (the database
 *     copied again since) or torn ("DATABASE JOURNAL DOES NOT MATCH THE
 *     DATABASE FILES": remove the journal once the files are a good copy),
 *     it cannot be read or a file cannot be written ("DATABASE JOURNAL
 *     CANNOT BE REPLAYED", with the system's reason; a folder of its name
 *     is such a journal), or it cannot be removed once the files are put
 *     back ("DATABASE JOURNAL CANNOT BE REMOVED"): files and journal are
 *     left as they are, but for the files put back in the last case. A
 *     journal whose own header fails its check (cut off inside it, as an
 *     update stopped before it wrote anything leaves it, or damaged) is
 *     taken for such a journal: it is removed without a line and the files
 *     are read as they are;
 *   - a database file is empty or shorter than its header and free-space
 *     map say ("DATABASE FILE IS EMPTY OR INCOMPLETE", a broken copy), the
 *     first file holds no database header ("DATABASE FILE HAS NO DATABASE
 *     HEADER", or "... WAS CREATED ON AN INCOMPATIBLE HARDWARE PLATFORM"),
 *     the database was written by another product or version ("Database
 *     was generated by NOVRAK version 5.0X"), its header marks it read-only
 *     ("DATABASE IS MARKED READ-ONLY IN ITS HEADER": every session writes)
 *     or names a master block that no database has ("DATABASE HEADER NAMES
 *     AN IMPOSSIBLE MASTER BLOCK"), or one that, read where and as long as
 *     the header says (its length, its file's record size), gives itself
 *     a greater length ("DATABASE HEADER DOES NOT MATCH ITS MASTER BLOCK": a
 *     header word changed since the files were written): the files are
 *     left as they are; these are told from the headers once a journal
 *     beside the files has put them back;
 *   - a record fails its checks as the open reads it, damage the headers
 *     do not show ("DATABASE IS DAMAGED", after the abort report that says
 *     which record, on standard error and in the report file, which the
 *     open had begun): the database files are left as they were;
 *   - the simulation's output calculations are not complete ("OUTPUT
 *     CALCULATIONS ARE NOT COMPLETE"): the database files are left as they
 *     were; complete them in the simulator and save the database again;
 *   - a bad argument (a null pointer, a length out of range, a NUL or
 *     another byte below 32 in dbpath or workname): no message.
 * Read-only: when the database files or their folder cannot be written,
 * PAOPEN opens the database read-only and says so in one line ("DATABASE
 * OPENED READ-ONLY"). The session reads a private copy of the three files
 * made in the system's temporary folder (which needs room for them);
 * nothing of it is written back, and PACLOS removes the copy. The report
 * file is written when the folder lets it. */

/* Counts and builds the id tables that the data requests use; call it after
 * PAOPEN and before the first request. *ncomp components, *nstrm streams,
 * *nunit unit operations. *istat: 0 solved, 1 not solved, 2 a count exceeds
 * its limit (300 components, 984 streams, 500 units): one line per count
 * over its limit, the counts returned as they are, and no id tables built,
 * so that every data request then fails with the error flag and the same
 * lines. Without an open database (none yet, or after PACLOS): counts 0 and
 * *istat 1. A null argument leaves everything unchanged. */
/* A data request made before PAMISC builds the same id tables, without
 * PAMISC's messages; for a database whose counts exceed the limits it
 * fails instead, with the error flag and one line per count. */
MEVLON511_API void MEVLON511_CALL PAMISC(int* ncomp, int* nstrm, int* nunit, int* istat);

/* The raw counts: *isolved nonzero when the simulation was solved, the
 * streams and unit operations of the simulation and the components. Note the
 * order, unlike PAMISC's. No limits. Without an open database all four are
 * 0. A null argument leaves everything unchanged. */
MEVLON511_API void MEVLON511_CALL DBMISC(int* isolved, int* nstrm, int* ncomp, int* nunit);

/* Text data of an attribute of a class: classname ("COMPS", ...), attrname,
 * entityid (a stream or unit id; ignored by "COMPS"). cvals receives *ndata
 * items of cvals_len characters each (an item is cut or blank-padded): the
 * caller provides room for all of them (for "COMPS", one per component).
 * *lenitem: the item's own length (an unknown class leaves it as it was);
 * cvals_len above MEVLON_MAX_TEXT is a bad argument. *ierr: 0, or 1 for a failure (unknown
 * class or attribute or id, an attribute of another type, no open database,
 * a bad argument). */
MEVLON511_API void MEVLON511_CALL PADATC(const char* classname, int classname_len, const char* attrname,
                                         int attrname_len, const char* entityid, int entityid_len, char* cvals,
                                         int cvals_len, int* lenitem, int* ndata, int* ierr);

/* Integer data: ivals receives *ndata values (room for all of them). */
MEVLON511_API void MEVLON511_CALL PADATI(const char* classname, int classname_len, const char* attrname,
                                         int attrname_len, const char* entityid, int entityid_len, int* ivals,
                                         int* ndata, int* ierr);

/* Real data in single precision: rvals receives *ndata values, at most
 * 20,000 (room for all of them). *iuom: the unit set 1 to 7 of the values;
 * any other value is served in set 5 and *iuom is set to 5. *idim: the
 * dimension code of the values (0 none), which PAUOM1 turns into their unit
 * label. More than 20,000 values: a warning on standard output, the first
 * 20,000 delivered, *ndata the number found. */
MEVLON511_API void MEVLON511_CALL PADATR(const char* classname, int classname_len, const char* attrname,
                                         int attrname_len, const char* entityid, int entityid_len, float* rvals,
                                         int* ndata, int* iuom, int* idim, int* ierr);

/* The unit label of a dimension code as PADATR returns it (option x 1000 +
 * class; -1 energy per fluid volume; -2 per unit of time) in unit set *set.
 * label receives the 30-character blank-padded label, cut to label_len.
 * *error: 0, or 1 for code 0, a null argument, a negative length or one
 * above MEVLON_MAX_TEXT (nothing written), or a length below 30 (what fits
 * is still written). */
/* PAUOM1 also gives *error 1 and a blank label for a set outside 1 to 7, a
 * code that no request returns (other than -1, -2 or option x 1000 + class
 * with an option of 0 to 999 and a class of 1 to 50), and when no database
 * is open. */
MEVLON511_API void MEVLON511_CALL PAUOM1(int* code, int* set, int* error, char* label, int label_len);

/* Writes the database back and closes it with the report, message and support
 * files. Does nothing when no database is open. */
MEVLON511_API void MEVLON511_CALL PACLOS(void);

/* Flashes a stream vector. Vectors are 210 floats in unit set 5: word 1
 * the molar rate, 2 temperature, 3 pressure, 4 enthalpy flow (a duty x
 * 1000; -1.5e35, missing, in a product whose enthalpy the method set's
 * stored data cannot give), 11 onward the component amounts (the problem's components, at most
 * 200). The amounts are flashed as given, not scaled to word 1: the
 * feed's total is their sum (word 1 where they add up to it in single
 * precision), by which word 4 and the entropy specification are divided,
 * and the products balance each amount. feed is read;
 * vapour, liquid and water receive the product phases (word 5 and 6 tell
 * the phase: vapour 0 0, liquid 1 0, free water 1 1; when the liquid splits
 * in two, liquid holds the first and water the second, 0 1; word 7 the phase's
 * compressibility factor), compvals the K-values of the flash (one per
 * component). *flashtype: 1 at the feed's T and P, 3 at its enthalpy
 * solving T (2 solving P); dew (4, 5), bubble (6, 7) and water dew point
 * (10, 11) temperatures (odd) and pressures (even); 9 and 8 at an entropy
 * solving T and P. No export sets the entropy types' specification (no
 * vector word carries an entropy): a client flashes at an entropy with
 * VFLASH types 8 and 9 (*entrin), which hold their specification for
 * their own flash only. UFLSH types 8 and 9 called by a client find none
 * and fail: status 1 with one line saying so.
 * The flash uses the method set of the unit whose data was read last (when
 * its data names one), else the set last selected, else the problem's default.
 * Types 2, 3 fail (status 1) when the set's enthalpies cannot be formed.
 * *status: 0 flashed; 1 the flash failed: vapour holds the feed's words 1
 * to 3 and amounts with word 4 0 and word 7 missing (-1.5e35), liquid (1 0)
 * and, for a set with free water, water (1 1) hold rate 0 at the feed's
 * temperature and pressure (liquid's word 7 missing), every other word and
 * compvals 0: never a trial state of the failed search nor K-values of an
 * earlier call. Also status 1 when the database holds no method set to
 * flash with (words 0 as below), and status 1 with nothing written when no
 * database is open; 2 flash type outside 1 to 11; 3 word 1 not positive,
 * or no component amount positive; 4 the problem has more than 200
 * components (nothing written); 5 a feed word that is not a finite
 * number, or a negative amount, or a product word that would not be one (a
 * feed rate so large that a phase's enthalpy flow overflows a float), or a
 * missing (below -1e35) temperature or pressure that the type holds: type
 * 1 holds both, the even types the temperature, the odd types from 3 the
 * pressure; only the start of the variable a type solves may be missing.
 * Statuses 1 (no method set, no entropy specification), 2, 3 and 5 leave
 * words 1 to 10 + NC of each vector and the NC values of compvals 0, NC
 * the problem's component count; the words after 10 + NC are not written. */
MEVLON511_API void MEVLON511_CALL UFLSH(const float* feed, float* vapour, float* liquid, float* water, float* compvals,
                                        const int* flashtype, int* status);

/* Re-flashes a composition with the thermodynamic method set of the stream
 * strmid (its first 12 characters are the id) and returns the phases.
 * Inputs in the client's unit set 4, except that *presin, *enthin, *entrin,
 * *hmin and *hmax are in units 1000 times smaller than set 4's (Pa, J/kmol
 * and J/(kmol K) where set 4 holds kPa, kJ/kmol and kJ/(kmol K)), as the
 * enthalpies and entropies returned are.
 * compin (ncomp values, the problem's components in order) is normalised in
 * place. *iftype: 1 at *tempin and *presin; 2, 3 at the molar enthalpy
 * *enthin solving P, T; 4, 5 dew point; 6, 7 bubble point; 8, 9 at the molar
 * entropy *entrin; 10, 11 water dew point (even types hold T and solve P,
 * odd types hold P and solve T); 12 at the vapour fraction *vfrac and
 * *presin, searched within the molar enthalpies *hmin to *hmax, or,
 * with *iesti 0, between the bubble and dew points, in at most |*maxit|
 * flashes to within *tol. The variable a type solves (*tempin for odd
 * types, *presin for even ones) is given as its start, where the search
 * begins: a start near the answer (the stream's own temperature or
 * pressure, or the answer at a neighbouring condition) helps it converge,
 * and where a mixture has more than one such point (an upper and a lower
 * dew pressure) the start can decide which is found. A start the client
 * does not have is passed missing, and the search begins from an estimate
 * of its own: *tempin -1.5e35, *presin -1.5e38 (which is -1.5e35 kPa). A
 * start of 0 is no missing value but a temperature of 0 K or a pressure of
 * 0, out of range (-101). The variable a type holds
 * (both for type 1, *tempin for the even types, *presin for the odd types
 * and type 12) must be given: a missing one is refused before any flash
 * (-105).
 * The J/kmol and J/(kmol K) of *enthin, *entrin, *hmin, *hmax and of the
 * enthalpies and entropies returned hold when the database's unit set 5
 * has the duty and enthalpy units of the samples: the export converts
 * through set 5 (the stream vector's set, where the enthalpy travels as a
 * duty, UFLSH). Outputs: *tempot (set 4) and *presot (scaled as
 * *presin); molar enthalpies enthv/l/w in J/kmol and entropies entrv/l/w in
 * J/(kmol K) (1000 x the internal kJ units); phase fractions; compvap, compliq,
 * compwat the phase mole fractions (ncomp each). The water phase is free
 * water, its entropy that of liquid water at the flash's T and P (also
 * when none formed, for a set with free water; 0 for a set without), or,
 * after a two-liquid split, the second liquid (its own entropy as a
 * liquid, as its enthalpy is). Otherwise a
 * phase with no amount has 0 throughout. A phase enthalpy the method set
 * cannot give (no enthalpy correlations) is returned as -1.5e35.
 * *idebug >= 1 writes the file "VFlash.txt" in the working directory anew.
 * *ierr: 0; above 0 the I/O status of a failed open of the debug file;
 * -1 the composition sum is not a positive finite number; -2 the id is
 * blank, names no stream, or no database is open (then no argument is
 * written, the composition included), or the database holds no method
 * set for the stream; -5 a bad argument (a null
 * pointer, a bad length, *ncomp above the problem's component count, or a
 * problem of more than 200 components); -100 - e the flash returned UFLSH
 * status e (-102 a type outside 1 to 12, -105 a temperature, pressure or
 * composition that is not a finite number, a negative amount, or a missing
 * held temperature or pressure); type
 * 12: -150 - e and -250 - e the bubble and dew point estimates, -1000 - e a
 * flash of the search, -1010 the target does not lie between the vapour
 * fractions at the two limits (known after their two flashes), -1020 the
 * search ended without meeting *tol; refused before any flash: -1030 a
 * *vfrac outside 0 to 1, -1040 a *tol outside (0, 1), -1050 with *iesti
 * not 0 a *hmin above *hmax or a limit that is infinite, each also when
 * not a number; -200 - e and
 * -300 - e the vapour and liquid entropies (-300 - e also the second
 * liquid's). A method set whose entropies are not available (no entropy
 * method for a phase, or no stored correlation data for its entropy route)
 * answers -203 on every call whose flash succeeds, with the vapour and
 * liquid entropies 0 and every other output filled, and -101 for the
 * entropy-specified types 8 and 9. Any other failure leaves every
 * output 0, except that a status above 0 and -5 write nothing, and -200 - e
 * and -300 - e keep the phase fractions (-300 - e also the vapour entropy)
 * found before the failing step. */
MEVLON511_API void MEVLON511_CALL VFLASH(const int* idebug, const char* strmid, int strmid_len, const double* tempin,
                          const double* presin, const double* vfrac, const double* enthin, const double* entrin,
                          double* compin, const int* iftype, const int* ncomp, const int* iesti,
                          const double* hmin, const double* hmax, const int* maxit, const double* tol,
                          double* tempot, double* presot, double* enthv, double* enthl, double* enthw,
                          double* entrv, double* entrl, double* entrw, double* fracv, double* fracl,
                          double* fracw, double* compvap, double* compliq, double* compwat, int* ierr);

/* Properties of the vapour (*iphase 1) or liquid (2) of a composition at
 * *tempin (set 4) and *presin (1000 times smaller than set 4's pressure
 * unit), with the method set of the stream strmid (first 12 characters).
 * compin (ncomp values) is normalised in place. props must hold at least 9
 * values: the first *nprops are cleared, then 1 to 9 are written whatever
 * *nprops says: 1 thermal conductivity, 2 viscosity, 3 surface tension
 * (liquid only; 0 for the vapour), all in set 4; 4 molar enthalpy (J/kmol),
 * 5 molar entropy, 6 molar heat capacity (J/(kmol K)), 7 compressibility
 * factor, 8 dry and 9 wet volume flow (m3 per kmol) of the phase. All
 * but the entropy are those of the whole composition taken as the phase;
 * the entropy is that of the phase's own composition in the flash (of the
 * whole composition when the flash forms no such phase), so where the
 * composition splits the two refer to different mixtures. *idebug >= 1
 * writes "VProps.txt" in the working directory.
 * *ierr: 0; above 0 the debug file could not be opened; -3 the id is blank,
 * names no stream, or no database is open (then props is not written), or
 * the database holds no method set for the stream; -1 the composition sum
 * is not a positive finite number; -5 a bad argument (as VFLASH); -400 - e the
 * flash returned UFLSH status e (-405 also a missing temperature or
 * pressure); -23 enthalpy (also a phase other than 1 or
 * 2), -33 entropy, -43 compressibility, -53 volume flows failed; -13 the
 * transport properties failed (the others are still written). A method
 * set whose entropies are not available answers -33 with the entropy 0
 * and the other properties written; a failed entropy answers -33 with the
 * enthalpy and heat capacity written and the other properties -1.5e35,
 * missing (the surface tension of the vapour stays 0). */
MEVLON511_API void MEVLON511_CALL VPROPS(const int* idebug, const char* strmid, int strmid_len, const double* tempin,
                          const double* presin, double* compin, const int* iphase, const int* ncomp,
                          const int* nprops, double* props, int* ierr);

/* Message lines. A routine above that fails (an unknown class, id or
 * attribute, a value a request cannot give, a file the open cannot use,
 * ...) says why in one line. The line goes to the report file (dbpath +
 * ".pds") while a database is open with one, and to standard error
 * otherwise (no database open, or its report file could not be written:
 * *iout -1).
 * UFLSH, VFLASH and VPROPS write a line only where the method set lacks
 * data a request needs ("METHOD SET n: NO ..."), where a user-added method
 * is asked for more components than its area holds, and for UFLSH types 8
 * and 9 without an entropy specification, and the abort report of a fatal
 * failure inside the call (see above); their other failures write none and
 * the status word alone says why: an argument refused (UFLSH status 2 to
 * 5, VFLASH and VPROPS -1, -2, -3, -5 and the refusals before a flash), a
 * flash or point search that fails (UFLSH status 1, VFLASH -100 - e and the
 * type-12 codes, VPROPS -400 - e) and a property that fails (VPROPS -13 to
 * -53, VFLASH -200 - e and -300 - e).
 * A line is never cut: one that names a long path still ends with the
 * reason and what to do.
 * OTHIST is the library's message sink: the library passes it each line
 * (flag 0, the line blank-padded to 200 characters, or longer where its
 * text is, and that length), and it does nothing
 * with it. ERSETU, the reset hook, does nothing. Both are exported so that
 * a client written for them links and runs; calling them changes nothing,
 * and no line reaches a client through them: read the report file or
 * standard error. */
MEVLON511_API void MEVLON511_CALL OTHIST(const int* flag, const char* text, int text_len);
MEVLON511_API void MEVLON511_CALL ERSETU(void);

#ifdef __cplusplus
}
#endif

#endif /* MEVLON511_H */
