#!/usr/bin/env python3
"""Generates the AppLocalizations interface and one implementation per language from the text files.

Usage: gen_l10n.py --out-dir DIR TEXTS_DIR

TEXTS_DIR holds <code>.json for each of the nine interface languages, and every one is required: each
language answers from its own file. es.json is the only file that declares the signatures of messages
("@key" entries). Every other file must give a text for exactly
the keys of es.json. The generator refuses (exit status 1, one line per problem) any file with a missing
or unknown key, a parameter outside its key's signature, a plural selection without an "other" form or
without a form for each plural category that ICU's rules give the language for whole counts, a category
form whose count the text does not show while that category holds counts other than 1, or a whole text
whose line breaks, " *" ending or outer blanks differ from the Spanish.

Outputs (under DIR/core/l10n/):
  app_localizations.h             the interface: one pure virtual accessor per key
  app_localizations_<code>.cpp    the implementation of each language
  app_localizations_registry.cpp  newAppLocalizations(): which implementation answers each language
  l10n_texts.h                    L10nTexts: the QML view of one instance, a property per key
"""

import argparse
import ctypes
import ctypes.util
import json
import os
import re
import sys
from dataclasses import dataclass, field
from functools import cache

# Enumeration order of AppLanguage (system first is not a text language).
LANGUAGES = ["es", "en", "fr", "it", "pt", "ru", "ja", "zh", "de"]
SOURCE_LANGUAGE = "es"

CPP_PARAM_TYPES = {
    "int": "qint64",
    "double": "double",
    "num": "double",
    "String": "const QString&",
    "Object": "const QVariant&",
}
COMPACT_TYPES = {"int", "num"}
PLURAL_CATEGORIES = ["zero", "one", "two", "few", "many", "other"]
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
EXACT_SELECTOR = re.compile(r"=(\d+)")


class TextError(Exception):
    pass


# ----------------------------------------------------------------------------- ICU plural rules

# Whole counts below this bound take every category a shop's counts need; the "many" that some
# languages give to whole millions is left to the "other" form, as the runtime does.
PLURAL_SAMPLE_COUNTS = range(0, 1000)


@cache
def icu_plural_select():
    """uplrules_open/uplrules_select of the ICU the application links, through its versioned C names."""
    library = ctypes.util.find_library("icui18n")
    version = re.search(r"\.so\.(\d+)", library or "")
    if not version:
        raise TextError("cannot find ICU's libicui18n to read the plural rules")
    icu = ctypes.CDLL(library)
    open_rules = getattr(icu, f"uplrules_open_{version.group(1)}")
    open_rules.restype = ctypes.c_void_p
    open_rules.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
    select = getattr(icu, f"uplrules_select_{version.group(1)}")
    select.restype = ctypes.c_int32
    select.argtypes = [ctypes.c_void_p, ctypes.c_double, ctypes.c_void_p, ctypes.c_int32,
                       ctypes.POINTER(ctypes.c_int)]
    return open_rules, select


@cache
def plural_counts(lang):
    """Category -> the sample whole counts that ICU's plural rules of the language put in it."""
    open_rules, select = icu_plural_select()
    status = ctypes.c_int(0)
    rules = open_rules(lang.encode(), ctypes.byref(status))
    if status.value > 0 or not rules:
        raise TextError(f"ICU has no plural rules for '{lang}'")
    counts = {}
    buffer = (ctypes.c_uint16 * 16)()
    for count in PLURAL_SAMPLE_COUNTS:
        length = select(rules, float(count), buffer, len(buffer), ctypes.byref(status))
        counts.setdefault("".join(map(chr, buffer[:length])), []).append(count)
    return counts


# ----------------------------------------------------------------------------- template parsing


@dataclass
class Literal:
    text: str


@dataclass
class Placeholder:
    name: str


@dataclass
class Plural:
    name: str
    forms: dict  # selector ("=1", "one", "other", ...) -> list of nodes


