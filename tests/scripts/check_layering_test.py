#!/usr/bin/env python3
"""Runs the layering check on small trees and checks what it accepts and refuses."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layering.py"


class LayeringCheckTest(unittest.TestCase):
    def run_on(self, files, table_change=None):
        """Writes {path: text} below a fresh root beside a copy of the script and runs it;
        table_change (old, new) edits the copy's text first."""
        with tempfile.TemporaryDirectory() as root:
            root = pathlib.Path(root)
            (root / "scripts").mkdir()
            script = SCRIPT.read_text()
            if table_change is not None:
                self.assertIn(table_change[0], script)
                script = script.replace(*table_change)
            (root / "scripts" / SCRIPT.name).write_text(script)
            for path, text in files.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text)
            result = subprocess.run([sys.executable, str(root / "scripts" / SCRIPT.name)],
                                    capture_output=True, text=True)
            return result.returncode, result.stdout + result.stderr

    def test_downward_and_same_layer_includes_pass(self):
        code, out = self.run_on({
            "engine/core/a.h": "",
            "src/game/gumo/b.h": '#include "engine/core/a.h"\n',
            "src/game/gumo/b.cpp": '#include "src/game/gumo/b.h"\n#include <vector>\n',
            "tests/src/game/gumo/b_test.cpp": '#include "src/game/gumo/b.h"\n',
        })
        self.assertEqual(code, 0, out)

    def test_upward_includes_fail_and_name_both_files(self):
        cases = [
            ("engine/core/a.cpp", "src/game/mode/m.h"),
            ("src/game/gumo/g.cpp", "src/game/klotan/k.h"),
            ("tests/engine/core/a_test.cpp", "src/game/state/s.h"),
        ]
        for source, header in cases:
            with self.subTest(source=source):
                code, out = self.run_on({header: "", source: f'#include "{header}"\n'})
                self.assertEqual(code, 1, out)
                self.assertIn(f"{source}: includes {header}", out)

    def test_tests_may_use_fixture_code_of_any_layer(self):
        code, out = self.run_on({
            "tools/pactool/writer.h": "",
            "tests/engine/core/a_test.cpp": '#include "tools/pactool/writer.h"\n',
        })
        self.assertEqual(code, 0, out)

    def test_unknown_folder_asks_for_its_layer(self):
        code, out = self.run_on({"src/newthing/n.cpp": ""})
        self.assertEqual(code, 1, out)
        self.assertIn("add them to LAYERS", out)
        self.assertIn("src/newthing", out)


    def test_include_cycles_between_libraries_fail_and_print_the_cycle(self):
        cases = [
            ("two folders of one layer",
             {"src/system/a.h": '#include "src/graphic/b.h"\n',
              "src/graphic/b.h": '#include "src/system/a.h"\n'},
             ["src/graphic -> src/system -> src/graphic",
              "src/graphic/b.h: includes src/system/a.h",
              "src/system/a.h: includes src/graphic/b.h"]),
            ("three folders round",
             {"src/msg/m.h": '#include "src/system/s.h"\n',
              "src/system/s.h": '#include "src/util/u.h"\n',
              "src/util/u.h": '#include "src/msg/m.h"\n'},
             ["src/msg -> src/system -> src/util -> src/msg"]),
            # A file entered by its path belongs to the library of the folder it maps to, so
            # the rule bases and the blob rules meet in a cycle through such a file.
            ("through a file built by another folder's library",
             {"src/game/gumo/field/field_base.h": '#include "src/game/gumo/gumo_score.h"\n',
              "src/game/gumo/gumo_score.h": '#include "src/game/gumo/field/field_base.h"\n'},
             ["src/game/blob_rules -> src/game/gumo -> src/game/blob_rules"]),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                code, out = self.run_on(files)
                self.assertEqual(code, 1, out)
                self.assertIn("include cycle between libraries", out)
                for line in expected:
                    self.assertIn(line, out)

    def test_includes_one_way_between_libraries_of_a_layer_pass(self):
        code, out = self.run_on({
            "src/system/a.h": "",
            "src/graphic/b.h": '#include "src/system/a.h"\n',
            "src/msg/c.cpp": '#include "src/graphic/b.h"\n#include "src/system/a.h"\n',
            # Tests are no library: a test including its own and another folder closes no cycle.
            "tests/src/system/a_test.cpp": '#include "src/graphic/b.h"\n',
        })
        self.assertEqual(code, 0, out)

    def test_a_known_cycle_passes(self):
        # The pair is entered as known in the copy of the table only.
        known = ("KNOWN_CYCLES = set()",
                 'KNOWN_CYCLES = {\n    frozenset({"src/overlay/klotan2p", "src/overlay/klotan8p"}),\n}')
        code, out = self.run_on({
            "src/overlay/klotan2p/a.h": '#include "src/overlay/klotan8p/b.h"\n',
            "src/overlay/klotan8p/b.h": '#include "src/overlay/klotan2p/a.h"\n',
        }, table_change=known)
        self.assertEqual(code, 0, out)

    def test_the_four_block_rules_build_without_the_blob_rules(self):
        cases = [
            ("src/game/blob_rules/field/ice.h", 1),
            # A blob-rule file whose known path sits beside the bases.
            ("src/game/gumo/gumo_score.h", 1),
            ("src/game/gumo/field/gumo_field_base.h", 0),
        ]
        for header, expected in cases:
            with self.subTest(header=header):
                code, out = self.run_on({header: "",
                                         "src/game/klotan/k.cpp": f'#include "{header}"\n'})
                self.assertEqual(code, expected, out)
                if expected:
                    self.assertIn("src/game/klotan builds without src/game/blob_rules", out)

    def test_tests_of_a_file_entry_belong_to_its_library(self):
        cases = [
            ("tests/src/system/input_test_support.h", 0),
            ("tests/src/system/input_test.cpp", 0),
            ("tests/src/system/task_test.cpp", 1),
        ]
        for test_file, expected in cases:
            with self.subTest(test_file=test_file):
                code, out = self.run_on({"src/system/win/input_win.h": "",
                                         test_file: '#include "src/system/win/input_win.h"\n'})
                self.assertEqual(code, expected, out)

    def test_a_layer_that_is_not_a_whole_number_or_folder_fails(self):
        cases = [('"src/msg": 4,', '"src/msg": 4.5,', "a layer is a whole subsystem number"),
                 ('"src/msg": 4,', '"src/msg": "src/nowhere",', "not a folder with a layer")]
        for old, new, message in cases:
            with self.subTest(new=new):
                code, out = self.run_on({"src/msg/m.h": ""}, table_change=(old, new))
                self.assertEqual(code, 1, out)
                self.assertIn(message, out)


if __name__ == "__main__":
    unittest.main()
