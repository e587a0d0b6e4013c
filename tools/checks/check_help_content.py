#!/usr/bin/env python3
"""Checks that every language of a built-in document has the structure of the Spanish one.

  check_help_content.py manual <content dir> <language>...   (manual_<language>.json)
  check_help_content.py legal <content dir> <language>...    (terms_ and privacy_<language>.json)
  add --stamp <file> to touch that file when everything passes.

Every text of a language other than Spanish differs from its Spanish text, except those listed in that
language's allow-list <content dir>/same_as_spanish/<language>.json: an object from the text's name
("manual/pos/7/step 2", "manual/pos/title", "terms/13/body") to the reason it may stay as in Spanish. An
unlisted equal text, an entry whose text differs (stale), an entry that names no text and one without a
reason are faults.

The manual: the same sections in the same order with the same ids and icons, the same topics with the same
icons, modules, role sets and numbers of steps, tips and limitations. Role sets are one of the six the
manual uses, in enumeration order. The legal documents: 13 terms and 15 privacy sections, titled "1. "
onward. Every text is a non-empty string. Exits 1 with one line per fault.
"""
import json
import pathlib
import sys

SECTION_IDS = ["gettingStarted", "navigation", "workingTurns", "dashboard", "pos", "comandas", "inventory",
               "management", "reports", "settings", "globalLimitations"]
MODULES = {"dashboard", "pos", "inventory", "reports", "management", "settings", "comandas"}
ROLES = ["admin", "manager", "cashier", "waiter", "areaWorker"]
ROLE_SETS = [ROLES[:n] for n in range(len(ROLES) + 1)]
LEGAL_SECTIONS = {"terms": 13, "privacy": 15}


def load(path, faults):
    try:
        return json.loads(path.read_text(encoding="utf-8"))
    except FileNotFoundError:
        faults.append(f"{path.name}: missing")
    except (OSError, ValueError) as error:
        faults.append(f"{path.name}: unreadable ({error})")
    return None


def check_text(where, value, faults):
    if not isinstance(value, str) or not value.strip():
        faults.append(f"{where}: an empty or missing text")


def check_texts(where, values, faults):
    if not isinstance(values, list):
        faults.append(f"{where}: not a list")
        return
    for index, value in enumerate(values):
        check_text(f"{where}[{index}]", value, faults)


def topic_shape(topic):
    return (topic.get("icon"), topic.get("module"), tuple(topic.get("roles") or []),
            len(topic.get("steps") or []), len(topic.get("tips") or []), len(topic.get("limitations") or []))


def manual_shape(document):
    return [(section.get("id"), section.get("icon"), [topic_shape(t) for t in section.get("topics") or []])
            for section in document.get("sections") or []]


def check_manual_alone(name, document, faults):
    sections = document.get("sections")
    if not isinstance(sections, list):
        faults.append(f"{name}: no sections")
        return
    if [s.get("id") for s in sections] != SECTION_IDS:
        faults.append(f"{name}: the section ids or their order differ from {SECTION_IDS}")
    for section in sections:
        where = f"{name} {section.get('id')}"
        for field in ("title", "icon", "summary"):
            check_text(f"{where}.{field}", section.get(field), faults)
        topics = section.get("topics")
        if not isinstance(topics, list) or not topics:
            faults.append(f"{where}: no topics")
            continue
        for index, topic in enumerate(topics):
            at = f"{where} topic {index + 1}"
            for field in ("title", "icon", "description"):
                check_text(f"{at}.{field}", topic.get(field), faults)
            for field in ("steps", "tips", "limitations"):
                check_texts(f"{at}.{field}", topic.get(field), faults)
            if topic.get("module") is not None and topic.get("module") not in MODULES:
                faults.append(f"{at}: unknown module {topic.get('module')!r}")
            if topic.get("roles") not in ROLE_SETS:
                faults.append(f"{at}: roles {topic.get('roles')!r} are not one of the manual's role sets")


def compare_manual(name, document, spanish, faults):
    shape, expected = manual_shape(document), manual_shape(spanish)
    if len(shape) != len(expected):
        faults.append(f"{name}: {len(shape)} sections where Spanish has {len(expected)}")
        return
    for (sid, icon, topics), (eid, eicon, etopics) in zip(shape, expected):
        if (sid, icon) != (eid, eicon):
            faults.append(f"{name} {sid}: id or icon differ from the Spanish section {eid}")
        if len(topics) != len(etopics):
            faults.append(f"{name} {sid}: {len(topics)} topics where Spanish has {len(etopics)}")
            continue
        for index, (topic, etopic) in enumerate(zip(topics, etopics)):
            if topic != etopic:
                faults.append(f"{name} {sid} topic {index + 1}: icon, module, roles or numbers of steps, tips "
                              f"and limitations {topic[:3] + topic[3:]} differ from Spanish {etopic}")


