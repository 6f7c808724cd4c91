#!/usr/bin/env python3
"""Runs the layering check on small trees and checks what it accepts and refuses."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layering.py"


class LayeringCheckTest(unittest.TestCase):
    def run_on(self, files):
        """Writes {path: text} below a fresh root beside a copy of the script and runs it."""
        with tempfile.TemporaryDirectory() as root:
            root = pathlib.Path(root)
            (root / "scripts").mkdir()
            shutil.copy(SCRIPT, root / "scripts")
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


if __name__ == "__main__":
    unittest.main()
