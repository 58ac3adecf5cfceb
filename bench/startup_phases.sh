#!/usr/bin/env bash
# The start-up of the first frame, phase by phase, cold and warm in turn: exec -> data directory
# -> window and GL context -> ad services and the loading scene -> first frame finished (and
# presented) -> process exit. A cold run has Mesa's shader cache off (a first launch); a warm one
# keeps it on, filled by a run before the first pair. Each phase is read from the game's own log
# (millisecond stamps) against the moment before exec, so the columns are times since exec.
#   bench/startup_phases.sh [-n PAIRS] [-b BINARY] [-s WxH]
# Runs offscreen (SDL's offscreen driver, software GL). Pin it as the rest of the figures are:
#   LP_NUM_THREADS=2 taskset -c 2,3 bench/startup_phases.sh
# Prints each run, then the median of each column for cold and warm and the cold/warm ratio of
# each pair's first frame.
set -euo pipefail
pairs=9
bin="$(dirname "$0")/../build/release/app/starlap"
size=1280x720
while getopts "n:b:s:" o; do
    case $o in
        n) pairs=$OPTARG ;;
        b) bin=$OPTARG ;;
        s) size=$OPTARG ;;
        *) echo "usage: $0 [-n PAIRS] [-b BINARY] [-s WxH]" >&2; exit 2 ;;
    esac
done
data=$(mktemp -d)
cache=$(mktemp -d)
trap 'rm -rf "$data" "$cache"' EXIT
export SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=true MESA_SHADER_CACHE_DIR=$cache

# One run: prints "data window scene first exit" in ms since exec.
run() {
    local cold=$1 start out end
    start=$(date +%s.%N)
    if ((cold)); then
        out=$(MESA_SHADER_CACHE_DISABLE=true "$bin" --offscreen --size "$size" --run-for 0.001 --data-dir "$data" 2>&1 || true)
    else
        out=$(MESA_SHADER_CACHE_DISABLE=false "$bin" --offscreen --size "$size" --run-for 0.001 --data-dir "$data" 2>&1 || true)
    fi
    end=$(date +%s.%N)
    awk -v start="$start" -v end="$end" '
        function stamp(line) {  # [HH:MM:SS.mmm] -> seconds of the day
            split(substr(line, 2, 12), t, ":")
            return t[1] * 3600 + t[2] * 60 + t[3]
        }
        /\] data directory /            && !d { d = stamp($0) }
        /\] Renderer on /               && !w { w = stamp($0) }
        /\] scene .Loading. loaded/     && !s { s = stamp($0) }
        /First frame finished at /      && !f { f = stamp($0); epoch = $NF == "time)" ? $(NF - 2) : $NF }
        END {
            if (!f) { print "no first frame" > "/dev/stderr"; exit 1 }
            # The first-frame line carries the exact Unix time; the others are placed against it.
            base = epoch - f
            printf "%.1f %.1f %.1f %.1f %.1f\n", (d + base - start) * 1000, (w + base - start) * 1000,
                   (s + base - start) * 1000, (epoch - start) * 1000, (end - start) * 1000
        }' <<<"$out"
}

run 0 >/dev/null  # makes the data directory and fills the shader cache
cold=() warm=()
printf '%-5s %4s %10s %10s %10s %10s %10s\n' kind run "data dir" "window+GL" "scene" "1st frame" "exit"
for ((i = 1; i <= pairs; i++)); do
    c=$(run 1); w=$(run 0)
    cold+=("$c"); warm+=("$w")
    printf '%-5s %4d %10s %10s %10s %10s %10s\n' cold "$i" $c
    printf '%-5s %4d %10s %10s %10s %10s %10s\n' warm "$i" $w
done
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
summary() {
    local name=$1; shift
    local cols=()
    for k in 1 2 3 4 5; do cols+=("$(printf '%s\n' "$@" | awk -v k=$k '{ print $k }' | median)"); done
    printf '%-5s %4s %10s %10s %10s %10s %10s\n' "$name" med "${cols[@]}"
}
summary cold "${cold[@]}"
summary warm "${warm[@]}"
ratios=()
for ((i = 0; i < pairs; i++)); do
    ratios+=("$(awk -v a="$(awk '{ print $4 }' <<<"${cold[$i]}")" -v b="$(awk '{ print $4 }' <<<"${warm[$i]}")" 'BEGIN { printf "%.3f", a / b }')")
done
echo "first frame, cold / warm, median of $pairs pairs: $(printf '%s\n' "${ratios[@]}" | median)"
