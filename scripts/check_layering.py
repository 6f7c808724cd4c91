#!/usr/bin/env python3
"""Fails when a library includes a header of a higher layer.

Every folder below maps to its layer (the subsystem number of the design); a file may include
headers of its own layer, of lower layers and of the platform layer. A lower layer that needs a
higher one declares an interface the higher one fills by registration. Tests and benchmarks
belong to the layer of the folder they mirror; tools and the program sit on top.

A new folder of source files must be added to LAYERS, or the check stops and says so.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TOP = 99

# Folder (relative to the root) -> layer. The longest matching prefix wins.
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
    # The legacy layout scene players play layouts of the UI layer (their own library,
    # app_graphic_layout).
    "src/graphic/layout": 21.5,
    # The angle, float and time helpers hold no state and are called from the rules, the
    # match displays and the foundation alike, so they sit at the lowest of their callers.
    "src/util": 4,
    # The application's input layer sits among the foundation's files but builds on the input
    # devices and the match core (its own library, app_input).
    "src/system/input.h": 12,
    "src/system/input.cpp": 12,
    "src/system/input_test_support.h": 12,
    "src/system/win": 12,
    "src/game/state": 5,
    "src/game/param": 5,
    # The match vocabulary below both rule sets (its own library, game_rules).
    "src/game/rules": 5.5,
    # The bases every rule set derives from (their own library, game_rule_bases).
    "src/game/gumo": 5.7,
    # The blob rules (game_gumo): their folder, and seven files whose known paths sit beside
    # the bases.
    "src/game/blob_rules": 6,
    "src/game/gumo/field/gumo_field_classic": 6,
    "src/game/gumo/field/gumo_field_fever": 6,
    "src/game/gumo/field/gumo_field_rush": 6,
    "src/game/gumo/gumo_chain_simulate": 6,
    "src/game/gumo/gumo_score": 6,
    "src/game/gumo/player/gumo_fever_player": 6,
    "src/game/gumo/player/win/gumo_player_win": 6,
    "src/game/klotan": 7,
    "src/game/klogumo": 7,
    # The mixed piece operation and match manager build on the match core (their own
    # library, game_klogumo_match).
    "src/game/klogumo/operate/klogumo_operate_base.h": 8,
    "src/game/klogumo/operate/klogumo_operate_base.cpp": 8,
    "src/game/klogumo/operate/klogumo_operate_com.h": 8,
    "src/game/klogumo/operate/klogumo_operate_com.cpp": 8,
    "src/game/klogumo/operate/klogumo_operate_network.h": 8,
    "src/game/klogumo/operate/klogumo_operate_network.cpp": 8,
    "src/game/klogumo/operate/klogumo_operate_relay_port.h": 8,
    "src/game/klogumo/operate/klogumo_operate_relay_port.cpp": 8,
    "src/game/klogumo/operate/klogumo_operate_base_test.cpp": 8,
    "src/game/klogumo/manager/klogumo_manager.h": 8,
    "src/game/klogumo/manager/klogumo_manager.cpp": 8,
    "src/game/klogumo/manager/klogumo_manager_test.cpp": 8,
    "src/game/match": 8,
    "src/game/mode": 9,
    "src/game/think": 10,
    "src/network": 11,
    "engine/hid": 12,
    "engine/sound": 13,
    "src/sound": 13,
    # The renderer's object base and names: shared by the device layer and the resources.
    "engine/render": 14,
    "engine/render/base": 14,
    "engine/render/device": 14,
    # Render view records, render lists and the 2D quad batch: the drawing foundation the
    # renderer's integration and the text system share.
    "engine/render/gfnd": 14,
    "engine/render/resource": 15,
    "engine/render/fx": 17,
    "engine/render/gfx": 18,
    "engine/render/vadrel": 18,
    # The render frame: manager, views, scenes, targets and full-screen passes.
    "engine/render/vadrel/frame": 16,
    "engine/render/vadrel/scene": 16,
    "engine/anim": 19,
    "engine/text": 20,
    "engine/ui": 21,
    # The save image blocks sit loose in src/game, with the out-game foundation's library.
    "src/game/save_data.h": 22,
    "src/game/save_data.cpp": 22,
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
    "src/overlay/gumo8p": 23,
    "src/overlay/klotan2p": 24,
    "src/overlay/klotan8p": 24,
    "src/overlay/klogumo2p": 24,
    "src/overlay/klogumo8p": 24,
    "src/ui/fieldlayout": 26,
    "src/ui/pausemenu": 26,
    "src/ui/gumo2pwindialogue": 26,
    "src/ui/cutin": 26,
    "src/ui/abilityduel": 26,
    "src/ui/characterselect": 27,
    "src/ui/gamesetting": 27,
    "src/ui/topmenu": 27,
    "src/overlay/mydata": 28,
    "src/ui/title": 29,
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
# The scene sequence tests' loader whose packages load at once.
LAYERS["src/game/scene_sequence_no_packages.h"] = 22

# Libraries that build without a lower library beside them: (folder, layer it may not
# include). The four-block rules stand on the rule bases, not on the blob rules.
APART = {("src/game/klotan", 6)}

# Upward includes known and waiting for their interface to move down: (including folder,
# included folder). Remove an entry when its include goes; never add one to pass a change.
KNOWN_UPWARD = set()

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".c", ".inl"}
SCANNED = ["platform", "engine", "src", "tools", "tests", "bench"]
# Trees that mirror the source tree: a file there belongs to the layer of the mirrored path.
MIRRORS = ["tests/", "bench/"]
# Test and benchmark files outside the mirrored folders (fuzz targets, shared support).
# The blob rules' tests and benchmarks cover the rule bases and the blob rules in one program.
MIRROR_TOPS = {"tests/fuzz": TOP, "tests/support": TOP, "bench/support": TOP,
               "tests/src/game/gumo": 6, "bench/src/game/gumo": 6,
               "tests/src/game/blob_rules": 6}
# Fixture code a test or benchmark may use whatever layer it tests: the tools' writers and
# runner libraries, the test and benchmark support code, and the headless match scene that
# whole-match tests drive.
FIXTURE_FOLDERS = ("tests/", "bench/", "tools/", "src/overlay/gumo2p/")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path):
    for prefix in sorted(LAYERS, key=len, reverse=True):
        # A prefix is a folder, a file, or a file named without its extension.
        if path == prefix or path.startswith(prefix + "/") or path.startswith(prefix + "."):
            return prefix
    return None


def owner(path):
    """The layer's folder and layer number of a file, or None for an unknown folder."""
    for prefix, layer in MIRROR_TOPS.items():
        if path.startswith(prefix + "/"):
            return prefix, layer
    for mirror in MIRRORS:
        if path.startswith(mirror):
            path = path[len(mirror):]
            break
    folder = folder_of(path)
    if folder is None:
        return None
    return folder, LAYERS[folder]


def main():
    unknown = set()
    upward = []
    known_seen = set()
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
                if (source[0], target[1]) in APART and not rel.startswith(tuple(MIRRORS)):
                    upward.append(f"{rel}: includes {included} "
                                  f"({source[0]} builds without layer {target[1]})")
                    continue
                if target[1] <= source[1]:
                    continue
                if (source[0], target[0]) in KNOWN_UPWARD:
                    known_seen.add((source[0], target[0]))
                else:
                    upward.append(f"{rel}: includes {included} "
                                  f"(layer {source[1]} {source[0]} -> layer {target[1]} {target[0]})")
    if unknown:
        print("layering: these folders have no layer yet; add them to LAYERS in "
              "scripts/check_layering.py with their subsystem number:", file=sys.stderr)
        for folder in sorted(unknown):
            print(f"  {folder}", file=sys.stderr)
    for line in upward:
        print(f"layering: upward include: {line}", file=sys.stderr)
    for source, target in sorted(KNOWN_UPWARD - known_seen):
        print(f"layering: note: {source} no longer includes {target}; "
              "remove the pair from KNOWN_UPWARD")
    if unknown or upward:
        return 1
    print("layering: every include points to its own or a lower layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