class TemplateParser:
    """Parses "{name}" placeholders and "{name, plural, sel{...} ...}" selections."""

    def __init__(self, text):
        self.text = text
        self.pos = 0

    def parse(self):
        nodes = self.nodes(nested=False)
        return nodes

    def fail(self, message):
        raise TextError(f"{message} at offset {self.pos} of {json.dumps(self.text, ensure_ascii=False)}")

    def nodes(self, nested):
        result = []
        literal = []
        while self.pos < len(self.text):
            ch = self.text[self.pos]
            if ch == "{":
                if literal:
                    result.append(Literal("".join(literal)))
                    literal = []
                result.append(self.argument(nested))
            elif ch == "}":
                if not nested:
                    self.fail("unbalanced '}'")
                break
            else:
                literal.append(ch)
                self.pos += 1
        if literal:
            result.append(Literal("".join(literal)))
        return result

    def skip_blanks(self):
        while self.pos < len(self.text) and self.text[self.pos].isspace():
            self.pos += 1

    def identifier(self):
        match = IDENTIFIER.match(self.text, self.pos)
        if not match:
            self.fail("expected a parameter name")
        self.pos = match.end()
        return match.group(0)

    def expect(self, ch):
        if self.pos >= len(self.text) or self.text[self.pos] != ch:
            self.fail(f"expected '{ch}'")
        self.pos += 1

    def argument(self, nested):
        self.expect("{")
        self.skip_blanks()
        name = self.identifier()
        self.skip_blanks()
        if self.pos < len(self.text) and self.text[self.pos] == "}":
            self.pos += 1
            return Placeholder(name)
        self.expect(",")
        self.skip_blanks()
        kind = self.identifier()
        if kind != "plural":
            self.fail(f"unsupported selection '{kind}' (only 'plural')")
        if nested:
            self.fail("nested plural selections are not supported")
        self.skip_blanks()
        self.expect(",")
        forms = {}
        while True:
            self.skip_blanks()
            if self.pos >= len(self.text):
                self.fail("unterminated plural selection")
            if self.text[self.pos] == "}":
                self.pos += 1
                break
            selector = self.selector()
            if selector in forms:
                self.fail(f"repeated plural form '{selector}'")
            self.skip_blanks()
            self.expect("{")
            forms[selector] = self.nodes(nested=True)
            self.expect("}")
        if "other" not in forms:
            raise TextError(f"plural selection on '{name}' has no \"other\" form")
        return Plural(name, forms)

    def selector(self):
        match = EXACT_SELECTOR.match(self.text, self.pos)
        if match:
            self.pos = match.end()
            return match.group(0)
        word = self.identifier()
        if word not in PLURAL_CATEGORIES:
            self.fail(f"unknown plural form '{word}'")
        return word


def used_names(nodes):
    for node in nodes:
        if isinstance(node, Placeholder):
            yield node.name
        elif isinstance(node, Plural):
            yield node.name
            for form in node.forms.values():
                yield from used_names(form)


# ----------------------------------------------------------------------------- loading and checks


@dataclass
class Param:
    name: str
    kind: str
    compact: bool


@dataclass
class Key:
    name: str
    params: list = field(default_factory=list)  # list of Param, in positional order

    def param(self, name):
        return next((p for p in self.params if p.name == name), None)


def load_json(path):
    def no_duplicates(pairs):
        seen = {}
        for k, v in pairs:
            if k in seen:
                raise TextError(f"{os.path.basename(path)}: duplicate key '{k}'")
            seen[k] = v
        return seen

    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f, object_pairs_hook=no_duplicates)
    except json.JSONDecodeError as e:
        raise TextError(f"{os.path.basename(path)}: invalid JSON: {e}") from e


