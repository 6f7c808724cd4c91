#!/usr/bin/env python3
"""Fails when a library includes a header of a higher layer, or when libraries include each
other in a cycle.

Every folder below maps to its layer (the subsystem number of the design); a file may include
headers of its own layer, of lower layers and of the platform layer. A lower layer that needs a
higher one declares an interface the higher one fills by registration. Tests and benchmarks
belong to the layer of the folder they mirror; tools and the program sit on top.

Each folder of the table is one library. Libraries of one layer may include each other's
headers, but never in a cycle: a cycle means two libraries that can only be built, tested and
understood together, so the check prints it and fails.

A new folder of source files must be added to LAYERS, or the check stops and says so.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TOP = 99

# Folder (relative to the root) -> layer, a whole subsystem number. The longest matching prefix
# wins. A file whose known path sits in another library's folder is entered by its path
# (without extension) and maps to the folder of the library that builds it, with the reason.
LAYERS = {
    "platform": 0,
    "engine/core": 1,
    "engine/framework": 2,
    "engine/resource": 3,
    "src/system": 4,
    "src/gametemp": 4,
    # The legacy 2D layer and its fonts and texts reach the renderer only through the render
    # bridge the application registers.
    "src/graphic": 4,
    "src/msg": 4,
    # The legacy layout scene players play layouts of the UI layer for the out-game screens
    # (their own library, app_graphic_layout).
    "src/graphic/layout": 22,
    # The angle, float and time helpers hold no state and are called from the rules, the
    # match displays and the foundation alike, so they sit at the lowest of their callers.
    "src/util": 4,
    "src/game/state": 5,
    "src/game/param": 5,
    # The match vocabulary below both rule sets (its own library, game_rules).
    "src/game/rules": 6,
    # The bases every rule set derives from (their own library, game_rule_bases).
    "src/game/gumo": 6,
    # The blob rules (game_gumo): their folder, and seven files whose known paths sit beside
    # the bases.
    "src/game/blob_rules": 6,
    "src/game/gumo/field/gumo_field_classic": "src/game/blob_rules",
    "src/game/gumo/field/gumo_field_fever": "src/game/blob_rules",
    "src/game/gumo/field/gumo_field_rush": "src/game/blob_rules",
    "src/game/gumo/gumo_chain_simulate": "src/game/blob_rules",
    "src/game/gumo/gumo_score": "src/game/blob_rules",
    "src/game/gumo/player/gumo_fever_player": "src/game/blob_rules",
    "src/game/gumo/player/win/gumo_player_win": "src/game/blob_rules",
    "src/game/klotan": 7,
    "src/game/klogumo": 7,
    "src/game/match": 8,
    # The mixed rules' piece operation and match manager, on the match core.
    "src/game/klogumo_match": 8,
    "src/game/mode": 9,
    "src/game/think": 10,
    "src/network": 11,
    "engine/hid": 12,
    # The application's input layer (app_input): its folder, and the input layer's file whose
    # known path sits among the foundation's files.
    "src/system/win": 12,
    "src/system/input": "src/system/win",
    "engine/sound": 13,
    "src/sound": 13,
    # The renderer's object base and names: shared by the device layer and the resources.
    "engine/render/base": 14,
    "engine/render/device": 14,
    # Render view records, render lists and the 2D quad batch: the drawing foundation the
    # renderer's integration and the text system share.
    "engine/render/gfnd": 14,
    "engine/render/resource": 15,
    # The render frame: manager, views, scenes, targets and full-screen passes.
    "engine/render/vadrel": 16,
    "engine/render/fx": 17,
    "engine/render/gfx": 18,
    "engine/anim": 19,
    "engine/text": 20,
    "engine/ui": 21,
    "src/game/save_data_test.cpp": 22,
    "src/overlay/system": 22,
    "src/overlay/main_menu": 22,
    "src/overlay/title": 22,
    "src/overlay/error": 22,
    # The src/ui root keeps the layout text and icon helpers that the out-game foundation and
    # the match displays above it share.
    "src/ui": 22,
    "src/ui/outgameobject": 22,
    "src/ui/mainmenu": 22,
    "src/ui/mouse": 22,
    "src/ui/activeusername": 22,
    "src/ui/popup": 22,
    "src/overlay/gumo2p": 23,
    "src/overlay/gumo2p/hud": 23,
    "src/overlay/gumo2p/bg": 23,
    "src/overlay/gumo2p/field": 23,
    "src/overlay/gumo2p/effect": 23,
    "src/overlay/gumo8p": 23,
    "src/overlay/replay": 23,
    "src/overlay/klotan2p": 24,
    "src/overlay/klotan8p": 24,
    "src/overlay/klogumo2p": 24,
    "src/overlay/klogumo8p": 24,
    "src/overlay/bigbang2p": 25,
    "src/overlay/bigbang8p": 25,
    "src/overlay/swap2p": 25,
    "src/overlay/swap8p": 25,
    "src/overlay/party2p": 25,
    "src/overlay/party8p": 25,
    "src/overlay/toko": 23,
    "src/overlay/toko/mixed": 24,
    "src/overlay/ability2p": 25,
    "src/overlay/ability_boss": 25,
    "src/ui/fieldlayout": 26,
    "src/ui/pausemenu": 26,
    "src/ui/gumo2pwindialogue": 26,
    "src/ui/cutin": 26,
    "src/ui/abilityduel": 26,
    "src/ui/tokoton": 26,
    "src/ui/lesson": 26,
    "src/ui/newrecord": 26,
    "src/ui/characterselect": 27,
    "src/ui/gamesetting": 27,
    "src/ui/topmenu": 27,
    "src/ui/teamselect": 27,
    "src/overlay/mydata": 28,
    "src/ui/title": 29,
    "src/overlay/tournament": 29,
    "src/ui/teamsetting": 29,
    "src/script": 30,
    "src/overlay/adventure": 30,
    "src/ui/adventure": 30,
    "src/overlay/academy": 30,
    "src/overlay/internet_menu": 32,
    # The debug window library, below the developer tools that build on it.
    "engine/devtools/panekol": 33,
    "engine/devtools": 34,
    "src/app": TOP,
    "tools": TOP,
}

# The out-game foundation's other files loose in src/game (sources and their tests).
OUTGAME_LOOSE_STEMS = ["scene_sequence", "scene_table", "color_universal_manager", "skin_buffer",
                       "unlock_data_manager", "match_setup_presets", "character_info", "set_counter"]
for stem in OUTGAME_LOOSE_STEMS:
    LAYERS[f"src/game/{stem}"] = 22
    LAYERS[f"src/game/{stem}_test.cpp"] = 22
# The out-game core below the screens (outgame_core): the scene sequence with the other files
# loose in src/game, the title flow's rules, which hold only plain values and whose
# demonstrations the match presets read, and the resource lookup the skins load through.
# The scene table stays apart: it names the screens above and registers itself with the
# sequence.
OUTGAME_CORE = "src/game/scene_sequence"
for stem in OUTGAME_LOOSE_STEMS + ["save_data"]:
    if stem not in ("scene_sequence", "scene_table"):
        LAYERS[f"src/game/{stem}"] = OUTGAME_CORE
# The out-game context with the menu states it holds and the colour filter's field icon are
# read by the colour filter, so they build with the core too.
for entry in ["src/overlay/title/title_flow_rules", "src/ui/outgameobject/resource_lookup",
              "src/ui/outgame_context", "src/ui/menu_selection_state",
              "src/overlay/main_menu/online_menu_state", "src/ui/outgameobject/field_filter_icon"]:
    LAYERS[entry] = OUTGAME_CORE
# The scene sequence tests' loader whose packages load at once.
LAYERS["src/game/scene_sequence_no_packages.h"] = 22

# Libraries that build without another library of a layer they may include: (folder, folder
# it may not include). The four-block rules stand on the rule bases, not on the blob rules.
APART = {("src/game/klotan", "src/game/blob_rules")}

# Upward includes known and waiting for their interface to move down: (including folder,
# included folder). Remove an entry when its include goes; never add one to pass a change.
KNOWN_UPWARD = set()

# Include cycles known and waiting to be broken: the set of folders each one joins. Remove an
# entry when its cycle goes; never add one to pass a change.
KNOWN_CYCLES = set()

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".c", ".inl"}
SCANNED = ["platform", "engine", "src", "tools", "tests", "bench"]
# The trees whose files are libraries; the includes between them must not go round.
LIBRARY_TREES = ("platform/", "engine/", "src/")
# Trees that mirror the source tree: a file there belongs to the layer of the mirrored path.
MIRRORS = ["tests/", "bench/"]
# A test, benchmark or test helper of a file entered by its path belongs to that file's library.
MIRROR_STEM_SUFFIXES = ("_test_support", "_test", "_bench")
# Test and benchmark files outside the mirrored folders (fuzz targets, shared support).
MIRROR_TOPS = {"tests/fuzz": TOP, "tests/support": TOP, "bench/support": TOP}
# Fixture code a test or benchmark may use whatever layer it tests: the tools' writers and
# runner libraries, the test and benchmark support code, and the match scenes and the headless
# match that whole-match tests drive.
FIXTURE_FOLDERS = ("tests/", "bench/", "tools/", "src/overlay/gumo2p/", "src/overlay/gumo8p/headless_match")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def table_errors():
    """Entries whose layer is not a whole number or whose library folder is not in the table."""
    errors = []
    for prefix, value in LAYERS.items():
        if isinstance(value, str):
            if not isinstance(LAYERS.get(value), int):
                errors.append(f"{prefix} maps to {value}, which is not a folder with a layer")
        elif not isinstance(value, int) or isinstance(value, bool):
            errors.append(f"{prefix} has layer {value}; a layer is a whole subsystem number")
    return errors


def folder_of(path):
    for prefix in sorted(LAYERS, key=len, reverse=True):
        # A prefix is a folder, a file, or a file named without its extension.
        if path == prefix or path.startswith(prefix + "/") or path.startswith(prefix + "."):
            return prefix
    return None


def library_of(prefix):
    """The folder of the library that builds the files of a table entry."""
    value = LAYERS[prefix]
    return value if isinstance(value, str) else prefix


def mirrored_file_entry(path):
    """The file entry a mirrored test or benchmark file belongs to, or None."""
    stem, dot, suffix = path.rpartition(".")
    if not dot:
        return None
    for ending in MIRROR_STEM_SUFFIXES:
        if stem.endswith(ending) and isinstance(LAYERS.get(stem[:-len(ending)]), str):
            return stem[:-len(ending)]
    return None


def owner(path):
    """The library's folder and layer number of a file, or None for an unknown folder."""
    for prefix, layer in MIRROR_TOPS.items():
        if path.startswith(prefix + "/"):
            return prefix, layer
    for mirror in MIRRORS:
        if path.startswith(mirror):
            path = path[len(mirror):]
            entry = mirrored_file_entry(path)
            if entry is not None:
                path = entry
            break
    prefix = folder_of(path)
    if prefix is None:
        return None
    library = library_of(prefix)
    return library, LAYERS[library]


