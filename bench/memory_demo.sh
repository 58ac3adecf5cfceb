#!/usr/bin/env bash
# Resident memory of the game drawing the Demo scene in a window (SDL's offscreen driver and
# software GL stand in for a display): the peak (VmHWM) and, a few seconds in, where the
# resident pages are: the game's own heap and anonymous memory apart from the GL driver's
# code (Mesa's rasteriser and LLVM) and other libraries. Prints one block per run.
#   bench/memory_demo.sh [-n RUNS] [-b BINARY] [-t SECONDS]
set -euo pipefail
runs=3
secs=6
bin="$(dirname "$0")/../build/release/app/starlap"
while getopts "n:b:t:" o; do
    case $o in
        n) runs=$OPTARG ;;
        b) bin=$OPTARG ;;
        t) secs=$OPTARG ;;
        *) echo "usage: $0 [-n RUNS] [-b BINARY] [-t SECONDS]" >&2; exit 2 ;;
    esac
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=true
for ((i = 1; i <= runs; i++)); do
    "$bin" --offscreen --scene Demo --run-for "$secs" --data-dir "$data" --log-level error &
    pid=$!
    sleep "$(awk -v s="$secs" 'BEGIN { print s * 0.7 }')"
    # smaps: sum Rss by what each mapping is.
    awk -v run="$i" '
        /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anon]"; next }
        /^Rss:/ {
            kb = $2
            if (name == "[heap]") heap += kb
            else if (name == "[anon]" || name ~ /^\[anon/) anon += kb
            else if (name ~ /^\[stack/) stack += kb
            else if (name ~ /libLLVM|swrast_dri|libgallium|libGL|libEGL|libglapi|libGLX|libdrm|libxcb|libX/) driver += kb
            else if (name ~ /starlap$/) own += kb
            else if (name ~ /^\//) libs += kb
            else other += kb
        }
        END {
            printf "run %d, %s:\n", run, "resident MiB a few seconds in"
            printf "  game heap [heap]            %7.1f\n", heap / 1024
            printf "  anonymous (heap arenas, driver buffers, JIT) %7.1f\n", anon / 1024
            printf "  stacks                      %7.1f\n", stack / 1024
            printf "  game binary                 %7.1f\n", own / 1024
            printf "  GL driver code (Mesa, LLVM) %7.1f\n", driver / 1024
            printf "  other libraries and files   %7.1f\n", (libs + other) / 1024
            printf "  total                       %7.1f\n", (heap + anon + stack + own + driver + libs + other) / 1024
        }' "/proc/$pid/smaps"
    hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
    wait "$pid" || true
    awk -v k="$hwm" 'BEGIN { printf "  peak so far (VmHWM)         %7.1f\n", k / 1024 }'
done
