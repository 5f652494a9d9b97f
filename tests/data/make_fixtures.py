#!/usr/bin/python3
"""Writes the foreign-format test fixtures in tests/data/formats with the real
programs (LAMMPS, GROMACS, ASE, gemmi; installed by scripts/setup) and, beside each
fixture, a reference file holding what ASE or gemmi read from it:

    frames K
    frame N
    cell ax ay az bx by bz cx cy cz ox oy oz      (or: cell none)
    SPECIES x y z                                  (N lines)

Numbers are written in Python's shortest round-trip form. Run it from anywhere:
    tests/data/make_fixtures.py [PART ...]
with PART one of lammps, gromacs, ase, gemmi, named (all of them when none is given).
It rewrites the fixtures of each part; the results are small and committed.
"""

import gzip
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

import numpy as np
import ase
import ase.io
from ase.constraints import FixAtoms
from ase.spacegroup import crystal
import gemmi

OUT = pathlib.Path(__file__).resolve().parent / "formats"


def write_reference(name, frames):
    """frames: list of (species list, positions Nx3, cell 3x3 or None, origin 3)."""
    lines = ["frames %d" % len(frames)]
    for species, positions, cell, origin in frames:
        lines.append("frame %d" % len(species))
        if cell is None:
            lines.append("cell none")
        else:
            values = [float(v) for v in np.asarray(cell).reshape(9)] + [float(v) for v in origin]
            lines.append("cell " + " ".join(repr(v) for v in values))
        for s, p in zip(species, np.asarray(positions, dtype=float).reshape(-1, 3)):
            lines.append("%s %s %s %s" % (s, repr(float(p[0])), repr(float(p[1])), repr(float(p[2]))))
    (OUT / (name + ".ref")).write_text("\n".join(lines) + "\n")


def ase_frames(atoms_list, species=None, shift_by_celldisp=False):
    frames = []
    for atoms in atoms_list:
        positions = atoms.get_positions()
        origin = [0.0, 0.0, 0.0]
        if shift_by_celldisp:
            origin = [float(v) for v in np.asarray(atoms.get_celldisp()).reshape(3)]
            positions = positions + np.asarray(origin)
        names = species(atoms) if species else atoms.get_chemical_symbols()
        cell = atoms.cell.array if atoms.cell.rank == 3 else None
        frames.append((names, positions, cell, origin))
    return frames


