#!/usr/bin/env bash
# Renders every frame of a trajectory to numbered PNG files with GNU parallel: JOBS
# zelto processes, each given one block of consecutive frames (--task-index of
# --task-count). Outputs that exist are left alone, so a stopped run is resumed by
# running it again.
#
#   render_parallel.sh TRAJECTORY OUTDIR [JOBS [ZELTO OPTION...]]
#
# JOBS defaults to the number of cores; further arguments go to every zelto, for
# example --param view.zlp --axes. ZELTO names the program (default: zelto on the
# PATH), ZELTO_SIZE the picture size (default 800x800). Add --sshloginfile FILE to
# the parallel line to spread the tasks over machines that see the same folders.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 TRAJECTORY OUTDIR [JOBS [ZELTO OPTION...]]" >&2
  exit 2
fi
trajectory=$1
outdir=$2
jobs=${3:-$(nproc)}
shift $(($# < 3 ? $# : 3))

mkdir -p "$outdir"
# -q hands the arguments to each job as they are (names with blanks stay whole).
seq 0 $((jobs - 1)) | parallel --will-cite -q --jobs "$jobs" \
  "${ZELTO:-zelto}" --frames 1:end --size "${ZELTO_SIZE:-800x800}" --skip-existing \
  --task-index {} --task-count "$jobs" "$@" --export "$outdir/frame_%04d.png" "$trajectory"
