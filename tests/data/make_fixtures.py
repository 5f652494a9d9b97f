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


def gemmi_frames(path):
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


PARTS = {"lammps": make_lammps, "gromacs": make_gromacs, "ase": make_ase, "gemmi": make_gemmi, "named": make_named}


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
