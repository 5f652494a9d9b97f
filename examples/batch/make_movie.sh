#!/usr/bin/env bash
# Makes an H.264 movie of the numbered PNG files the render scripts wrote.
#
#   make_movie.sh OUTDIR [MOVIE [FRAMES_PER_SECOND]]     (default movie.mp4, 25)
#
# Needs ffmpeg (Debian package ffmpeg). The numbering starts at the lowest file.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 OUTDIR [MOVIE [FRAMES_PER_SECOND]]" >&2
  exit 2
fi
outdir=$1
movie=${2:-movie.mp4}
rate=${3:-25}
first=$(find "$outdir" -maxdepth 1 -name 'frame_[0-9][0-9][0-9][0-9].png' | sort | head -n 1)
if [ -z "$first" ]; then
  echo "$0: no frame_NNNN.png in $outdir" >&2
  exit 1
fi
start=$(basename "$first" .png)
start=$((10#${start#frame_}))
# yuv420p: the pixel format every player reads (it needs an even width and height).
ffmpeg -framerate "$rate" -start_number "$start" -i "$outdir/frame_%04d.png" \
  -c:v libx264 -pix_fmt yuv420p "$movie"