def read_signature(key, meta):
    if not isinstance(meta, dict) or not isinstance(meta.get("placeholders"), dict):
        raise TextError(f"es.json: '@{key}' must hold a \"placeholders\" object")
    params = []
    for name, spec in meta["placeholders"].items():
        if not IDENTIFIER.fullmatch(name):
            raise TextError(f"es.json: '@{key}': bad parameter name '{name}'")
        kind = spec.get("type") if isinstance(spec, dict) else None
        if kind not in CPP_PARAM_TYPES:
            raise TextError(f"es.json: '@{key}': parameter '{name}' has unknown type {kind!r}")
        fmt = spec.get("format")
        if fmt not in (None, "compact"):
            raise TextError(f"es.json: '@{key}': parameter '{name}' has unknown format {fmt!r}")
        if fmt == "compact" and kind not in COMPACT_TYPES:
            raise TextError(f"es.json: '@{key}': the compact format needs an int or num, not {kind}")
        params.append(Param(name, kind, fmt == "compact"))
    if not params:
        raise TextError(f"es.json: '@{key}' declares no placeholders")
    return params


def read_keys(source):
    keys = []
    for name, value in source.items():
        if name.startswith("@"):
            if name[1:] not in source:
                raise TextError(f"es.json: '{name}' describes no key")
            continue
        if not IDENTIFIER.fullmatch(name):
            raise TextError(f"es.json: '{name}' is not a valid key name")
        key = Key(name)
        if f"@{name}" in source:
            key.params = read_signature(name, source[f"@{name}"])
        keys.append(key)
    return keys


def check_template(lang, key, nodes):
    problems = []
    for name in sorted(set(used_names(nodes))):
        if key.param(name) is None:
            problems.append(f"{lang}.json: '{key.name}' uses parameter '{name}' outside its signature")

    for node in nodes:
        if isinstance(node, Plural):
            param = key.param(node.name)
            if param is not None and param.kind not in COMPACT_TYPES:
                problems.append(
                    f"{lang}.json: '{key.name}' selects a plural on '{node.name}', which is a {param.kind}")
            problems += check_plural_forms(lang, key, node)
    return problems


def check_plural_forms(lang, key, plural):
    """A form for each category of the language's rules, and a count wherever a form serves several."""
    where = f"{lang}.json: '{key.name}'"
    counts = plural_counts(lang)
    # Exact forms may stand for a category of few counts, such as "=1" for the one of English.
    problems = [f"{where} has no \"{category}\" form, which {lang} needs for counts such as {numbers[0]}"
                for category, numbers in counts.items()
                if category not in plural.forms and not all(f"={n}" in plural.forms for n in numbers)]
    for selector, form in plural.forms.items():
        if EXACT_SELECTOR.fullmatch(selector) or selector == "other":
            continue
        numbers = counts.get(selector)
        if numbers is None:
            problems.append(f"{where} has a \"{selector}\" form, a category that {lang} does not use")
        elif numbers != [1] and plural.name not in used_names(form):
            # The one category of French holds 0, that of Russian 21: a fixed text for one item
            # belongs in an "=1" form.
            other_count = next(n for n in numbers if n != 1)
            problems.append(f"{where}: its \"{selector}\" form also serves {other_count} and must show the "
                            "count (write \"=1\" for a text of one item)")
    return problems


def outer_blanks(text):
    stripped = text.strip()
    if not stripped:
        return text, ""
    start = text.index(stripped[0])
    return text[:start], text[start + len(stripped):]


def check_whole_text(lang, key, source_text, text):
    """The shape of a whole text follows its Spanish source in every language."""
    problems = []
    where = f"{lang}.json: '{key.name}'"
    if text.count("\n") != source_text.count("\n"):
        problems.append(f"{where} has {text.count(chr(10))} line breaks, the Spanish text has "
                        f"{source_text.count(chr(10))}")
    if source_text.endswith(" *") != text.endswith(" *"):
        problems.append(f"{where} must {'' if source_text.endswith(' *') else 'not '}end with \" *\" "
                        "as the Spanish text does")
    source_lead, source_trail = outer_blanks(source_text)
    lead, trail = outer_blanks(text)
    if lead != source_lead:
        problems.append(f"{where} starts with {lead!r}, the Spanish text with {source_lead!r}")
    if trail != source_trail:
        problems.append(f"{where} ends with {trail!r}, the Spanish text with {source_trail!r}")
    return problems


