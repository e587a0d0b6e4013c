#!/usr/bin/env python3
"""Runs the text generator on small text sets: it must refuse the faulty ones with a clear message and
accept what a translation may do (reorder or leave out arguments, give the forms its plural rules need)."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = sys.argv.pop(1) if len(sys.argv) > 1 else "tools/codegen/gen_l10n.py"

SOURCE = {
    "commonAccept": "Aceptar",
    "sNombre": "Nombre *",
    "sPrecio": "Precio: ",
    "sLineas": "Uno\nDos",
    "sArg0Arg1": "{a} de {b}",
    "@sArg0Arg1": {"placeholders": {"a": {"type": "String"}, "b": {"type": "int"}}},
    "itemsCount": "{count, plural, one{1 item} other{{count} items}}",
    "@itemsCount": {"placeholders": {"count": {"type": "int", "format": "compact"}}},
}
ENGLISH = {
    "commonAccept": "Accept",
    "sNombre": "Name *",
    "sPrecio": "Price: ",
    "sLineas": "One\nTwo",
    "sArg0Arg1": "{b} of {a}",
    "itemsCount": "{count, plural, one{one item} other{{count} items}}",
}


RUSSIAN_NO_FEW = "{count, plural, =1{1 товар} one{{count} товар} many{{count} товаров} other{{count} товара}}"
RUSSIAN_NO_MANY = "{count, plural, =1{1 товар} one{{count} товар} few{{count} товара} other{{count} товара}}"

RUSSIAN = {**ENGLISH, "itemsCount": "{count, plural, =1{один товар} one{{count} товар} few{{count} товара} "
                                    "many{{count} товаров} other{{count} товара}}"}
FRENCH = {**ENGLISH, "itemsCount": "{count, plural, =1{un article} one{{count} article} other{{count} articles}}"}
JAPANESE = {**ENGLISH, "itemsCount": "{count}件"}
# A valid file for every language; each case changes or removes only the files it is about.
EVERY = {"es": SOURCE, "en": ENGLISH, "it": ENGLISH, "de": ENGLISH, "fr": FRENCH, "pt": FRENCH, "ru": RUSSIAN,
         "ja": JAPANESE, "zh": JAPANESE}


def every(**files):
    """The valid set of all languages with the given files changed (None removes one)."""
    return changed(EVERY, **files)


def changed(base, **entries):
    result = dict(base)
    for key, value in entries.items():
        if value is None:
            del result[key]
        else:
            result[key] = value
    return result


class GeneratorTest(unittest.TestCase):
    def run_generator(self, files):
        with tempfile.TemporaryDirectory() as texts, tempfile.TemporaryDirectory() as out:
            for lang, content in files.items():
                with open(os.path.join(texts, f"{lang}.json"), "w", encoding="utf-8") as f:
                    json.dump(content, f, ensure_ascii=False)
            done = subprocess.run([sys.executable, GENERATOR, "--out-dir", out, texts],
                                  capture_output=True, text=True)
            generated = sorted(os.listdir(os.path.join(out, "core", "l10n"))) if done.returncode == 0 else []
            return done, generated

    def test_refuses_faulty_texts(self):
        cases = [
            ("missing key", every(en=changed(ENGLISH, sPrecio=None)),
             "en.json: missing key 'sPrecio'"),
            ("unknown key", every(en=changed(ENGLISH, sOtro="Other")),
             "en.json: unknown key 'sOtro'"),
            ("stray parameter", every(en=changed(ENGLISH, sArg0Arg1="{b} of {c}")),
             "en.json: 'sArg0Arg1' uses parameter 'c' outside its signature"),
            ("parameter in a plain text", every(en=changed(ENGLISH, commonAccept="{x}")),
             "en.json: 'commonAccept' uses parameter 'x' outside its signature"),
            ("plural without other", every(en=changed(ENGLISH, itemsCount="{count, plural, one{1 item}}")),
             "plural selection on 'count' has no \"other\" form"),
            ("plural without other in the source",
             every(es=changed(SOURCE, itemsCount="{count, plural, one{1 item} many{{count} items}}")),
             "es.json: 'itemsCount'"),
            ("plural on a text", every(es=changed(SOURCE, sArg0Arg1="{a, plural, other{x}} {b}")),
             "selects a plural on 'a', which is a String"),
            ("unbalanced brace", every(en=changed(ENGLISH, sPrecio="Price} ")),
             "en.json: 'sPrecio': unbalanced '}'"),
            ("unknown plural form", every(en=changed(ENGLISH, itemsCount="{count, plural, single{1} other{n}}")),
             "unknown plural form 'single'"),
            ("signature outside es", every(en=changed(ENGLISH, **{"@sPrecio": {}})),
             "en.json: '@sPrecio': signatures belong in es.json only"),
            ("unknown type", every(es=changed(SOURCE, **{"@sArg0Arg1": {"placeholders": {"a": {"type": "Date"}}}})),
             "parameter 'a' has unknown type 'Date'"),
            ("lost line break", every(en=changed(ENGLISH, sLineas="One Two")),
             "en.json: 'sLineas' has 0 line breaks, the Spanish text has 1"),
            ("lost required mark", every(en=changed(ENGLISH, sNombre="Name*")),
             "en.json: 'sNombre' must end with \" *\""),
            ("lost trailing blank", every(en=changed(ENGLISH, sPrecio="Price:")),
             "en.json: 'sPrecio' ends with '', the Spanish text with ' '"),
            ("added leading blank", every(en=changed(ENGLISH, commonAccept=" Accept")),
             "en.json: 'commonAccept' starts with ' '"),
            ("full-width colon outside ja and zh", every(en=changed(ENGLISH, sPrecio="Price：")),
             "en.json: 'sPrecio' ends with ''"),
            ("full-width colon for the trailing blank", every(ja=changed(ENGLISH, sPrecio="価格：")),
             "ja.json: 'sPrecio' ends with ''"),
            ("Russian plural without few", every(ru=changed(ENGLISH, itemsCount=RUSSIAN_NO_FEW)),
             "ru.json: 'itemsCount' has no \"few\" form"),
            ("Russian plural without many", every(ru=changed(ENGLISH, itemsCount=RUSSIAN_NO_MANY)),
             "ru.json: 'itemsCount' has no \"many\" form"),
            ("category the language lacks",
             every(ja=changed(ENGLISH, itemsCount="{count, plural, one{1件} other{{count}件}}")),
             "ja.json: 'itemsCount' has a \"one\" form, a category that ja does not use"),
            ("French one form without its count",
             every(fr=changed(ENGLISH, itemsCount="{count, plural, one{un article} other{{count} articles}}")),
             "fr.json: 'itemsCount': its \"one\" form also serves 0 and must show the count"),
            ("no Spanish file", every(es=None), "Spanish is the source language"),
            ("missing language file", every(de=None), "de.json is missing: every language answers from its own file"),
        ]
        for name, files, message in cases:
            with self.subTest(name):
                done, _ = self.run_generator(files)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertIn(message, done.stderr)

    def test_reports_every_problem_at_once(self):
        done, _ = self.run_generator(every(en=changed(ENGLISH, sPrecio=None, commonAccept=None)))
        self.assertEqual(done.returncode, 1)
        self.assertIn("missing key 'sPrecio'", done.stderr)
        self.assertIn("missing key 'commonAccept'", done.stderr)

    def test_refuses_a_repeated_key(self):
        with tempfile.TemporaryDirectory() as texts, tempfile.TemporaryDirectory() as out:
            with open(os.path.join(texts, "es.json"), "w", encoding="utf-8") as f:
                f.write('{"commonAccept": "Aceptar", "commonAccept": "Vale"}')
            done = subprocess.run([sys.executable, GENERATOR, "--out-dir", out, texts],
                                  capture_output=True, text=True)
        self.assertEqual(done.returncode, 1)
        self.assertIn("duplicate key 'commonAccept'", done.stderr)

    def test_accepts_what_a_translation_may_do(self):
        japanese = changed(JAPANESE, sArg0Arg1="{b}件", sPrecio="価格: ", sNombre="名前 *")
        done, generated = self.run_generator(every(ja=japanese))
        self.assertEqual(done.returncode, 0, done.stderr)
        expected = ["app_localizations.h", "app_localizations_registry.cpp", "l10n_texts.h",
                    *(f"app_localizations_{lang}.cpp" for lang in EVERY)]
        self.assertEqual(generated, sorted(expected))


if __name__ == "__main__":
    unittest.main()
