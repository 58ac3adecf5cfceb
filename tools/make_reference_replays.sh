#!/usr/bin/env bash
# Records the bot's runs of every level after a level, a car or the physics changed:
#   tools/make_reference_replays.sh [BINARY] [LEVEL...]
# LEVEL is the zero-based level (0 is level2.json); none given: every level. The bot drives each
# of the five cars on each level (as many at once as there are cores, at most six). The run of
# the level's reference car (`referenceCar` in its record of assets/config/levels.json) becomes
# its reference replay, assets/replays/levelN.replay; every car's result goes into
# assets/replays/botruns.json, which the star limits' success share and the balance table read.
# The runs are written in the binary's replay format (format 2: the inputs with the car's poses,
# which the ghost and the split times need); older text replays still play but drive no ghost.
# Prints each run's result line. Then set the star limits (tools/pin_star_limits.py) and commit
# the replays, botruns.json and assets/config/levels.json together.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/app/starlap}
shift || true
levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then
  n=2
  while [ -f "$root/assets/levels/level$n.json" ]; do levels+=($((n - 2))); n=$((n + 1)); done
fi
cars=$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["cars"]))' "$root/assets/config/cars.json")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/assets/replays"

# One run: LEVEL CAR -> its result line in $work/LEVEL-CAR.json, its tape in $work/LEVEL-CAR.replay.
run() {
  mkdir -p "$work/data-$1-$2"
  "$bin" --headless --data-dir "$work/data-$1-$2" --log-level error --level "$1" --car "$2" --bot \
    --record "$work/$1-$2.replay" > "$work/$1-$2.json" 2> /dev/null || true
}
export -f run
export bin work
for level in "${levels[@]}"; do
  for ((car = 0; car < cars; car++)); do echo "$level $car"; done
done | xargs -P "$(( $(nproc) < 6 ? $(nproc) : 6 ))" -n 2 bash -c 'run "$0" "$1"'

python3 - "$root" "$work" "${levels[@]}" <<'EOF'
import json, pathlib, shutil, sys
root, work, levels = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), [int(x) for x in sys.argv[3:]]
table = json.loads((root / "assets/config/levels.json").read_text())
cars = len(json.loads((root / "assets/config/cars.json").read_text())["cars"])
runs_file = root / "assets/replays/botruns.json"
runs = json.loads(runs_file.read_text()) if runs_file.exists() else {}
runs["_comment"] = ("The bot's run of every level with every car, from tools/make_reference_replays.sh: "
                    "levels[n] is zero-based level n, its cars[k] car k's result. The star limits' success "
                    "share and the balance table in assets/levels/README.md are read from here; the bot tests "
                    "check that the bot still drives these runs.")
rows = runs.setdefault("levels", [])
failed = False
for level in levels:
    while len(rows) <= level:
        rows.append({"level": len(rows), "cars": []})
    results = []
    for car in range(cars):
        text = (work / f"{level}-{car}.json").read_text().strip()
        print(text or f'{{"level":{level},"car":{car},"result":"error"}}')
        r = json.loads(text) if text.startswith("{") else {"result": "error"}
        results.append({"result": r["result"], "time": r.get("time", 0), "coins": r.get("coins", 0),
                        "coinsInLevel": r.get("coinsInLevel", 0)})
        if r["result"] != "finish":
            print(f"level {level}: the bot did not finish with car {car}", file=sys.stderr)
            failed = True
    rows[level] = {"level": level, "cars": results}
    record = table[level + 1] if level + 1 < len(table) else {}
    ref = record.get("referenceCar", 0)
    if results[ref]["result"] == "finish":
        shutil.copyfile(work / f"{level}-{ref}.replay", root / f"assets/replays/level{level + 2}.replay")
    else:
        print(f"level {level}: no reference replay: the reference car {ref} did not finish", file=sys.stderr)
lines = ",\n".join("    " + json.dumps(r, separators=(", ", ": ")) for r in rows)
runs_file.write_text('{\n  "_comment": ' + json.dumps(runs["_comment"]) + ',\n  "levels": [\n' + lines + "\n  ]\n}\n")
sys.exit(1 if failed else 0)
EOF