def load_language(path, lang, keys, source):
    data = load_json(path)
    problems = []
    if lang != SOURCE_LANGUAGE:
        for name in data:
            if name.startswith("@"):
                problems.append(f"{lang}.json: '{name}': signatures belong in es.json only")
            elif name not in source:
                problems.append(f"{lang}.json: unknown key '{name}' (not in es.json)")
    templates = {}
    for key in keys:
        text = data.get(key.name)
        if text is None:
            problems.append(f"{lang}.json: missing key '{key.name}'")
            continue
        if not isinstance(text, str):
            problems.append(f"{lang}.json: '{key.name}' must be a text")
            continue
        try:
            nodes = TemplateParser(text).parse()
        except TextError as e:
            problems.append(f"{lang}.json: '{key.name}': {e}")
            continue
        problems += check_template(lang, key, nodes)
        problems += check_whole_text(lang, key, source[key.name], text)
        templates[key.name] = nodes
    return templates, problems


# ----------------------------------------------------------------------------- C++ emission

HEADER_NOTE = "// Generated by tools/codegen/gen_l10n.py from src/core/l10n/texts/*.json. Do not edit.\n"


def cpp_string(text):
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif ch == "\r":
            out.append("\\r")
        elif ord(ch) < 0x20:
            out.append(f"\\x{ord(ch):02x}")
        else:
            out.append(ch)
    return 'QStringLiteral("' + "".join(out) + '")'


def signature(key):
    return ", ".join(f"{CPP_PARAM_TYPES[p.kind]} {p.name}" for p in key.params)


def class_name(lang):
    return "AppLocalizations" + lang.capitalize()


def format_argument(param):
    if param.compact:
        return f"formatCompact(localeName(), {param.name})"
    if param.kind == "int":
        return f"formatInt({param.name})"
    if param.kind in ("double", "num"):
        return f"formatReal({param.name})"
    if param.kind == "Object":
        return f"formatObject({param.name})"
    return param.name


def concat(key, nodes, plural_vars):
    parts = []
    for node in nodes:
        if isinstance(node, Literal):
            parts.append(cpp_string(node.text))
        elif isinstance(node, Placeholder):
            parts.append(format_argument(key.param(node.name)))
        else:
            parts.append(plural_vars[id(node)])
    return " + ".join(parts) if parts else "QString()"


def form_conditions(plural, category_var):
    """(condition, selector) pairs in the order they are tried; "other" comes last, unconditionally."""
    count = plural.name
    ordered = []
    for selector in plural.forms:
        exact = EXACT_SELECTOR.fullmatch(selector)
        if exact:
            ordered.append((f"{count} == {exact.group(1)}", selector))
    for category in PLURAL_CATEGORIES[:-1]:
        if category in plural.forms:
            condition = f"{category_var} == PluralCategory::{category}"
            if category == "one":
                # A count of exactly one takes the one form whatever the locale's rule says.
                condition = f"{count} == 1 || {condition}"
            ordered.append((condition, category))
    ordered.append((None, "other"))
    return ordered


def emit_plural(key, plural, index):
    var = f"plural{index}"
    category_var = f"category{index}"
    conditions = form_conditions(plural, category_var)
    lines = []
    if any(sel in PLURAL_CATEGORIES for _, sel in conditions[:-1]):
        lines.append(f"    const PluralCategory {category_var} = pluralCategory(localeName(), {plural.name});")
    if len(conditions) == 1:
        lines.append(f"    const QString {var} = {concat(key, plural.forms['other'], {})};")
        return var, lines
    lines.append(f"    QString {var};")
    for i, (condition, selector) in enumerate(conditions):
        body = f"        {var} = {concat(key, plural.forms[selector], {})};"
        if condition is None:
            lines.append("    else")
        else:
            lines.append(f"    {'if' if i == 0 else 'else if'} ({condition})")
        lines.append(body)
    return var, lines


