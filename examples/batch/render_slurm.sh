#!/usr/bin/env bash
#SBATCH --job-name=zelto-frames
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --output=zelto-frames_%A_%a.log
# A Slurm job array that renders every frame of a trajectory to numbered PNG files:
# each array task runs one zelto on one block of consecutive frames. The array's
# range (one contiguous range, any first index) sets the number of blocks:
#
#   sbatch --array=0-15 render_slurm.sh TRAJECTORY OUTDIR [ZELTO OPTION...]
#
# Outputs that exist are left alone: resubmitting after a failure renders only what
# is missing. ZELTO names the program (default: zelto on the PATH), ZELTO_SIZE the
# picture size (default 800x800). Relative names are taken from the folder sbatch
# was run in.
set -euo pipefail

if [ $# -lt 2 ] || [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  echo "usage: sbatch --array=0-N $0 TRAJECTORY OUTDIR [ZELTO OPTION...]" >&2
  exit 2
fi
trajectory=$1
outdir=$2
shift 2

mkdir -p "$outdir"
exec "${ZELTO:-zelto}" --frames 1:end --size "${ZELTO_SIZE:-800x800}" --skip-existing \
  --task-index $((SLURM_ARRAY_TASK_ID - SLURM_ARRAY_TASK_MIN)) \
  --task-count $((SLURM_ARRAY_TASK_MAX - SLURM_ARRAY_TASK_MIN + 1)) \
  "$@" --export "$outdir/frame_%04d.png" "$trajectory"
