#!/usr/bin/env python3
"""The balance of cars, levels and gold, from the bot's runs of every level with every car
(assets/replays/botruns.json, written by tools/make_reference_replays.sh) and the star limits in
assets/config/levels.json.

Prints, as Markdown for assets/levels/README.md: the level x car table of bot times and stars
with each car's total, and a good player's gold: one who drives each level once, in order, as
the bot does with the dearest car owned, and buys the next car as soon as the gold is there
(daily rewards and ads left out).

--check: exit 1, saying why, unless the balance holds: each car in price order is at least
MIN_GAIN quicker over the levels than the next cheaper one; the free car makes three stars on
the levels it is the reference car of and at least two everywhere; the dearest car makes three
stars everywhere; that player can buy the second car within SECOND_CAR_BY levels and every car
by the last level.
Usage: tools/balance_table.py [--check]
"""
import json
import pathlib
import re
import sys

MIN_GAIN = 0.04      # each car at least 4 % quicker in total than the next cheaper one
SECOND_CAR_BY = 6    # levels a good player needs for the second car

root = pathlib.Path(__file__).resolve().parent.parent
STARS = {1: "★", 2: "★★", 3: "★★★"}


def load():
    runs = json.loads((root / "assets/replays/botruns.json").read_text())["levels"]
    table = json.loads((root / "assets/config/levels.json").read_text())
    cars = json.loads((root / "assets/config/cars.json").read_text())["cars"]
    garage = json.loads((root / "assets/config/garage.json").read_text())
    titles = []
    for n in range(len(runs)):
        level = json.loads((root / "assets/levels" / f"level{n + 2}.json").read_text())
        titles.append(level.get("title", ""))
    return runs, table, cars, garage["goldToBuyCar"], titles


def gold_rule():
    """The gold table of game/gameplay/RunScore.h (RunGold), read from the source."""
    text = (root / "game/gameplay/RunScore.h").read_text()
    return {k: int(v) for k, v in re.findall(r"static constexpr int (k\w+) = (\d+);", text)}


def stars(time, record):
    if time <= record["time3Star"] + 1e-9:
        return 3
    return 2 if time <= record["time2Star"] + 1e-9 else 1


def main():
    check = "--check" in sys.argv[1:]
    runs, table, cars, prices, titles = load()
    rule = gold_rule()
    order = sorted(range(len(cars)), key=lambda c: prices[c])  # cheapest first
    free, best = order[0], order[-1]
    names = [c["name"] for c in cars]
    problems = []

    print("| Level | " + " | ".join(f"{names[c]} ({prices[c]})" for c in order) + " | ★★★ limit |")
    print("|---|" + "---|" * (len(order) + 1))
    totals = [0.0] * len(cars)
    three = [0] * len(cars)
    for n, row in enumerate(runs):
        record = table[n + 1]
        cells = []
        for c in order:
            r = row["cars"][c]
            if r["result"] != "finish":
                cells.append(r["result"])
                problems.append(f"level {n + 1}: {names[c]} does not finish ({r['result']})")
                continue
            s = stars(r["time"], record)
            totals[c] += r["time"]
            three[c] += s == 3
            cells.append(f"{r['time']:.2f} {STARS[s]}")
            if c == best and s < 3:
                problems.append(f"level {n + 1}: the dearest car, {names[c]}, gets {s} stars")
            if c == free and s < (3 if record.get("referenceCar", 0) == free else 2):
                problems.append(f"level {n + 1}: the free car, {names[c]}, gets {s} stars")
        print(f"| {n + 1} {titles[n]} | " + " | ".join(cells) + f" | {record['time3Star']:.1f} |")
    print("| **Total** | " + " | ".join(f"**{totals[c]:.2f}**" for c in order) + " | |")
    print("| vs " + names[free] + " | " + " | ".join(f"{totals[c] / totals[free]:.3f}" for c in order) + " | |")
    print("| ★★★ levels | " + " | ".join(str(three[c]) for c in order) + " | |")
    for a, b in zip(order, order[1:]):
        if totals[b] > totals[a] * (1.0 - MIN_GAIN):
            problems.append(f"{names[b]} ({totals[b]:.2f} s) is not {MIN_GAIN:.0%} quicker than {names[a]} ({totals[a]:.2f} s)")

    # A good player's gold: the first completion of each level with the dearest car owned.
    print()
    owned, gold, bought = [free], 0, {}
    for n, row in enumerate(runs):
        car = max(owned, key=lambda c: prices[c])
        r = row["cars"][car]
        s = stars(r["time"], table[n + 1])
        bonus = table[n + 1].get("bonus", 0) or rule["kFirstThreeStars"]
        gold += (bonus if s == 3 else rule["kTwoStars"] if s == 2 else rule["kOneStar"]) + r["coins"] * rule["kPerCoin"]
        for c in order:
            if c not in owned and gold >= prices[c]:
                gold -= prices[c]
                owned.append(c)
                bought[c] = n + 1
            elif c not in owned:
                break
    print("A good player (each level once, in order, the dearest car owned, the next car bought as soon")
    print("as the gold is there) buys " + ", ".join(f"{names[c]} after level {bought[c]}" for c in order if c in bought) +
          f", and ends with {gold} gold.")
    if len(order) > 1 and (order[1] not in bought or bought[order[1]] > SECOND_CAR_BY):
        problems.append(f"the second car, {names[order[1]]}, is not affordable within {SECOND_CAR_BY} levels")
    missing = [names[c] for c in order if c not in owned]
    if missing:
        problems.append("by the last level a good player still cannot buy " + ", ".join(missing))
    if check:
        for p in problems:
            print("balance: " + p, file=sys.stderr)
        return 1 if problems else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
