#!/usr/bin/env bash
# Compares the benchmarks of two build trees of this program at 10^6 atoms: load, fit,
# paint, EPS, SVG and PNG (flat and shaded). The two programs of each benchmark run in
# turn, round after round (A, B, A, B, ...), so that a busy machine slows both alike;
# prints the median real time of each benchmark for both and their ratio B / A.
#   bench/compare_builds.sh BUILD_A BUILD_B [ROUNDS]   (ROUNDS defaults to 5)
# Each tree needs its load_bench, model_bench, paint_bench, export_bench and
# picture_bench built (-DZELTO_BUILD_BENCH=ON, RelWithDebInfo).
set -euo pipefail

if [[ $# -lt 2 || $# -gt 3 ]]; then
  echo "usage: bench/compare_builds.sh BUILD_A BUILD_B [ROUNDS]" >&2
  exit 2
fi
a=$(realpath "$1")
b=$(realpath "$2")
rounds=${3:-5}
out=$(mktemp -d /tmp/zelto_compare_XXXXXX)
export QT_QPA_PLATFORM=offscreen LC_ALL=C

# program and filter: the benchmarks that do the same work in both trees.
benches=(
  "load_bench" "^BM_FirstLoad"
  "model_bench" "^BM_(loadAtomFile|initViewParams)/1000000$"
  "paint_bench" "^paintScene/1000000/"
  "export_bench" "^BM_PostScriptFile/"
  "picture_bench" "^BM_(SvgFile|PngFile2000/shaded:[01])/"
)

for ((round = 1; round <= rounds; round++)); do
  for ((i = 0; i < ${#benches[@]}; i += 2)); do
    program=${benches[i]}
    filter=${benches[i + 1]}
    for side in a b; do
      tree=$a
      [[ $side == b ]] && tree=$b
      echo "round $round: $side $program" >&2
      "$tree/bench/$program" --benchmark_filter="$filter" --benchmark_format=json \
        >"$out/$side.$program.$round.json" 2>/dev/null
    done
  done
done

python3 - "$out" <<'EOF'
import glob, json, os, statistics, sys
out = sys.argv[1]
times = {"a": {}, "b": {}}
for path in sorted(glob.glob(os.path.join(out, "*.json"))):
    side = os.path.basename(path).split(".")[0]
    with open(path) as f:
        for run in json.load(f)["benchmarks"]:
            if run.get("run_type", "iteration") != "iteration" or run.get("error_occurred"):
                continue
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
            times[side].setdefault(run["name"], []).append(run["real_time"] * scale)
print(f"{'benchmark':48} {'A ms':>10} {'B ms':>10} {'B/A':>7} runs")
for name in times["a"]:
    if name not in times["b"]:
        continue
    ma, mb = statistics.median(times["a"][name]), statistics.median(times["b"][name])
    print(f"{name:48} {ma:10.1f} {mb:10.1f} {mb / ma:7.3f} {len(times['a'][name])}/{len(times['b'][name])}")
EOF
echo "raw results: $out" >&2
