#!/usr/bin/env bash
# Records the golden matches of tests/data/golden_replays/matches.txt again: each match's
# replay (NAME.rep; none for a boss battle, which keeps no replay) and the result the runner
# printed (NAME.txt). The golden replay test plays
# them back and records them again, so a change that alters any match shows there.
# Regenerate only on purpose, and say in the commit why the matches changed.
#   tools/match_runner/regenerate_golden_replays.sh [path/to/match_runner]
set -euo pipefail
cd "$(dirname "$0")/../.."
runner=${1:-build/test/tools/match_runner/match_runner}
folder=tests/data/golden_replays
grep -v '^#' "$folder/matches.txt" | while read -r name args; do
  [ -n "$name" ] || continue
  # A boss battle keeps no replay: only its printed result is golden.
  replay=(--write-replay="$folder/$name.rep")
  case " $args " in *" --mode=boss "*) replay=() ;; esac
  # shellcheck disable=SC2086  # the arguments are words
  "$runner" $args "${replay[@]}" > "$folder/$name.txt"
  echo "$name: $(grep -c . "$folder/$name.txt") lines"
done
