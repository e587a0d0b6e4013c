#!/usr/bin/env python3
"""Checks that every language of a built-in document has the structure of the Spanish one.

  check_help_content.py manual <content dir> <language>...   (manual_<language>.json)
  check_help_content.py legal <content dir> <language>...    (terms_ and privacy_<language>.json)
  add --stamp <file> to touch that file when everything passes.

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
    return faults


def check_legal(directory, languages):
    faults = []
    for kind, count in LEGAL_SECTIONS.items():
        for language in languages:
            name = f"{kind}_{language}"
            document = load(directory / f"{name}.json", faults)
            if document is None:
                continue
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