def strongly_connected(graph):
    """The strongly connected parts of a {node: {node: ...}} graph with more than one node."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    parts = []
    for root in sorted(graph):
        if root in index:
            continue
        # An iterative depth-first walk: (node, its successors still to visit).
        work = [(root, iter(sorted(graph.get(root, {}))))]
        index[root] = low[root] = len(index)
        stack.append(root)
        on_stack.add(root)
        while work:
            node, successors = work[-1]
            step = next(successors, None)
            if step is not None:
                if step not in index:
                    index[step] = low[step] = len(index)
                    stack.append(step)
                    on_stack.add(step)
                    work.append((step, iter(sorted(graph.get(step, {})))))
                elif step in on_stack:
                    low[node] = min(low[node], index[step])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                part = set()
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.add(member)
                    if member == node:
                        break
                if len(part) > 1:
                    parts.append(frozenset(part))
    return parts


def cycle_through(graph, part):
    """One shortest cycle through the part's first node, as a list of nodes ending where it starts."""
    start = min(part)
    came_from = {start: None}
    frontier = [start]
    while frontier:
        following = []
        for node in frontier:
            for step in sorted(graph.get(node, {})):
                if step not in part:
                    continue
                if step == start:
                    path = [node]
                    while came_from[path[-1]] is not None:
                        path.append(came_from[path[-1]])
                    return list(reversed(path)) + [start]
                if step not in came_from:
                    came_from[step] = node
                    following.append(step)
        frontier = following
    return [start]


