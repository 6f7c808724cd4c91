#!/usr/bin/env python3
"""Fuzzes every target of tests/fuzz (or the ones named) for a chosen time.

Configures and builds the fuzz tree (clang, libFuzzer, every library instrumented for
coverage, AddressSanitizer and UndefinedBehaviorSanitizer) in build/fuzz, writes the seeds
with the seed makers, then runs the targets, --jobs at a time under nice, each over its
corpus folder and its seeds. Prints the executions, the coverage edges and the features each
reached, and names the targets that found something: their findings and logs are in
build/fuzz/fuzz_logs.

    scripts/fuzz.py --seconds 600            # every target for ten minutes, 4 at a time
    scripts/fuzz.py --seconds 60 pac layout  # two targets for a minute
"""
import argparse
import json
import os
import re
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build" / "fuzz"


def run(command, **kwargs):
    print("+", " ".join(str(c) for c in command), flush=True)
    subprocess.run(command, check=True, **kwargs)


def configure_and_build(jobs):
    env = dict(os.environ, CCACHE_BASEDIR=str(ROOT))
    run(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja", "-DCMAKE_C_COMPILER=clang",
         "-DCMAKE_CXX_COMPILER=clang++", "-DENGINE_FUZZ=ON", "-DENGINE_SANITIZE=ON",
         "-DENGINE_BUILD_BENCH=OFF", "-DCMAKE_BUILD_TYPE=Debug",
         "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1", "-DCMAKE_C_FLAGS_DEBUG=-g -O1"], env=env)
    # ctest names a test's program only once the program exists, so build the fuzz folder's
    # targets (Ninja's per-folder target) before asking it for the tests.
    run(["nice", "cmake", "--build", BUILD, "-j", str(jobs), "--target", "tests/fuzz/all"], env=env)
    return fuzz_tests()


def fuzz_tests():
    """The tests of the fuzz folder by name: seed makers and fuzz targets, with their commands."""
    listing = subprocess.run(["ctest", "--test-dir", BUILD, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    tests = {}
    for test in json.loads(listing)["tests"]:
        command = test.get("command") or []
        if command and "/tests/fuzz/" in command[0]:
            tests[test["name"]] = test
    return tests


def is_target(test):
    return test["name"].endswith("_fuzz")


def fuzz_one(test, seconds, logs):
    name = test["name"][: -len("_fuzz")]
    command = [c for c in test["command"] if not c.startswith("-max_total_time=")]
    command[1:1] = [f"-max_total_time={seconds}", f"-artifact_prefix={logs}/{name}-", "-print_final_stats=1"]
    log = logs / f"{name}.log"
    started = time.monotonic()
    with open(log, "w") as out:
        status = subprocess.run(["nice", *command], stdout=out, stderr=subprocess.STDOUT,
                                cwd=BUILD).returncode
    text = log.read_text(errors="replace")
    runs = re.findall(r"stat::number_of_executed_units:\s*(\d+)", text)
    covered = re.findall(r"\bcov: (\d+) ft: (\d+)", text)
    return {"name": name, "status": status, "runs": int(runs[-1]) if runs else 0,
            "edges": int(covered[-1][0]) if covered else 0, "features": int(covered[-1][1]) if covered else 0,
            "seconds": time.monotonic() - started}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=int, default=600, help="time per target (default 600)")
    parser.add_argument("--jobs", type=int, default=4, help="targets fuzzed at once and build jobs (default 4)")
    parser.add_argument("--no-build", action="store_true", help="use the fuzz tree as it is")
    parser.add_argument("targets", nargs="*", help="target names without _fuzz (default: all)")
    args = parser.parse_args()

    tests = fuzz_tests() if args.no_build else configure_and_build(args.jobs)
    # The seed makers are the fixtures' set-up tests: running every test that is no target
    # writes all seeds.
    makers = [name for name, test in tests.items() if not is_target(test)]
    run(["ctest", "--test-dir", BUILD, "-j", str(args.jobs), "-R", "^(" + "|".join(makers) + ")$",
         "--output-on-failure"])
    targets = [t for t in tests.values() if is_target(t)]
    if args.targets:
        targets = [t for t in targets if t["name"][: -len("_fuzz")] in args.targets]
    logs = BUILD / "fuzz_logs"
    logs.mkdir(exist_ok=True)
    for test in targets:
        for argument in test["command"][1:]:
            if "/corpus/" in argument:
                Path(argument).mkdir(parents=True, exist_ok=True)
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda t: fuzz_one(t, args.seconds, logs), targets))
    print(f"\n{'target':<20}{'executions':>14}{'edges':>8}{'features':>10}  result")
    failed = []
    for r in sorted(results, key=lambda r: r["name"]):
        verdict = "clean" if r["status"] == 0 else f"FINDING (exit {r['status']}, {logs}/{r['name']}.log)"
        if r["status"] != 0:
            failed.append(r["name"])
        print(f"{r['name']:<20}{r['runs']:>14}{r['edges']:>8}{r['features']:>10}  {verdict}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
