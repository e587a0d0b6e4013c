#!/usr/bin/env python3
"""No text of a translated language equals its Spanish text unless that language's allow-list names the key
with a reason; an entry whose text no longer equals the Spanish is stale and fails too.

Usage: same_as_spanish_test.py TEXTS_DIR ALLOW_LIST_DIR"""
import json
import os
import sys
import unittest

TRANSLATED = ["de", "fr", "it", "pt", "ru", "ja", "zh"]
TEXTS_DIR, ALLOW_LIST_DIR = (sys.argv.pop(1), sys.argv.pop(1)) if len(sys.argv) > 2 else \
    ("src/core/l10n/texts", "src/core/l10n/same_as_spanish")


def read(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def allow_list(lang):
    path = os.path.join(ALLOW_LIST_DIR, f"{lang}.json")
    return read(path) if os.path.exists(path) else {}


class SameAsSpanishTest(unittest.TestCase):
    def setUp(self):
        source = read(os.path.join(TEXTS_DIR, "es.json"))
        self.spanish = {k: v for k, v in source.items() if not k.startswith("@")}
        self.languages = [lang for lang in TRANSLATED if os.path.exists(os.path.join(TEXTS_DIR, f"{lang}.json"))]

    def test_every_text_equal_to_spanish_is_allowed(self):
        for lang in self.languages:
            with self.subTest(lang):
                texts = read(os.path.join(TEXTS_DIR, f"{lang}.json"))
                allowed = allow_list(lang)
                untranslated = sorted(k for k, v in self.spanish.items() if texts.get(k) == v and k not in allowed)
                self.assertEqual(untranslated, [], f"{lang}: equal to the Spanish text and not in {lang}.json's list")

    def test_every_entry_is_current_and_explained(self):
        for lang in TRANSLATED:
            allowed = allow_list(lang)
            if not allowed:
                continue
            with self.subTest(lang):
                self.assertIn(lang, self.languages, f"an allow-list for {lang} without {lang}.json")
                texts = read(os.path.join(TEXTS_DIR, f"{lang}.json"))
                for key, reason in allowed.items():
                    self.assertIn(key, self.spanish, f"{lang}: '{key}' is not a key")
                    self.assertEqual(texts[key], self.spanish[key], f"{lang}: '{key}' is translated; drop its entry")
                    self.assertTrue(isinstance(reason, str) and reason.strip(), f"{lang}: '{key}' gives no reason")


if __name__ == "__main__":
    unittest.main()
