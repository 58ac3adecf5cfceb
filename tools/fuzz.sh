#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang with ASan+UBSan) and runs each one over
# its seed corpus. Usage: tools/fuzz.sh [SECONDS_EACH] [NAME...]
#   tools/fuzz.sh            a short run of every target (5 s each), as CI does
#   tools/fuzz.sh 600 driver_line   ten minutes on one target
# Inputs that find new paths go to build/fuzz/corpus/<name>/ (the seeds in tests/fuzz/corpus
# stay as they are); an input that crashes is left in build/fuzz/findings/ and the script fails.
# A target with a dictionary (tests/fuzz/<name>.dict: the words of its format) runs with it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
shift || true
cmake --preset fuzz >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in tests/fuzz/fuzz_*.cpp; do n=$(basename "$f" .cpp); names+=("${n#fuzz_}"); done
fi
targets=()
for n in "${names[@]}"; do targets+=("fuzz_$n"); done
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"
mkdir -p build/fuzz/findings
status=0
for n in "${names[@]}"; do
  mkdir -p "build/fuzz/corpus/$n"
  echo "== fuzz_$n for ${seconds}s"
  dict=()
  [ -f "tests/fuzz/$n.dict" ] && dict=(-dict="tests/fuzz/$n.dict")
  if ! "build/fuzz/tests/fuzz/fuzz_$n" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
      "${dict[@]}" -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$n-" \
      "build/fuzz/corpus/$n" "tests/fuzz/corpus/$n" 2>"build/fuzz/$n.log"; then
    echo "fuzz_$n found a failure (see build/fuzz/$n.log and build/fuzz/findings/)"
    tail -30 "build/fuzz/$n.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "build/fuzz/$n.log" | tr '\n' ' '; echo
  fi
done
exit $status
