#!/usr/bin/env bash
# Peak memory of the program with a large trajectory open: a 2 GB extended XYZ file of
# 100,000-atom frames, indexed to its end and its last frame read, against the same
# frame in a file of its own. The difference is what the index and the open file cost.
#   bench/trajectory_memory.sh [build/zelto] [GIGABYTES]
set -euo pipefail
zelto=${1:-build/zelto}
gigabytes=${2:-2}
dir=$(mktemp -d /tmp/zelto_memory.XXXXXX)
trap 'rm -rf "$dir"' EXIT

# One frame of 100,000 atoms on a jittered grid, then the file made of copies of it.
python3 - "$dir" "$gigabytes" <<'PY'
import os, random, sys
d, gb = sys.argv[1], float(sys.argv[2])
random.seed(3)
lines = ["100000", 'Lattice="50 0 0 0 50 0 0 0 50" Properties=species:S:1:pos:R:3']
for i in range(100000):
    x, y, z = i % 50, (i // 50) % 50, i // 2500
    lines.append("%s %.6f %.6f %.6f" % ("Cu" if i % 2 else "Zn", x + random.random() * 0.1,
                                        y + random.random() * 0.1, z + random.random() * 0.1))
frame = ("\n".join(lines) + "\n").encode()
open(os.path.join(d, "one.xyz"), "wb").write(frame)
copies = max(1, int(gb * 2**30 / len(frame)))
with open(os.path.join(d, "big.xyz"), "wb") as f:
    for _ in range(copies):
        f.write(frame)
print("frame %.1f MB, trajectory %d frames, %.2f GB" % (len(frame) / 2**20, copies, copies * len(frame) / 2**30))
PY
frames=$(( $(stat -c %s "$dir/big.xyz") / $(stat -c %s "$dir/one.xyz") ))

peak() {  # peak resident memory in MB of the program run with the arguments
  /usr/bin/time -f %M "$zelto" "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.1f", $1 / 1024}'
}
one=$(peak --export "$dir/a.xyz" "$dir/one.xyz")
last=$(peak --frame "$frames" --export "$dir/b.xyz" "$dir/big.xyz")
cmp -s "$dir/a.xyz" "$dir/b.xyz" || { echo "the last frame differs from the single frame" >&2; exit 1; }
echo "peak memory: single frame $one MB; last frame of the trajectory $last MB; difference $(awk "BEGIN{print $last - $one}") MB"
