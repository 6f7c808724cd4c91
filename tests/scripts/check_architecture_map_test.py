#!/usr/bin/env python3
"""Runs the architecture map check on small trees and checks what it accepts and refuses."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_architecture_map.py"

# A layering table of folders, a file entry, a file entered by its stem, a file built by
# another folder's library, and the top.
LAYERING = '''TOP = 99
LAYERS = {
    "engine/core": 1,
    "src/game/gumo": 6,
    "src/game/blob_rules": 6,
    "src/game/gumo/gumo_score": "src/game/blob_rules",
    "src/game/save_data.h": 22,
    "src/game/scene_sequence": 22,
    "src/game/scene_sequence_test.cpp": 22,
    "src/app": TOP,
}
'''

CMAKE = """add_subsystem_library(engine_core DIRS core)
add_subsystem_library(game_rule_bases DIRS game/gumo)
add_subsystem_library(game_gumo DIRS game/blob_rules)
add_executable(fallblock main.cpp)
"""

LIBRARIES = """| Folder | Layer | Library | What it is for |
|---|---|---|---|
| `engine/core` | 1 | `engine_core` | heaps and containers |
| `src/game/gumo` | 6 | `game_rule_bases` | the rule bases |
| `src/game/blob_rules` | 6 | `game_gumo` | the blob rules |
| `src/app` | top | `fallblock` | the program |
"""

GLOSSARY = """| Name | Meaning |
|---|---|
| Gumo | the blob rules |
| `qel`, `fnd` | the engine's lowest level and its foundation |
| outgame | everything outside a match |
"""

# The sources of a tree whose map is true.
TREE = {
    "engine/core/heap.h": "namespace qel::fnd {\n}  // namespace qel::fnd\n",
    "src/game/gumo/gumo_field.h": "namespace Gumo::Field {\n}\n",
    "src/game/gumo/gumo_score.h": "",
    "src/game/blob_rules/ice.h": "namespace Gumo {\n}\n",
    "src/game/save_data.h": "",
    "src/game/scene_sequence.h": "",
    # Folder names made of plain words, run together or with a player count.
    "src/ui/mainmenu/menu.h": "",
    "src/ui/gumo2pwindialogue/dialogue.h": "",
    # A code name that the glossary explains as a part of a longer name.
    "src/app/outgame_start.h": "namespace OutGameStandins {\n}\n",
    # An alias names no namespace of the tree's own.
    "src/app/main.cpp": "namespace pw = platform::window;\n",
    "CMakeLists.txt": CMAKE,
}


def map_text(libraries=LIBRARIES, glossary=GLOSSARY):
    return ("# Architecture\n\n## Libraries\n\n" + libraries + "\n## A frame\n\n1. A step.\n\n"
            "## Glossary\n\n" + glossary)


class ArchitectureMapCheckTest(unittest.TestCase):
    def run_on(self, files, text):
        """Writes TREE with the changes of files ({path: text}, None to leave a file out) and
        the map text below a fresh root beside a copy of the script, and runs it."""
        with tempfile.TemporaryDirectory() as root:
            root = pathlib.Path(root)
            (root / "scripts").mkdir()
            (root / "scripts" / SCRIPT.name).write_text(SCRIPT.read_text())
            (root / "scripts" / "check_layering.py").write_text(LAYERING)
            (root / "ARCHITECTURE.md").write_text(text)
            for path, content in {**TREE, **files}.items():
                if content is None:
                    continue
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(content)
            result = subprocess.run([sys.executable, str(root / "scripts" / SCRIPT.name)],
                                    capture_output=True, text=True)
            return result.returncode, result.stdout + result.stderr

    def test_a_true_map_passes(self):
        code, out = self.run_on({}, map_text())
        self.assertEqual(code, 0, out)

    def test_library_table_faults_fail_and_name_the_folder(self):
        missing_row = LIBRARIES.replace("| `src/game/blob_rules` | 6 | `game_gumo` | the blob rules |\n", "")
        cases = [
            ("a folder of the layering table is not on the map", missing_row,
             "src/game/blob_rules (layer 6 in the layering table) is not on the map"),
            ("a folder on the map is not in the tree",
             LIBRARIES + "| `src/game/gone` | 6 | `game_gumo` | moved away |\n",
             "src/game/gone is on the map but not in the tree"),
            ("a folder of the tree that the layering table does not name",
             LIBRARIES + "| `src/ui/mainmenu` | 22 | `game_gumo` | menus |\n",
             "src/ui/mainmenu is on the map but not a library folder of the layering table"),
            ("a folder's layer differs from the table",
             LIBRARIES.replace("| `src/game/gumo` | 6 |", "| `src/game/gumo` | 7 |"),
             "src/game/gumo is on the map at layer 7, the layering table says 6"),
            ("the top is written as a number", LIBRARIES.replace("| top |", "| 99 |"),
             "the layering table says top"),
            ("a library that no CMakeLists.txt makes",
             LIBRARIES.replace("`game_gumo`", "`game_blobs`"),
             "library game_blobs is not a target"),
            ("a folder on two rows",
             LIBRARIES + "| `src/game/gumo` | 6 | `game_rule_bases` | again |\n",
             "src/game/gumo is on the map twice"),
            ("a row without its folder in backticks",
             LIBRARIES + "| src/game/gumo | 6 | `game_rule_bases` | again |\n",
             "needs a folder, layer, library and purpose"),
        ]
        for name, libraries, message in cases:
            with self.subTest(name):
                code, out = self.run_on({}, map_text(libraries=libraries))
                self.assertEqual(code, 1, out)
                self.assertIn(message, out)

    def test_file_entries_of_the_table_need_no_row(self):
        # The test file the table names lives in the mirrored tree, not beside its source.
        code, out = self.run_on({"src/game/scene_sequence.h": None,
                                 "src/game/scene_sequence.cpp": ""}, map_text())
        self.assertEqual(code, 0, out)

    def test_code_names_missing_from_the_glossary_fail_and_say_where(self):
        cases = [
            ("a namespace", {"src/game/gumo/chain.h": "namespace Gumo::Tarvenol {\n}\n"},
             "Tarvenol (namespace Gumo::Tarvenol in src/game/gumo/chain.h)"),
            ("a nested namespace declared inline",
             {"engine/core/job.h": "namespace qel {\ninline namespace wolm {\n}\n}\n"},
             "wolm (namespace wolm in engine/core/job.h)"),
            ("a folder", {"src/overlay/mydata/options.h": ""},
             "mydata (folder src/overlay/mydata)"),
            ("a folder joining a code name to a plain word",
             {"src/game/klotan_match/a.h": ""}, "klotan_match (folder src/game/klotan_match)"),
            ("a glossary term joined to a plain word", {"src/ui/outgameobject/a.h": ""}, None),
        ]
        for name, files, message in cases:
            with self.subTest(name):
                code, out = self.run_on(files, map_text())
                if message is None:
                    self.assertEqual(code, 0, out)
                    continue
                self.assertEqual(code, 1, out)
                self.assertIn(f"{message} is not in the glossary", out)

    def test_outgame_is_no_pair_of_plain_words(self):
        glossary = GLOSSARY.replace("| outgame | everything outside a match |\n", "")
        code, out = self.run_on({}, map_text(glossary=glossary))
        self.assertEqual(code, 1, out)
        self.assertIn("OutGameStandins", out)

    def test_a_glossary_term_the_tree_no_longer_uses_fails(self):
        glossary = GLOSSARY + "| Pelm, `rir` | the effect runtime |\n"
        code, out = self.run_on({"src/app/effects.cpp": "// rir jobs\n"},
                                map_text(glossary=glossary))
        self.assertEqual(code, 1, out)
        self.assertIn("glossary term Pelm is not used in the tree", out)
        self.assertNotIn("term rir", out)

    def test_a_map_without_its_sections_fails(self):
        cases = [("## Libraries", "## Library list", "no '## Libraries' section"),
                 ("## Glossary", "## Words", "no '## Glossary' section")]
        for old, new, message in cases:
            with self.subTest(new):
                code, out = self.run_on({}, map_text().replace(old, new))
                self.assertEqual(code, 1, out)
                self.assertIn(message, out)


if __name__ == "__main__":
    unittest.main()