def run(args, cwd, stdin=None):
    subprocess.run(args, cwd=cwd, input=stdin, check=True, text=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# --- LAMMPS -------------------------------------------------------------------------

LAMMPS_COMMON = """
units metal
atom_style atomic
boundary p p p
lattice fcc 3.6
{region}
create_box 2 box
create_atoms 1 box
set type 1 type/fraction 2 0.5 12345
mass 1 63.546
mass 2 107.87
pair_style lj/cut 4.0
pair_coeff 1 1 0.40 2.30
pair_coeff 2 2 0.35 2.60
pair_coeff 1 2 0.37 2.45
velocity all create 3000 4928459 dist gaussian
fix 1 all nve
"""

LAMMPS_ORTHOGONAL = LAMMPS_COMMON.format(region="region box block 0 2 0 2 0 2") + """
dump d1 all custom 10 ortho.lammpstrj id type element x y z
dump_modify d1 element Cu Ag sort id
dump d2 all atom 10 atom.lammpstrj
dump_modify d2 sort id
dump d3 all custom 10 unwrapped.dump xu element id zu yu vx
dump_modify d3 element Cu Ag sort id format float %20.15g
run 20
"""

LAMMPS_TRICLINIC = LAMMPS_COMMON.format(region="region box prism 0 2 0 2 0 2 0.5 -0.3 0.4") + """
dump t1 all custom 10 tric.lammpstrj id type x y z
dump_modify t1 sort id
dump t2 all custom 10 tric_scaled.lammpstrj id element xs ys zs
dump_modify t2 element Cu Ag sort id
dump t3 all custom 10 tric_xsu.lammpstrj id type xsu ysu zsu
dump_modify t3 sort id
run 20
"""


def make_lammps(work):
    for name, text in (("ortho.in", LAMMPS_ORTHOGONAL), ("tric.in", LAMMPS_TRICLINIC)):
        (work / name).write_text(text)
        run(["lmp", "-in", name, "-log", "none", "-screen", "none"], work)
    cases = {
        "ortho.lammpstrj": False, "atom.lammpstrj": True, "unwrapped.dump": False,
        "tric.lammpstrj": False, "tric_scaled.lammpstrj": True, "tric_xsu.lammpstrj": True,
    }
    for name, scaled in cases.items():
        shutil.copy(work / name, OUT / name)
        images = ase.io.read(OUT / name, format="lammps-dump-text", index=":")
        has_element = "element" in (OUT / name).read_text().split("ITEM: ATOMS", 1)[1].split("\n", 1)[0]
        species = None if has_element else (lambda a: [str(z) for z in a.numbers])
        # ASE keeps the box corner apart (celldisp); scaled positions it places from 0.
        frames = ase_frames(images, species, shift_by_celldisp=True)
        if not scaled:
            frames = [(s, p - np.asarray(o), c, o) for s, p, c, o in frames]
        write_reference(name, frames)


# --- GROMACS ------------------------------------------------------------------------

GROMACS_TOPOLOGY = """#include "oplsaa.ff/forcefield.itp"
#include "oplsaa.ff/spce.itp"
[ system ]
water
[ molecules ]
"""


def split_gro(text):
    """The frames of a .gro text, each as its own text."""
    lines = text.splitlines()
    frames, i = [], 0
    while i < len(lines) and lines[i].strip():
        n = int(lines[i + 1])
        frames.append("\n".join(lines[i:i + n + 3]) + "\n")
        i += n + 3
    return frames


def gromacs_elements(work, gro):
    """Elements GROMACS guesses from the atom names: editconf writes a PDB without
    elements, and reading that PDB back it fills the element column."""
    run(["gmx", "-quiet", "editconf", "-f", gro, "-o", "names.pdb"], work)
    run(["gmx", "-quiet", "editconf", "-f", "names.pdb", "-o", "elements.pdb"], work)
    return [line[76:78].strip() for line in (work / "elements.pdb").read_text().splitlines()
            if line.startswith(("ATOM", "HETATM"))]


def make_gromacs(work):
    # A water box turned and shifted into three frames (mdrun needs a CPU feature the
    # build machines may lack), joined as a trajectory and written as .gro.
    (work / "topol.top").write_text(GROMACS_TOPOLOGY)
    run(["gmx", "-quiet", "solvate", "-cs", "spc216.gro", "-box", "1.0", "-o", "f0.gro", "-p", "topol.top"], work)
    run(["gmx", "-quiet", "editconf", "-f", "f0.gro", "-o", "f1.gro", "-rotate", "10", "20", "30"], work)
    run(["gmx", "-quiet", "editconf", "-f", "f0.gro", "-o", "f2.gro", "-translate", "0.1", "-0.2", "0.3",
         "-box", "1.1", "1.1", "1.1"], work)
    for k in range(3):
        run(["gmx", "-quiet", "trjconv", "-f", "f%d.gro" % k, "-o", "f%d.trr" % k], work, stdin="0\n")
    run(["gmx", "-quiet", "trjcat", "-f", "f0.trr", "f1.trr", "f2.trr", "-o", "all.trr", "-cat"], work)
    run(["gmx", "-quiet", "trjconv", "-f", "all.trr", "-s", "f0.gro", "-o", "water.gro"], work, stdin="0\n")
    run(["gmx", "-quiet", "trjconv", "-f", "all.trr", "-s", "f0.gro", "-o", "water_ndec.gro", "-ndec", "5"], work,
        stdin="0\n")
    run(["gmx", "-quiet", "editconf", "-f", "f0.gro", "-o", "water_triclinic.gro", "-bt", "triclinic",
         "-box", "1.2", "1.3", "1.4", "-angles", "80", "75", "65"], work)
    for name in ("water.gro", "water_ndec.gro", "water_triclinic.gro"):
        shutil.copy(work / name, OUT / name)
        elements = gromacs_elements(work, name)
        frames = []
        for k, text in enumerate(split_gro((OUT / name).read_text())):
            single = work / ("frame%d.gro" % k)
            single.write_text(text)
            frames += ase_frames([ase.io.read(single, format="gromacs")], lambda a: elements)
        write_reference(name, frames)


# --- ASE: XYZ, POSCAR, CIF ----------------------------------------------------------

def make_ase(work):
    rng = np.random.default_rng(7)
    frames = []
    for count in (5, 8, 3):
        symbols = list(rng.choice(["C", "H", "O", "N", "Cl"], size=count))
        atoms = ase.Atoms(symbols, positions=rng.normal(scale=3.0, size=(count, 3)),
                          cell=[[9.0, 0.1, 0.0], [0.5, 8.5, 0.0], [0.2, -0.3, 10.0]], pbc=True)
        atoms.new_array("forces", rng.normal(size=(count, 3)))
        atoms.new_array("charge", rng.normal(size=count))
        atoms.new_array("tag_id", np.arange(count, dtype=int))
        atoms.new_array("fixed", rng.random(count) > 0.5)
        atoms.info["energy"] = float(rng.normal())
        atoms.info["comment_text"] = 'a "quoted" value'
        frames.append(atoms)
    ase.io.write(OUT / "molecules.extxyz", frames, format="extxyz")
    write_reference("molecules.extxyz", ase_frames(ase.io.read(OUT / "molecules.extxyz", index=":")))

    molecule = ase.Atoms("OH2C", positions=[[0, 0, 0.1], [0.76, 0.59, 0], [-0.76, 0.59, 0], [1e-5, -2.5e3, 3.25]])
    # Species from atomic numbers, in a column after the positions (ASE writes species
    # first, so this one is written here); a new-style array for Lattice.
    text = '4\nProperties=pos:R:3:Z:I:1 Lattice=[6.0, 0, 0, 0, 7.0, 0, 0, 0, 8.0] pbc = "T T F"\n'
    for z, p in zip(molecule.numbers, molecule.positions):
        text += "%r %r %r %d\n" % (p[0], p[1], p[2], z)
    (OUT / "numbers.extxyz").write_text(text)
    write_reference("numbers.extxyz", ase_frames([ase.io.read(OUT / "numbers.extxyz")]))

    # A plain XYZ file (no key=value pairs) with a free-text comment.
    text = "4\nwater and a carbon, from a quantum chemistry run\n"
    for s, p in zip(molecule.get_chemical_symbols(), molecule.positions):
        text += "%s %.10f %.10f %.10f\n" % (s, p[0], p[1], p[2])
    (OUT / "plain.xyz").write_text(text)
    write_reference("plain.xyz", ase_frames([ase.io.read(OUT / "plain.xyz", format="extxyz")]))

    # gzip: one member, and two members one after the other.
    data = (OUT / "molecules.extxyz").read_bytes()
    (OUT / "molecules.extxyz.gz").write_bytes(gzip.compress(data, mtime=0))
    shutil.copy(OUT / "molecules.extxyz.ref", OUT / "molecules.extxyz.gz.ref")
    half = data.index(b"\n8\n") + 1
    (OUT / "members.xyz.gz").write_bytes(gzip.compress(data[:half], mtime=0) + gzip.compress(data[half:], mtime=0))
    shutil.copy(OUT / "molecules.extxyz.ref", OUT / "members.xyz.gz.ref")

    # POSCAR: VASP 5 direct with selective dynamics, VASP 4 (names on line 1), Cartesian.
    quartz = crystal(["Si", "O"], basis=[(0.4697, 0, 0), (0.4135, 0.2669, 0.1191)], spacegroup=154,
                     cellpar=[4.916, 4.916, 5.405, 90, 90, 120])
    quartz.set_constraint(FixAtoms(indices=[0, 1]))
    ase.io.write(OUT / "POSCAR", quartz, format="vasp", direct=True, vasp5=True)
    ase.io.write(OUT / "CONTCAR_vasp4", quartz, format="vasp", direct=True, vasp5=False)
    ase.io.write(OUT / "cartesian.vasp", quartz, format="vasp", direct=False, vasp5=True)
    for name in ("POSCAR", "CONTCAR_vasp4", "cartesian.vasp"):
        write_reference(name, ase_frames([ase.io.read(OUT / name, format="vasp")]))
    # A negative scale gives the cell volume: the same structure as POSCAR.
    lines = (OUT / "POSCAR").read_text().splitlines()
    lines[1] = "  %r" % -quartz.get_volume()
    (OUT / "volume.vasp").write_text("\n".join(lines) + "\n")
    shutil.copy(OUT / "POSCAR.ref", OUT / "volume.vasp.ref")

    # CIF: ASE writes P 1 with every site; hand-written files need symmetry expansion.
    rutile = crystal(["Ti", "O"], basis=[(0, 0, 0), (0.3048, 0.3048, 0)], spacegroup=136,
                     cellpar=[4.594, 4.594, 2.959, 90, 90, 90])
    ase.io.write(OUT / "rutile_p1.cif", rutile, format="cif")
    operations = "\n".join(" '%s'" % op.triplet() for op in gemmi.SpaceGroup("P 42/m n m").operations())
    (OUT / "rutile_symops.cif").write_text(
        "data_rutile\n_space_group_IT_number 136\n_cell_length_a 4.594\n_cell_length_b 4.594\n_cell_length_c 2.959\n"
        "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
        "loop_\n_space_group_symop_operation_xyz\n" + operations + "\n"
        "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
        "_atom_site_fract_z\nTi1 Ti4+ 0 0 0\nO1 O2- 0.3048(2) 0.3048(2) 0\n")
    (OUT / "monoclinic_hm.cif").write_text(
        "data_monoclinic\n_symmetry_space_group_name_H-M 'P 21/c'\n"
        "_cell_length_a 5.10\n_cell_length_b 6.20\n_cell_length_c 7.30\n"
        "_cell_angle_alpha 90\n_cell_angle_beta 103.5\n_cell_angle_gamma 90\n"
        "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
        "_atom_site_fract_z\nZn1 Zn 0.1 0.2 0.3\nS1 S 0.6 0.15 0.05\nN1 N 0 0.5 0.5\n")
    for name in ("rutile_p1.cif", "rutile_symops.cif", "monoclinic_hm.cif"):
        write_reference(name, ase_frames([ase.io.read(OUT / name, format="cif")]))


# --- gemmi: PDB and mmCIF -----------------------------------------------------------

PEPTIDE_PDB = """\
CRYST1   20.000   21.000   22.000  90.00  95.00  90.00 P 1 21 1      2
MODEL        1
ATOM      1  N   ALA A   1       1.000   2.000   3.000  1.00 10.00           N
ATOM      2  CA  ALA A   1       2.400   2.100   3.050  1.00 10.00           C
ATOM      3  C   ALA A   1       2.900   3.500   3.100  1.00 10.00           C
ATOM      4  O   ALA A   1       2.200   4.500   3.000  1.00 10.00           O
ATOM      5  CB AALA A   1       3.000   1.300   1.900  0.60 12.00           C
ATOM      6  CB BALA A   1       3.100   1.200   4.200  0.40 12.00           C
ATOM      7  H   ALA A   1       0.500   2.800   3.300  1.00 10.00           H
ATOM      8  N   SER A   2       4.200   3.600   3.200  1.00 11.00           N
ATOM      9  CA  SER A   2       4.900   4.900   3.300  1.00 11.00           C
ATOM     10  OG ASER A   2       6.300   4.700   3.600  0.50 13.00           O
ATOM     11  OG BSER A   2       4.600   5.800   2.200  0.50 13.00           O
HETATM   12 ZN    ZN A 101      -1.500  -2.250   0.125  1.00 20.00          ZN
HETATM   13  O   HOH A 201       8.000   8.000   8.000  1.00 30.00           O
HETATM   14  H1  HOH A 201       8.900   8.100   8.200  1.00 30.00           H
ENDMDL
MODEL        2
ATOM      1  N   ALA A   1       1.100   2.100   3.100  1.00 10.00           N
ENDMDL
END
"""


def gemmi_frames(path, max_line_length=0):
    if max_line_length:
        structure = gemmi.read_pdb(str(path), max_line_length=max_line_length)
    else:
        structure = gemmi.read_structure(str(path))
    model = structure[0]
    structure.remove_alternative_conformations()
    species, positions = [], []
    for chain in structure[0]:
        for residue in chain:
            for atom in residue:
                species.append(atom.element.name)
                positions.append([atom.pos.x, atom.pos.y, atom.pos.z])
    del model
    cell = None
    if structure.cell.is_crystal():
        m = structure.cell.orthogonalization_matrix.tolist()
        cell = [[m[0][0], m[1][0], m[2][0]], [m[0][1], m[1][1], m[2][1]], [m[0][2], m[1][2], m[2][2]]]
    return [(species, positions, cell, [0.0, 0.0, 0.0])]


def make_gemmi(work):
    (work / "peptide_in.pdb").write_text(PEPTIDE_PDB)
    structure = gemmi.read_structure(str(work / "peptide_in.pdb"))
    structure.write_pdb(str(OUT / "peptide.pdb"))
    structure.make_mmcif_document().write_file(str(OUT / "peptide.cif"))
    # GROMACS writes PDB files without the element column: gemmi infers elements.
    run(["gmx", "-quiet", "editconf", "-f", str(OUT / "water_triclinic.gro"), "-o", str(OUT / "water_noelements.pdb")],
        work)
    for name in ("peptide.pdb", "peptide.cif", "water_noelements.pdb"):
        write_reference(name, gemmi_frames(OUT / name))


# --- Files under the names their programs give them (detected by content) ----------

LAMMPS_MELT = """
units lj
atom_style atomic
lattice fcc 0.8442
region box block 0 3 0 3 0 3
create_box 1 box
create_atoms 1 box
mass 1 1.0
velocity all create 3.0 87287 loop geom
pair_style lj/cut 2.5
pair_coeff 1 1 1.0 1.0 2.5
neighbor 0.3 bin
neigh_modify every 20 delay 0 check no
fix 1 all nve
dump id all atom 50 dump.melt
run 100
"""

LAMMPS_ATOM = LAMMPS_COMMON.format(region="region box block 0 2 0 2 0 2") + """
dump d all atom 10 dump.atom
dump_modify d sort id
run 20
"""


def make_named(work):
    # LAMMPS's own names: dump.melt (as its melt example writes it) and dump.atom, both
    # in the atom style (scaled coordinates, species from the type).
    for name, text in (("melt.in", LAMMPS_MELT), ("atom.in", LAMMPS_ATOM)):
        (work / name).write_text(text)
        run(["lmp", "-in", name, "-log", "none", "-screen", "none"], work)
    for name in ("dump.melt", "dump.atom"):
        shutil.copy(work / name, OUT / name)
        images = ase.io.read(OUT / name, format="lammps-dump-text", index=":")
        write_reference(name, ase_frames(images, lambda a: [str(z) for z in a.numbers], shift_by_celldisp=True))

    # A POSCAR whose name only contains POSCAR (LiFePO4, olivine, Pnma).
    olivine = crystal(["Li", "Fe", "P", "O", "O", "O"],
                      basis=[(0, 0, 0), (0.282, 0.25, 0.975), (0.095, 0.25, 0.418), (0.097, 0.25, 0.743),
                             (0.457, 0.25, 0.206), (0.166, 0.046, 0.285)],
                      spacegroup=62, cellpar=[10.33, 6.01, 4.69, 90, 90, 90])
    ase.io.write(OUT / "LFP_POSCAR_e", olivine, format="vasp", direct=True, vasp5=True)
    write_reference("LFP_POSCAR_e", ase_frames([ase.io.read(OUT / "LFP_POSCAR_e", format="vasp")]))

    # XYZ with atomic numbers for species, as several quantum chemistry programs write it
    # (ASE reads the numbers as elements; Zelto keeps them as the species' names).
    ethanol = ase.Atoms("C2OH6", positions=[[-0.0007, -0.5468, 0.0], [1.2, 0.37, 0.0], [-1.16, 0.25, 0.0],
                                            [-1.96, -0.31, 0.0], [0.05, -1.19, 0.88], [0.05, -1.19, -0.88],
                                            [1.17, 1.01, 0.88], [1.17, 1.01, -0.88], [2.13, -0.2, 0.0]])
    text = "9\nethanol, species as atomic numbers\n"
    for z, p in zip(ethanol.numbers, ethanol.positions):
        text += "%3d %14.8f %14.8f %14.8f\n" % (z, p[0], p[1], p[2])
    (OUT / "numbered.xyz").write_text(text)
    write_reference("numbered.xyz", ase_frames([ethanol], lambda a: [str(z) for z in a.numbers]))


# --- Structures as other programs write them ----------------------------------------

# Open Babel writes HETATM records of residue UNL 1 with the element in columns 77-78
# and CONECT records (written here in its layout: Open Babel is not installed).
ETHANE_OBABEL_PDB = """\
COMPND    ethane
AUTHOR    GENERATED BY OPEN BABEL 3.1.0
HETATM    1  C   UNL     1       0.000   0.000   0.762  1.00  0.00           C  
HETATM    2  C   UNL     1       0.000   0.000  -0.762  1.00  0.00           C  
HETATM    3  H   UNL     1       0.000   1.019   1.157  1.00  0.00           H  
HETATM    4  H   UNL     1      -0.882  -0.509   1.157  1.00  0.00           H  
HETATM    5  H   UNL     1       0.882  -0.509   1.157  1.00  0.00           H  
HETATM    6  H   UNL     1       0.000  -1.019  -1.157  1.00  0.00           H  
HETATM    7  H   UNL     1      -0.882   0.509  -1.157  1.00  0.00           H  
HETATM    8  H   UNL     1       0.882   0.509  -1.157  1.00  0.00           H  
CONECT    1    2    3    4    5
CONECT    2    1    6    7    8
MASTER        0    0    0    0    0    0    0    0    8    0    8    0
END
"""

# A peptide whose waters restart their numbering in the same chain.
WATERS_RESTART_PDB = """\
CRYST1   30.000   30.000   30.000  90.00  90.00  90.00 P 1           1
ATOM      1  N   GLY A   1      10.000  10.000  10.000  1.00  0.00           N
ATOM      2  CA  GLY A   1      11.450  10.000  10.000  1.00  0.00           C
ATOM      3  C   GLY A   1      12.000  11.400  10.000  1.00  0.00           C
ATOM      4  O   GLY A   1      11.300  12.400  10.000  1.00  0.00           O
ATOM      5  N   GLY A   2      13.300  11.500  10.000  1.00  0.00           N
ATOM      6  CA  GLY A   2      13.950  12.800  10.000  1.00  0.00           C
ATOM      7  C   GLY A   2      15.450  12.700  10.000  1.00  0.00           C
ATOM      8  O   GLY A   2      16.050  11.600  10.000  1.00  0.00           O
HETATM    9  O   HOH A   1       5.000   5.000   5.000  1.00  0.00           O
HETATM   10  O   HOH A   2       7.000   5.000   5.000  1.00  0.00           O
HETATM   11  O   HOH A   1       9.000   5.000   5.000  1.00  0.00           O
HETATM   12  O   HOH A   2      11.000   5.000   5.000  1.00  0.00           O
END
"""

# The style of old entries: columns 73-80 hold the entry's code and a line number (the
# coordinates are those of 1HPV's first residues).
OLD_STYLE_PDB = """\
HEADER    HYDROLASE/HYDROLASE INHIBITOR           29-JUN-95   1HPV      1HPV   3
CRYST1   58.980   86.760   46.190  90.00  90.00  90.00 P 21 21 2     8  1HPV 185
ORIGX1      1.000000  0.000000  0.000000        0.00000                 1HPV 186
ATOM      1  N   PRO A   1      28.911  40.256   5.418  1.00 25.76      1HPV 189
ATOM      2  CA  PRO A   1      29.822  39.210   5.815  1.00 26.51      1HPV 190
ATOM      3  C   PRO A   1      29.197  37.848   5.537  1.00 25.30      1HPV 191
ATOM      4  O   PRO A   1      27.982  37.760   5.313  1.00 24.48      1HPV 192
ATOM      5  CB  PRO A   1      30.094  39.420   7.299  1.00 27.50      1HPV 193
ATOM      6  CG  PRO A   1      28.913  40.235   7.765  1.00 26.38      1HPV 194
ATOM      7  CD  PRO A   1      28.661  41.167   6.626  1.00 26.69      1HPV 195
ATOM      8  N   GLN A   2      30.018  36.808   5.536  1.00 24.05      1HPV 196
ATOM      9  CA  GLN A   2      29.560  35.461   5.236  1.00 23.93      1HPV 197
HETATM   10 ZN    ZN A 100      12.000  13.000  14.000  1.00 30.00      1HPV 198
TER      11      GLN A   2                                              1HPV 199
END                                                                     1HPV 200
"""

# A helix fragment written with AMBER's left-justified atom names and no elements.
HELIX_AMBER_PDB = """\
ATOM      1 N    ALA     1      -0.677  -1.230  -0.491
ATOM      2 H    ALA     1      -0.131  -2.076  -0.416
ATOM      3 CA   ALA     1      -0.001   0.064  -0.491
ATOM      4 HA   ALA     1       0.639   0.116   0.390
ATOM      5 CB   ALA     1      -1.027   1.189  -0.491
ATOM      6 HB1  ALA     1      -1.668   1.137  -1.371
ATOM      7 C    ALA     1       0.859   0.166  -1.745
ATOM      8 O    ALA     1       0.498  -0.442  -2.756
ATOM      9 N    MET     2       1.963   0.903  -1.688
ATOM     10 CA   MET     2       2.871   1.073  -2.807
ATOM     11 CB   MET     2       3.781   2.274  -2.553
ATOM     12 CG   MET     2       4.660   2.060  -1.327
ATOM     13 HG2  MET     2       5.255   1.151  -1.414
ATOM     14 SD   MET     2       5.759   3.450  -1.007
ATOM     15 CE   MET     2       6.646   2.861   0.440
ATOM     16 N    THR     3       2.149   0.742  -4.049
ATOM     17 CA   THR     3       2.887   0.879  -5.294
ATOM     18 OG1  THR     3       4.207   0.417  -5.041
ATOM     19 HG1  THR     3       4.721   0.532  -5.844
ATOM     20 CG2  THR     3       2.252   0.046  -6.400
ATOM     21 N    HIE     4       1.120  -0.090  -4.480
ATOM     22 CD2  HIE     4       0.480   1.010  -5.820
ATOM     23 NE2  HIE     4      -0.610   0.300  -6.200
ATOM     24 HE2  HIE     4      -1.400   0.630  -6.730
ATOM     25 OXT  HIE     4       2.100  -1.320  -3.100
ATOM     26 Na+  Na+     5       8.000   8.000   8.000
ATOM     27 Cl-  Cl-     6      -8.000   8.000   8.000
END
"""


def helix_species(name, residue):
    if residue in ("Na+", "Cl-"):
        return residue[:2]
    return name.lstrip("0123456789")[0]


def make_structures(work):
    from ase.build import add_adsorbate, bulk, fcc111, molecule
    # ASE: an Al(111) slab with CO, and a cubic Cu cell (every atom named as its
    # element in residue MOL 1), one-atom cells: a Li CIF and a bcc W POSCAR.
    slab = fcc111("Al", size=(2, 2, 3), vacuum=5.0)
    add_adsorbate(slab, molecule("CO"), 2.0, "ontop")
    ase.io.write(OUT / "slab_ase.pdb", slab)
    ase.io.write(OUT / "cu_ase.pdb", bulk("Cu", "fcc", a=3.6, cubic=True))
    ase.io.write(OUT / "li_ase.cif", bulk("Li"))
    ase.io.write(OUT / "POSCAR_W", bulk("W"), format="vasp")
    # A molecule without a cell: ASE writes a blank box line.
    ase.io.write(OUT / "blank_box.gro", molecule("H2O"))
    for name in ("slab_ase.pdb", "cu_ase.pdb", "li_ase.cif", "POSCAR_W", "blank_box.gro"):
        write_reference(name, ase_frames([ase.io.read(OUT / name)]))

    # GROMACS: a box of 10301 waters, whose residue numbers wrap at 10000, written as
    # PDB; kept: the first two residues and the six around the wrap (9998 9999 0 1 2 3).
    (work / "topol.top").write_text(GROMACS_TOPOLOGY)
    run(["gmx", "-quiet", "solvate", "-cs", "spc216.gro", "-box", "6.8", "-o", "big.gro", "-p", "topol.top"], work)
    run(["gmx", "-quiet", "editconf", "-f", "big.gro", "-o", "big.pdb"], work)
    lines, waters = [], 0
    for line in (work / "big.pdb").read_text().splitlines():
        if line.startswith("ATOM"):
            residue = (int(line[6:11]) + 2) // 3
            if not (residue <= 2 or 9998 <= residue <= 10003):
                continue
            waters += 1
        lines.append(line)
    (OUT / "water_wrap.pdb").write_text("\n".join(lines) + "\n")
    write_reference("water_wrap.pdb", ase_frames([ase.io.read(OUT / "water_wrap.pdb")]))

    # GROMACS: sodium and chloride ions inserted into a small water box (.gro has no
    # elements; ASE takes NA for nitrogen and CL for carbon, so the species are given).
    run(["gmx", "-quiet", "solvate", "-cs", "spc216.gro", "-box", "1.0", "-o", "box.gro", "-p", "topol.top"], work)
    (work / "na.gro").write_text("sodium\n1\n    1NA      NA    1   0.000   0.000   0.000\n   0.0 0.0 0.0\n")
    (work / "cl.gro").write_text("chloride\n1\n    1CL      CL    1   0.000   0.000   0.000\n   0.0 0.0 0.0\n")
    run(["gmx", "-quiet", "insert-molecules", "-f", "box.gro", "-ci", "na.gro", "-nmol", "2", "-seed", "3",
         "-o", "na_box.gro"], work)
    run(["gmx", "-quiet", "insert-molecules", "-f", "na_box.gro", "-ci", "cl.gro", "-nmol", "2", "-seed", "4",
         "-o", "ions.gro"], work)
    shutil.copy(work / "ions.gro", OUT / "ions.gro")
    ions = {"NA": "Na", "CL": "Cl"}
    names = [line[10:15].strip() for line in (OUT / "ions.gro").read_text().splitlines()[2:-1]]
    write_reference("ions.gro", ase_frames([ase.io.read(OUT / "ions.gro")],
                                           lambda a: [ions.get(n, n[0]) for n in names]))

    # PDB files of other writers, in their layouts.
    (OUT / "ethane_obabel.pdb").write_text(ETHANE_OBABEL_PDB)
    (OUT / "waters_restart.pdb").write_text(WATERS_RESTART_PDB)
    (OUT / "old_style.pdb").write_text(OLD_STYLE_PDB)
    for name in ("ethane_obabel.pdb", "waters_restart.pdb"):
        write_reference(name, ase_frames([ase.io.read(OUT / name)]))
    # ASE takes " CA " for calcium; gemmi, told to read 72 columns, reads it right.
    write_reference("old_style.pdb", gemmi_frames(OUT / "old_style.pdb", max_line_length=72))
    # AMBER names: ASE takes CA for calcium and HG2 for mercury, so the species are
    # given: the first letter of each name, the ions' elements.
    (OUT / "helix_amber.pdb").write_text(HELIX_AMBER_PDB)
    atoms = [(l[12:16].strip(), l[17:21].strip()) for l in HELIX_AMBER_PDB.splitlines() if l.startswith("ATOM")]
    write_reference("helix_amber.pdb", ase_frames([ase.io.read(OUT / "helix_amber.pdb")],
                                                  lambda a: [helix_species(n, r) for n, r in atoms]))

    # CIF: rock salt with its sodium site listed twice under two labels (0 0 0 and the
    # equivalent 1/2 1/2 0), and hcp magnesium with operations written "z+.5".
    fm3m = "\n".join(" '%s'" % op.triplet() for op in gemmi.SpaceGroup("F m -3 m").operations())
    (OUT / "rocksalt_labels.cif").write_text(
        "data_NaCl\n_cell_length_a 5.64\n_cell_length_b 5.64\n_cell_length_c 5.64\n"
        "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
        "loop_\n_symmetry_equiv_pos_as_xyz\n" + fm3m + "\n"
        "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
        "_atom_site_fract_z\nNa1 Na 0 0 0\nCl1 Cl 0.5 0.5 0.5\nNa2 Na 0.5 0.5 0\n")
    rocksalt = crystal(["Na", "Cl"], basis=[(0, 0, 0), (0.5, 0.5, 0.5)], spacegroup=225,
                       cellpar=[5.64, 5.64, 5.64, 90, 90, 90])
    write_reference("rocksalt_labels.cif", ase_frames([rocksalt]))
    (OUT / "hcp_half.cif").write_text(
        "data_Mg\n_cell_length_a 3.21\n_cell_length_b 3.21\n_cell_length_c 5.21\n"
        "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 120\n"
        "loop_\n_space_group_symop_operation_xyz\n'x,y,z'\n'-y,x-y,z'\n'-x+y,-x,z'\n'-x,-y,z+.5'\n"
        "'y,-x+y,z+.5'\n'x-y,x,z+.5'\n"
        "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
        "Mg1 0.333333333333 0.666666666667 0.25\n")
    hcp = crystal(["Mg"], basis=[(0.333333333333, 0.666666666667, 0.25)], spacegroup=194, cellpar=[3.21, 3.21, 5.21, 90, 90, 120])
    write_reference("hcp_half.cif", ase_frames([hcp]))


# --- Per-atom quantities -------------------------------------------------------------
# Each fixture NAME has NAME.values beside it: one line per quantity, "NAME v1 v2 ...",
# the values ASE reads from the fixture for every atom in file order.

LAMMPS_QUANTITIES = LAMMPS_COMMON.format(region="region box block 0 2 0 2 0 2") + """
compute pe all pe/atom
compute csym all centro/atom fcc
compute st all stress/atom NULL
dump q all custom 10 quantities.lammpstrj id type x y z vx vy vz c_pe c_csym c_st[1] c_st[2] c_st[3]
dump_modify q sort id
run 0
"""


def write_values(name, columns):
    lines = [key + " " + " ".join(repr(float(v)) for v in np.asarray(values).reshape(-1))
             for key, values in columns.items()]
    (OUT / (name + ".values")).write_text("\n".join(lines) + "\n")


def make_quantities(work):
    from ase.calculators.lammps import convert
    from ase.calculators.singlepoint import SinglePointCalculator

    (work / "quantities.in").write_text(LAMMPS_QUANTITIES)
    run(["lmp", "-in", "quantities.in", "-log", "none", "-screen", "none"], work)
    shutil.copy(work / "quantities.lammpstrj", OUT / "quantities.lammpstrj")
    atoms = ase.io.read(OUT / "quantities.lammpstrj", format="lammps-dump-text", index=-1)
    velocities = convert(atoms.get_velocities(), "velocity", "ASE", "metal")
    columns = {"v" + "xyz"[k]: velocities[:, k] for k in range(3)}
    for key in ("c_pe", "c_csym", "c_st[1]", "c_st[2]", "c_st[3]"):
        columns[key] = atoms.arrays[key]
    write_values("quantities.lammpstrj", columns)

    # Extended XYZ: a charge per atom and forces, as ASE writes them.
    rng = np.random.default_rng(5)
    water = ase.Atoms("OH2OH2", positions=rng.uniform(0, 5, (6, 3)), cell=[6, 6, 6], pbc=True)
    water.arrays["charge"] = np.array([-0.82, 0.41, 0.41, -0.82, 0.41, 0.41])
    water.calc = SinglePointCalculator(water, forces=rng.normal(size=(6, 3)), energy=-1.5)
    ase.io.write(OUT / "quantities.extxyz", water, format="extxyz")
    read = ase.io.read(OUT / "quantities.extxyz", format="extxyz")
    columns = {"charge": read.get_initial_charges()}
    for k in range(3):
        columns["forces[%d]" % (k + 1)] = read.get_forces()[:, k]
    write_values("quantities.extxyz", columns)

    # PDB with occupancies and B-factors.
    protein = ase.Atoms("NCCO", positions=rng.uniform(0, 8, (4, 3)))
    protein.arrays["occupancy"] = np.array([1.0, 0.5, 0.75, 1.0])
    protein.arrays["bfactor"] = np.array([12.5, 33.25, 64.0, 7.75])
    ase.io.write(OUT / "quantities.pdb", protein, format="proteindatabank")
    read = ase.io.read(OUT / "quantities.pdb", format="proteindatabank")
    write_values("quantities.pdb", {key: read.arrays[key] for key in ("occupancy", "bfactor")})

    # GRO with velocities (nm/ps in the file; ASE reads them in its own units).
    water.set_velocities(rng.normal(size=(6, 3)) * 0.01)
    water.arrays.pop("charge")
    water.calc = None
    ase.io.write(OUT / "quantities.gro", water, format="gromacs")
    read = ase.io.read(OUT / "quantities.gro", format="gromacs")
    nm_per_ps = read.get_velocities() * ase.units.fs * 1000 / 10  # Å/fs -> nm/ps
    write_values("quantities.gro", {"v" + "xyz"[k]: nm_per_ps[:, k] for k in range(3)})


PARTS = {
    "quantities": make_quantities,
    "lammps": make_lammps,
    "gromacs": make_gromacs,
    "ase": make_ase,
    "gemmi": make_gemmi,
    "named": make_named,
    "structures": make_structures,
}


def main():
    OUT.mkdir(exist_ok=True)
    parts = sys.argv[1:] or list(PARTS)
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        os.environ.setdefault("GMXLIB", "/usr/share/gromacs/top")
        os.environ["GMX_MAXBACKUP"] = "-1"  # no "#name.1#" copies of rewritten files
        for part in parts:
            PARTS[part](work)


if __name__ == "__main__":
    main()
