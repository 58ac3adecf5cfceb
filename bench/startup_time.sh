#!/usr/bin/env bash
# Exec to first finished frame, in milliseconds: the moment before the game is exec'd against
# the "First frame finished at" line it logs. Prints each run and the median.
#   bench/startup_time.sh [-n RUNS] [-b BINARY] MODE
# MODE: headless | offscreen (SDL offscreen driver, software GL, Mesa's shader cache disabled,
# as on a first launch) | offscreen-cached (the shader cache left on, warmed by the first run).
# Run on the release build; other sessions on the machine add noise, so quote medians.
set -euo pipefail
runs=9
bin="$(dirname "$0")/../build/release/app/starlap"
while getopts "n:b:" o; do
    case $o in
        n) runs=$OPTARG ;;
        b) bin=$OPTARG ;;
        *) echo "usage: $0 [-n RUNS] [-b BINARY] headless|offscreen|offscreen-cached" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
mode=${1:-headless}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
case $mode in
    headless) args=(--headless --run-for 0.001) ;;
    offscreen | offscreen-cached) args=(--offscreen --run-for 0.001) ;;
    *) echo "unknown mode '$mode'" >&2; exit 2 ;;
esac
export SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=true
[[ $mode == offscreen ]] && export MESA_SHADER_CACHE_DISABLE=true
times=()
for ((i = 0; i <= runs; i++)); do
    start=$(date +%s.%N)
    out=$("$bin" "${args[@]}" --data-dir "$data" 2>&1 || true)
    done_at=$(grep -o 'First frame finished at [0-9.]*' <<<"$out" | awk '{print $5}')
    if [[ -z $done_at ]]; then
        echo "no first frame in run $i:" >&2
        echo "$out" | tail -5 >&2
        exit 1
    fi
    ms=$(awk -v a="$start" -v b="$done_at" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
    # The first run makes the data directory (and, when cached, warms the shader cache).
    ((i == 0)) && continue
    times+=("$ms")
    echo "run $i: $ms ms"
done
printf '%s\n' "${times[@]}" | sort -n | awk -v mode="$mode" '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%s: exec to first finished frame, median of %d: %.1f ms (min %.1f, max %.1f)\n", mode, NR, m, v[1], v[NR] }'