def describe_cycle(graph, part):
    cycle = cycle_through(graph, part)
    lines = [" -> ".join(cycle)]
    for source, target in zip(cycle, cycle[1:]):
        rel, included = graph[source][target]
        lines.append(f"  {rel}: includes {included}")
    return lines


def main():
    errors = table_errors()
    if errors:
        for line in errors:
            print(f"layering: table: {line}", file=sys.stderr)
        return 1
    unknown = set()
    upward = []
    known_seen = set()
    # Library folder -> included library folder -> the first include that joins them.
    graph = {}
    for top in SCANNED:
        for file in sorted((ROOT / top).rglob("*")):
            if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
                continue
            rel = file.relative_to(ROOT).as_posix()
            source = owner(rel)
            if source is None:
                unknown.add(str(pathlib.PurePosixPath(rel).parent))
                continue
            text = file.read_text(encoding="utf-8", errors="replace")
            for included in INCLUDE.findall(text):
                if not (ROOT / included).is_file():
                    continue  # a sibling or system header, not a path from the root
                if rel.startswith(tuple(MIRRORS)) and included.startswith(FIXTURE_FOLDERS):
                    continue
                target = owner(included)
                if target is None:
                    unknown.add(str(pathlib.PurePosixPath(included).parent))
                    continue
                if (rel.startswith(LIBRARY_TREES) and included.startswith(LIBRARY_TREES)
                        and source[0] != target[0]):
                    graph.setdefault(source[0], {}).setdefault(target[0], (rel, included))
                if (source[0], target[0]) in APART and not rel.startswith(tuple(MIRRORS)):
                    upward.append(f"{rel}: includes {included} "
                                  f"({source[0]} builds without {target[0]})")
                    continue
                if target[1] <= source[1]:
                    continue
                if (source[0], target[0]) in KNOWN_UPWARD:
                    known_seen.add((source[0], target[0]))
                else:
                    upward.append(f"{rel}: includes {included} "
                                  f"(layer {source[1]} {source[0]} -> layer {target[1]} {target[0]})")
    cycles = []
    known_cycles_seen = set()
    for part in strongly_connected(graph):
        if part in KNOWN_CYCLES:
            known_cycles_seen.add(part)
        else:
            cycles.append(describe_cycle(graph, part))
    if unknown:
        print("layering: these folders have no layer yet; add them to LAYERS in "
              "scripts/check_layering.py with their subsystem number:", file=sys.stderr)
        for folder in sorted(unknown):
            print(f"  {folder}", file=sys.stderr)
    for line in upward:
        print(f"layering: upward include: {line}", file=sys.stderr)
    for lines in cycles:
        print(f"layering: include cycle between libraries: {lines[0]}", file=sys.stderr)
        for line in lines[1:]:
            print(line, file=sys.stderr)
    for source, target in sorted(KNOWN_UPWARD - known_seen):
        print(f"layering: note: {source} no longer includes {target}; "
              "remove the pair from KNOWN_UPWARD")
    for part in sorted(KNOWN_CYCLES - known_cycles_seen, key=sorted):
        print(f"layering: note: the cycle of {', '.join(sorted(part))} is gone; "
              "remove it from KNOWN_CYCLES")
    if unknown or upward or cycles:
        return 1
    print("layering: every include points to its own or a lower layer, and no libraries "
          "include each other in a cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