def emit_message(lang, key, nodes):
    lines = [f"QString {class_name(lang)}::{key.name}({signature(key)}) const", "{"]
    used = set(used_names(nodes))
    for param in key.params:
        if param.name not in used:
            lines.append(f"    Q_UNUSED({param.name})")
    plural_vars = {}
    for node in nodes:
        if isinstance(node, Plural):
            var, plural_lines = emit_plural(key, node, len(plural_vars))
            plural_vars[id(node)] = var
            lines += plural_lines
    lines.append(f"    return {concat(key, nodes, plural_vars)};")
    lines.append("}")
    return "\n".join(lines)


def emit_header(keys):
    out = [HEADER_NOTE, "#pragma once\n",
           "#include \"core/l10n/app_language.h\"\n",
           "#include <QString>\n#include <QVariant>\n\n#include <memory>\n",
           "namespace brixo {\n",
           "// Every text the application shows, one accessor per key. Instances are immutable and",
           "// answer from any thread; obtain them through currentL10n(), l10nForLanguage() or",
           "// lookupAppLocalizations() (core/l10n/l10n.h).",
           "class AppLocalizations {",
           "public:",
           "    explicit AppLocalizations(QString localeName) : m_localeName(std::move(localeName)) {}",
           "    virtual ~AppLocalizations() = default;",
           "    AppLocalizations(const AppLocalizations&) = delete;",
           "    AppLocalizations& operator=(const AppLocalizations&) = delete;\n",
           "    // The bare language code; plural rules and compact numbers follow it.",
           "    [[nodiscard]] const QString& localeName() const { return m_localeName; }\n"]
    for key in keys:
        out.append(f"    [[nodiscard]] virtual QString {key.name}({signature(key)}) const = 0;")
    out += ["\nprivate:", "    QString m_localeName;", "};\n",
            "// A new instance of the implementation that answers the given language (never system).",
            "[[nodiscard]] std::unique_ptr<AppLocalizations> newAppLocalizations(AppLanguage language);\n",
            "} // namespace brixo\n"]
    return "\n".join(out)


def emit_language(lang, keys, templates):
    cls = class_name(lang)
    out = [HEADER_NOTE,
           "#include \"core/l10n/app_localizations.h\"",
           "#include \"core/l10n/l10n_format.h\"\n",
           "namespace brixo {\n",
           "namespace {\n",
           f"class {cls} final : public AppLocalizations {{",
           "public:",
           "    using AppLocalizations::AppLocalizations;\n"]
    for key in keys:
        out.append(f"    QString {key.name}({signature(key)}) const override;")
    out += ["};\n"]
    for key in keys:
        nodes = templates[key.name]
        if key.params:
            out.append(emit_message(lang, key, nodes) + "\n")
        else:
            text = nodes[0].text if nodes else ""
            out.append(f"QString {cls}::{key.name}() const {{ return {cpp_string(text)}; }}")
    out += ["\n} // namespace\n",
            f"std::unique_ptr<AppLocalizations> new{cls}(const QString& localeName)",
            "{",
            f"    return std::make_unique<{cls}>(localeName);",
            "}\n",
            "} // namespace brixo\n"]
    return "\n".join(out)


