#!/usr/bin/env python3
"""The layering check on small made-up trees: what it must refuse and what it must let through."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layers.py")
FLOORS = """
1 src/Low
2 src/High
3 app/Pages
3 app/Other
4 app/Top
"""


def make_tree(root, files):
    for path, text in {"docs/floors.txt": FLOORS, **files}.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as out:
            out.write(text)


def check(files):
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, files)
        run = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return run.returncode, run.stdout


class LayersCheck(unittest.TestCase):
    def test_downward_includes_and_links_pass(self):
        code, out = check({
            "src/Low/Record.h": "#pragma once\n",
            "src/High/Engine.h": '#include "Low/Record.h"\n#include <vector>\n',
            "app/Pages/Page.cpp": '#include "Engine.h"\n#include "Low/Record.h"\n',
            "app/Pages/CMakeLists.txt": "add_library(pages STATIC Page.cpp)\n",
            "app/Top/CMakeLists.txt": "add_library(top STATIC Main.cpp)\n"
                                      "target_link_libraries(top PUBLIC pages)\n",
            "app/Top/Main.cpp": '#include "Page.h"\n',
        })
        self.assertEqual(code, 0, out)

    def test_each_kind_of_upward_or_sideways_reference_is_named_with_its_line(self):
        cases = {
            "upward include": ({"src/Low/Record.h": '// a record\n#include "High/Engine.h"\n',
                                "src/High/Engine.h": ""}, "src/Low/Record.h:2: includes src/High/Engine.h"),
            "relative include": ({"src/Low/Record.h": '#include "../High/Engine.h"\n',
                                  "src/High/Engine.h": ""}, "src/Low/Record.h:1: includes src/High/Engine.h"),
            "bare include in app": ({"app/Pages/Page.cpp": '#include "Main.h"\n', "app/Top/Main.h": ""},
                                    "app/Pages/Page.cpp:1: includes app/Top/Main.h"),
            "sideways include": ({"app/Pages/Page.cpp": '#include "Other.h"\n', "app/Other/Other.h": ""},
                                 "app/Pages/Page.cpp:1: includes app/Other/Other.h"),
            "upward link": ({"app/Pages/CMakeLists.txt": "add_library(pages STATIC Page.cpp)\n\n"
                                                         "target_link_libraries(pages\n  PUBLIC top)\n",
                             "app/Top/CMakeLists.txt": "add_library(top STATIC Main.cpp)\n"},
                            "app/Pages/CMakeLists.txt:3: pages links top"),
            "folder without a floor": ({"src/Stray/Thing.cpp": ""}, "src/Stray/Thing.cpp: its folder has no floor"),
            "bare name of two files": ({"app/Top/Main.cpp": '#include "Same.h"\n', "app/Pages/Same.h": "",
                                        "app/Other/Same.h": ""}, "app/Top/Main.cpp:1: Same.h could name any of"),
        }
        for name, (files, expected) in cases.items():
            with self.subTest(name):
                code, out = check(files)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_a_subfolder_without_a_row_is_part_of_its_parents_floor(self):
        code, out = check({"src/High/Inner/Part.h": '#include "High/Engine.h"\n',
                           "src/High/Engine.h": '#include "High/Inner/Part.h"\n'})
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