def manual_texts(document):
    """Every text of a manual by its name."""
    texts = {}
    for section in document.get("sections") or []:
        prefix = f"manual/{section.get('id')}"
        texts[f"{prefix}/title"] = section.get("title")
        texts[f"{prefix}/summary"] = section.get("summary")
        for number, topic in enumerate(section.get("topics") or [], start=1):
            for field in ("title", "description"):
                texts[f"{prefix}/{number}/{field}"] = topic.get(field)
            for field, singular in (("steps", "step"), ("tips", "tip"), ("limitations", "limitation")):
                for index, text in enumerate(topic.get(field) or [], start=1):
                    texts[f"{prefix}/{number}/{singular} {index}"] = text
    return texts


def legal_texts(kind, document):
    texts = {}
    for number, section in enumerate(document.get("sections") or [], start=1):
        texts[f"{kind}/{number}/title"] = section.get("title")
        texts[f"{kind}/{number}/body"] = section.get("body")
    return texts


def check_same_as_spanish(directory, language, texts, spanish, faults):
    """Texts equal to Spanish only where the language's allow-list says why."""
    path = directory / "same_as_spanish" / f"{language}.json"
    allowed = {}
    if path.exists():
        try:
            allowed = json.loads(path.read_text(encoding="utf-8"))
        except ValueError as error:
            faults.append(f"{path.name}: unreadable ({error})")
            return
    equal = {name for name, text in texts.items() if name in spanish and text == spanish[name]}
    where = f"same_as_spanish/{language}.json"
    for name in sorted(equal - set(allowed)):
        faults.append(f"{language}: {name} equals its Spanish text {spanish[name]!r} and is not in {where}")
    for name, reason in allowed.items():
        if name not in spanish:
            faults.append(f"{where}: {name} names no text")
        elif name not in equal:
            faults.append(f"{where}: {name} differs from Spanish now; the entry is stale")
        if not isinstance(reason, str) or not reason.strip():
            faults.append(f"{where}: {name} gives no reason")


def check_manual(directory, languages):
    faults = []
    documents = {language: load(directory / f"manual_{language}.json", faults) for language in languages}
    spanish = documents.get("es")
    for language, document in documents.items():
        if document is None:
            continue
        check_manual_alone(f"manual_{language}", document, faults)
        if spanish is not None and language != "es":
            compare_manual(f"manual_{language}", document, spanish, faults)
            check_same_as_spanish(directory, language, manual_texts(document), manual_texts(spanish), faults)
    return faults


def check_legal(directory, languages):
    faults = []
    texts = {language: {} for language in languages}
    for kind, count in LEGAL_SECTIONS.items():
        for language in languages:
            name = f"{kind}_{language}"
            document = load(directory / f"{name}.json", faults)
            if document is None:
                continue
            texts[language].update(legal_texts(kind, document))
            sections = document.get("sections")
            if not isinstance(sections, list) or len(sections) != count:
                faults.append(f"{name}: {len(sections or [])} sections where {count} are due")
                continue
            for index, section in enumerate(sections):
                title = section.get("title")
                check_text(f"{name} section {index + 1}.title", title, faults)
                check_text(f"{name} section {index + 1}.body", section.get("body"), faults)
                if isinstance(title, str) and not title.startswith(f"{index + 1}. "):
                    faults.append(f"{name} section {index + 1}: the title does not begin with \"{index + 1}. \"")
    if "es" in texts:
        for language in languages:
            if language != "es":
                check_same_as_spanish(directory, language, texts[language], texts["es"], faults)
    return faults


def main(arguments):
    stamp = None
    if "--stamp" in arguments:
        at = arguments.index("--stamp")
        stamp = pathlib.Path(arguments[at + 1])
        arguments = arguments[:at] + arguments[at + 2:]
    if len(arguments) < 3 or arguments[0] not in ("manual", "legal"):
        print(__doc__, file=sys.stderr)
        return 2
    kind, directory, languages = arguments[0], pathlib.Path(arguments[1]), arguments[2:]
    faults = (check_manual if kind == "manual" else check_legal)(directory, languages)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    if stamp:
        stamp.write_text("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
