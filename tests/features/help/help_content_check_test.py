#!/usr/bin/env python3
"""The content check passes on the application's files and fails on copies that break the structure.

  help_content_check_test.py <checker> <manual content dir> <legal content dir>
"""
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKER, MANUAL, LEGAL = (pathlib.Path(argument) for argument in sys.argv[1:4])


def languages(directory, document):
    return sorted(path.stem.split("_")[1] for path in directory.glob(f"{document}_*.json"))


def run(kind, directory, languages):
    return subprocess.run([sys.executable, str(CHECKER), kind, str(directory), *languages],
                          capture_output=True, text=True)


class ContentCheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.folder)

    def copy_of(self, source, name):
        return json.loads((source / name).read_text(encoding="utf-8"))

    def write(self, name, document):
        (self.folder / name).write_text(json.dumps(document, ensure_ascii=False), encoding="utf-8")

    def test_the_application_content_passes(self):
        for kind, directory, document in (("manual", MANUAL, "manual"), ("legal", LEGAL, "terms")):
            present = languages(directory, document)
            self.assertIn("es", present)
            result = run(kind, directory, present)
            self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_broken_manual_copy_fails(self):
        def drop_topic(document):
            document["sections"][4]["topics"].pop()

        def extra_step(document):
            document["sections"][0]["topics"][1]["steps"].append("Un paso más.")

        def other_roles(document):
            document["sections"][2]["topics"][0]["roles"] = ["manager", "admin", "cashier"]

        def moved_section(document):
            sections = document["sections"]
            sections[0], sections[1] = sections[1], sections[0]

        def empty_tip(document):
            document["sections"][0]["topics"][0]["tips"][0] = " "

        spanish = self.copy_of(MANUAL, "manual_es.json")
        for fault in (drop_topic, extra_step, other_roles, moved_section, empty_tip):
            with self.subTest(fault.__name__):
                self.write("manual_es.json", spanish)
                broken = self.copy_of(MANUAL, "manual_en.json")
                fault(broken)
                self.write("manual_en.json", broken)
                result = run("manual", self.folder, ["es", "en"])
                self.assertEqual(result.returncode, 1)
                self.assertIn("manual_en", result.stderr)

    def test_texts_equal_to_spanish_need_an_entry_with_a_reason_in_the_allow_list(self):
        spanish = self.copy_of(MANUAL, "manual_es.json")
        self.write("manual_es.json", spanish)
        english = self.copy_of(MANUAL, "manual_en.json")
        english["sections"][0]["topics"][0]["steps"][1] = spanish["sections"][0]["topics"][0]["steps"][1]
        self.write("manual_en.json", english)
        (self.folder / "same_as_spanish").mkdir()
        allow_list = self.folder / "same_as_spanish" / "en.json"
        name = "manual/gettingStarted/1/step 2"
        cases = (
            ({}, f"en: {name} equals its Spanish text"),
            ({name: "a name"}, None),
            ({name: " "}, f"{name} gives no reason"),
            ({name: "a name", "manual/gettingStarted/2/title": "stays"}, "differs from Spanish now; the entry is stale"),
            ({name: "a name", "manual/nowhere/title": "stays"}, "manual/nowhere/title names no text"),
        )
        for entries, fault in cases:
            with self.subTest(entries=entries):
                allow_list.write_text(json.dumps(entries), encoding="utf-8")
                result = run("manual", self.folder, ["es", "en"])
                if fault is None:
                    self.assertEqual(result.returncode, 0, result.stderr)
                else:
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(fault, result.stderr)

    def test_a_missing_language_file_fails(self):
        self.write("manual_es.json", self.copy_of(MANUAL, "manual_es.json"))
        result = run("manual", self.folder, ["es", "de"])
        self.assertEqual(result.returncode, 1)
        self.assertIn("manual_de.json: missing", result.stderr)

    def test_a_legal_document_with_a_section_too_few_or_misnumbered_fails(self):
        for name in ("terms_es.json", "privacy_es.json"):
            self.write(name, self.copy_of(LEGAL, name))
        terms = self.copy_of(LEGAL, "terms_es.json")
        terms["sections"].pop()
        self.write("terms_es.json", terms)
        privacy = self.copy_of(LEGAL, "privacy_es.json")
        privacy["sections"][2]["title"] = "Almacenamiento local"
        self.write("privacy_es.json", privacy)
        result = run("legal", self.folder, ["es"])
        self.assertEqual(result.returncode, 1)
        self.assertIn("terms_es: 12 sections where 13 are due", result.stderr)
        self.assertIn("privacy_es section 3", result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
