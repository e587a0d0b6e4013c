#!/usr/bin/env python3
"""The unity include check on a batch of two sources, the second leaning on the first's include."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.environ["BRIXO_UNITY_CHECK"]


class UnityIncludesCheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        root = self.folder.name
        self.source = os.path.join(root, "src")
        self.build = os.path.join(root, "build")
        os.makedirs(self.source)
        os.makedirs(os.path.join(self.build, "lib_unity"))
        self.write("src/helper.h", "#pragma once\ninline int helper() { return 1; }\n")
        self.write("src/first.cpp", '#include "helper.h"\nint first() { return helper(); }\n')
        batch = os.path.join(self.build, "lib_unity", "unity_0.cpp")
        self.write(batch, '#include "../../src/first.cpp"\n#include "../../src/second.cpp"\n')
        command = f"c++ -std=c++20 -I{self.source} -o lib.o -c {batch}"
        self.write("build/compile_commands.json",
                   json.dumps([{"directory": self.build, "command": command, "file": batch}]))

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        with open(os.path.join(self.folder.name, path), "w") as file:
            file.write(text)

    def check(self):
        return subprocess.run([sys.executable, CHECK, self.build], capture_output=True, text=True)

    def test_a_source_that_leans_on_its_neighbours_include_fails(self):
        self.write("src/second.cpp", "int second() { return helper() + 1; }\n")
        result = self.check()
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn("FAILS ALONE: " + os.path.join(self.source, "second.cpp"), result.stdout)
        self.assertIn("helper", result.stdout)

    def test_a_source_that_includes_what_it_uses_passes(self):
        self.write("src/second.cpp", '#include "helper.h"\nint second() { return helper() + 1; }\n')
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