def emit_registry():
    out = [HEADER_NOTE, "#include \"core/l10n/app_localizations.h\"\n", "namespace brixo {\n"]
    for lang in LANGUAGES:
        out.append(f"std::unique_ptr<AppLocalizations> new{class_name(lang)}(const QString& localeName);")
    out += ["", "std::unique_ptr<AppLocalizations> newAppLocalizations(AppLanguage language)", "{",
            "    const QString code = languageCode(language);", "    switch (language) {"]
    for lang in LANGUAGES:
        out += [f"    case AppLanguage::{lang}:", f"        return new{class_name(lang)}(code);"]
    out += ["    case AppLanguage::system:", "        break;", "    }",
            "    return newAppLocalizationsEs(languageCode(AppLanguage::es));", "}\n",
            "} // namespace brixo\n"]
    return "\n".join(out)


def qml_signature(key):
    return ", ".join(f"{CPP_PARAM_TYPES[p.kind]} {p.name}" for p in key.params)


def emit_qml_texts(keys):
    out = [HEADER_NOTE, "#pragma once\n",
           "#include \"core/l10n/app_localizations.h\"\n",
           "#include <QObject>\n#include <QtQml/qqmlregistration.h>\n",
           "namespace brixo {\n",
           "// The texts of one language for QML: plain texts are constant properties, messages are",
           "// invokables. L10n.t hands out the object of the current language, so a binding such as",
           "// `text: L10n.t.commonAccept` is re-evaluated whenever the language changes.",
           "class L10nTexts : public QObject {",
           "    Q_OBJECT",
           "    QML_ANONYMOUS"]
    for key in keys:
        if not key.params:
            out.append(f"    Q_PROPERTY(QString {key.name} READ {key.name} CONSTANT)")
    out += ["", "public:",
            "    explicit L10nTexts(const AppLocalizations& l10n, QObject* parent = nullptr)",
            "        : QObject(parent), m_l10n(l10n) {}\n",
            "    [[nodiscard]] const AppLocalizations& l10n() const { return m_l10n; }\n"]
    for key in keys:
        if not key.params:
            out.append(f"    QString {key.name}() const {{ return m_l10n.{key.name}(); }}")
    out.append("")
    for key in keys:
        if key.params:
            args = ", ".join(p.name for p in key.params)
            out.append(f"    Q_INVOKABLE QString {key.name}({qml_signature(key)}) const "
                       f"{{ return m_l10n.{key.name}({args}); }}")
    out += ["\nprivate:", "    const AppLocalizations& m_l10n;", "};\n", "} // namespace brixo\n"]
    return "\n".join(out)


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def generate(texts_dir, out_dir):
    source_path = os.path.join(texts_dir, f"{SOURCE_LANGUAGE}.json")
    if not os.path.exists(source_path):
        raise TextError(f"{source_path} is missing; Spanish is the source language")
    source = load_json(source_path)
    keys = read_keys(source)
    present = [lang for lang in LANGUAGES if os.path.exists(os.path.join(texts_dir, f"{lang}.json"))]
    problems = [f"{lang}.json is missing: every language answers from its own file"
                for lang in LANGUAGES if lang not in present]
    languages = {}
    for lang in present:
        templates, found = load_language(os.path.join(texts_dir, f"{lang}.json"), lang, keys, source)
        problems += found
        languages[lang] = templates
    if problems:
        raise TextError("\n".join(problems))

    target = os.path.join(out_dir, "core", "l10n")
    write_if_changed(os.path.join(target, "app_localizations.h"), emit_header(keys))
    for lang in present:
        write_if_changed(os.path.join(target, f"app_localizations_{lang}.cpp"),
                         emit_language(lang, keys, languages[lang]))
    write_if_changed(os.path.join(target, "app_localizations_registry.cpp"), emit_registry())
    write_if_changed(os.path.join(target, "l10n_texts.h"), emit_qml_texts(keys))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", required=True)
    parser.add_argument("texts_dir")
    args = parser.parse_args()
    try:
        generate(args.texts_dir, args.out_dir)
    except TextError as e:
        print(f"gen_l10n: error: {e}".replace("\n", "\ngen_l10n: error: "), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
