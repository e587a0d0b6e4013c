#!/usr/bin/env python3
"""Shows the sources that compile only inside their unity batch.

A source in a unity batch sees every declaration that the sources before it included, so one that forgets
an include still compiles there, and breaks every build without batches (the release, the benchmarks, a
developer's). Compiling each source alone costs more than the batches save; this check compiles alone
only the sources that may lean on a neighbour: those that name something declared in a header that an
earlier source of their batch includes and they do not, by their own text and their headers' (a textual
closure of the #include lines). Few sources do, and those compile here in a few seconds each.

Usage: check_unity_includes.py <build folder with compile_commands.json> [jobs]
Prints each source that fails alone with the compiler's errors, and exits 1 if any does.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
# Comments, then string and character literals (raw strings are rare enough in headers to read as text).
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
LITERAL = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')
# A type's name in its declaration (an export macro may stand between the key and the name).
TYPE_NAME = re.compile(r"\b(?:class|struct|union|enum(?:\s+class|\s+struct)?|concept)\s+(?:[A-Za-z_]\w*\s+)*?"
                       r"([A-Za-z_]\w*)\s*(?:final\b|:(?!:)|[{;<=]|$)")
# A type's name where the type is defined (a forward declaration makes no complete type).
TYPE_DEFINITION = re.compile(r"\b(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:[A-Za-z_]\w*\s+)*?"
                             r"([A-Za-z_]\w*)\s*(?:final\s*)?(?::(?!:)[^;{}()]*)?\{")
# The name a namespace-level statement declares: the last identifier before its first (, =, {, [ or ;.
STATEMENT_NAME = re.compile(r"([A-Za-z_]\w*)\s*(?:<[^;(){}]*>)?\s*[(={\[;]")
MACRO = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)", re.M)
KEYWORDS = frozenset("""alignas alignof and asm auto bool break case catch char char8_t char16_t char32_t class
    co_await co_return co_yield concept const consteval constexpr constinit const_cast continue decltype default
    delete do double dynamic_cast else enum explicit export extern false float for friend goto if inline int long
    mutable namespace new noexcept not nullptr operator or private protected public register reinterpret_cast
    requires return short signed sizeof static static_assert static_cast struct switch template this
    thread_local throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while
    defined""".split())
# Words after which a name is used, not declared ("return helper()").
STATEMENT_KEYWORDS = frozenset("return co_return co_await co_yield throw else case new delete do not and or sizeof "
                               "typeid decltype goto".split())


def code_of(text):
    return LITERAL.sub('""', COMMENT.sub(" ", text))


def namespace_level_names(code):
    """Walks the braces: a namespace's or a linkage block's body is namespace level, any other body is not,
    except an unscoped enumeration's, whose enumerators are names of the enclosing namespace."""
    names = set()
    levels = []  # True for a body whose statements are namespace level
    statement = []
    position = 0
    for match in re.finditer(r"[{};]", code):
        text = code[position:match.start()]
        position = match.end()
        at_namespace = all(levels)
        if at_namespace:
            statement.append(text)
        mark = match.group()
        if mark == "{":
            head = " ".join(statement) if at_namespace else ""
            opens_namespace = at_namespace and re.search(r"\b(?:namespace\b[\w:\s]*|extern\s*\"C\"\s*)$", head)
            if at_namespace and not opens_namespace:
                names.update(TYPE_NAME.findall(head + "{"))
                found = STATEMENT_NAME.findall(head + "{")
                if found and not TYPE_NAME.search(head + "{"):
                    names.add(found[0])
            unscoped_enum = at_namespace and re.search(r"\benum\b(?!\s+(?:class|struct)\b)", head)
            levels.append(bool(opens_namespace))
            if unscoped_enum:
                end = code.find("}", position)
                names.update(re.findall(r"(?:^|,)\s*([A-Za-z_]\w*)", code[position:end]))
            statement = []
        elif mark == "}":
            if levels:
                levels.pop()
            statement = []
        else:
            if at_namespace:
                head = " ".join(statement)
                names.update(TYPE_NAME.findall(head + ";"))
                alias = re.search(r"\busing\s+([A-Za-z_]\w*)\s*=", head)
                if alias:
                    names.add(alias.group(1))
                elif not TYPE_NAME.search(head + ";"):
                    found = STATEMENT_NAME.findall(head + ";")
                    if found:
                        names.add(found[0])
                typedef = re.search(r"\btypedef\b.*?([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*$", head, re.S)
                if typedef:
                    names.add(typedef.group(1))
            statement = []
    return names


class Headers:
    """Reads files once: their includes, the names they declare and their identifiers."""

    def __init__(self, ours):
        self.ours = ours
        self._code = {}
        self._declared = {}
        self._closure = {}
        self._includes = {}
        self._named = {}

    def code(self, path):
        if path not in self._code:
            try:
                with open(path, encoding="utf-8", errors="replace") as file:
                    self._code[path] = code_of(file.read())
            except OSError:
                self._code[path] = ""
        return self._code[path]

    def declared(self, path):
        """The names declared at namespace level (types, aliases, functions, variables, enumerators) and the
        macros."""
        if path not in self._declared:
            code = self.code(path)
            names = set(MACRO.findall(code))
            if self.ours(path):
                names.update(namespace_level_names(re.sub(r"^\s*#.*$", " ", code, flags=re.M)))
            else:
                # A library's branches under #if unbalance its braces: its types are read, not its levels.
                names.update(TYPE_DEFINITION.findall(code))
                names.update(re.findall(r"\busing\s+([A-Za-z_]\w*)\s*=", code))
            self._declared[path] = names - KEYWORDS
        return self._declared[path]

    def named(self, path):
        """Every name a file declares at any level, members too: a source may reach them unqualified (a
        fixture's members in a test's body)."""
        if path not in self._named:
            code = self.code(path)
            names = set(MACRO.findall(code)) | set(TYPE_DEFINITION.findall(code))
            names.update(re.findall(r"([A-Za-z_]\w*)\s*\(", code))
            names.update(re.findall(r"\busing\s+([A-Za-z_]\w*)\s*=", code))
            names.update(local_names(code))
            self._named[path] = names
        return self._named[path]

    def includes(self, path, search):
        if path in self._includes:
            return self._includes[path]
        found = []
        for kind, name in INCLUDE.findall(self.code_with_includes(path)):
            folders = ([os.path.dirname(path)] if kind == "\"" else []) + list(search)
            for folder in folders:
                candidate = os.path.normpath(os.path.join(folder, name))
                if os.path.isfile(candidate):
                    found.append(candidate)
                    break
        self._includes[path] = found
        return found

    def code_with_includes(self, path):
        # Include lines survive comment stripping; the literal pass would blank their quoted names.
        try:
            with open(path, encoding="utf-8", errors="replace") as file:
                return COMMENT.sub(" ", file.read())
        except OSError:
            return ""

    def closure(self, path, search):
        """Every file that `path` includes, itself and through its headers, by the text of their lines. A
        header's includes resolve the same way in every target (next to it, then under the shared folders),
        so its closure is read once, with the first target's search path."""
        if path in self._closure:
            return self._closure[path]
        self._closure[path] = frozenset([path])  # an include cycle ends here
        found = {path}
        for child in self.includes(path, search):
            found |= self.closure(child, search)
        self._closure[path] = frozenset(found)
        return self._closure[path]


def used_names(code):
    """The identifiers a source names, but for members reached through an object (a.name, p->name)."""
    return {match.group(1) for match in re.finditer(r"(?<![.>\w])\s*([A-Za-z_]\w*)", code)} - KEYWORDS


def local_names(code):
    """What a source declares for itself, roughly: a name after a type (a parameter, a variable, a member,
    a function of its own)."""
    names = set()
    for before, name in re.findall(r"(\w+|[>*&])\s+[*&]*([A-Za-z_]\w*)\s*(?=[=;,){(\[:])", code):
        if before not in STATEMENT_KEYWORDS:
            names.add(name)
    return names


def implicit_folders(compiler):
    """The compiler's own include folders (the standard library's, /usr/include), which no flag names."""
    result = subprocess.run([compiler, "-xc++", "-E", "-v", "-"], input="", capture_output=True, text=True)
    listing = result.stderr.split("#include <...> search starts here:")[-1].split("End of search list.")[0]
    return [line.strip() for line in listing.splitlines() if line.strip()]


def system_folders(arguments):
    return [arguments[index + 1] for index, argument in enumerate(arguments[:-1]) if argument == "-isystem"]


def search_path(arguments, implicit):
    folders = []
    for index, argument in enumerate(arguments):
        if argument in ("-I", "-isystem") and index + 1 < len(arguments):
            folders.append(arguments[index + 1])
        elif argument.startswith("-I") and len(argument) > 2:
            folders.append(argument[2:])
    return tuple(folders + implicit)


def batches(build):
    with open(os.path.join(build, "compile_commands.json")) as file:
        entries = json.load(file)
    for entry in entries:
        batch = entry["file"]
        if not re.search(r"_unity/unity_\d+\.cpp$", batch):
            continue
        arguments = shlex.split(entry["command"])
        with open(batch) as file:
            sources = [os.path.normpath(os.path.join(os.path.dirname(batch), name))
                       for kind, name in INCLUDE.findall(file.read())]
        # The generated companions (moc output, type registrations) come last and are not ours to mend.
        sources = [source for source in sources if not os.path.abspath(source).startswith(os.path.abspath(build))]
        if len(sources) > 1:
            yield entry["directory"], arguments, batch, sources


def compiler_of(arguments):
    """The compiler behind the launchers (cmake -E env ..., ccache)."""
    for argument in arguments:
        if re.search(r"(^|/)(c\+\+|g\+\+|clang\+\+)(-[\d.]+)?$", argument):
            return argument
    return "c++"


def suspects(build):
    """The sources that name a declaration only a neighbour before them brings, with their batch's command."""
    libraries = set()
    headers = Headers(lambda path: not path.startswith(tuple(libraries)))
    implicit = None
    for directory, arguments, batch, sources in batches(build):
        if implicit is None:
            implicit = implicit_folders(compiler_of(arguments))
            libraries.update(os.path.join(folder, "") for folder in implicit)
        libraries.update(os.path.join(folder, "") for folder in system_folders(arguments))
        search = search_path(arguments, implicit)
        before = set()
        for source in sources:
            own = headers.closure(source, search)
            lent = before - own
            if lent:
                available = set().union(*(headers.named(path) for path in own - {source}))
                borrowed = set().union(*(headers.declared(path) for path in lent)) - available
                code = headers.code(source)
                used = used_names(code) - headers.declared(source) - local_names(code)
                names = sorted(used & borrowed)
                if names:
                    yield directory, arguments, batch, source, names
            before |= own


def compile_alone(directory, arguments, batch, source):
    command = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
            continue
        if argument in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if argument in ("-c", "-MD", "-MMD") or argument == batch:
            continue
        command.append(argument)
    # The launchers (ccache) would only store a result nobody reads.
    command = command[command.index(compiler_of(command)):]
    result = subprocess.run(command + ["-fsyntax-only", source], cwd=directory, capture_output=True, text=True)
    return result.returncode, result.stderr


def main():
    build = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    found = list(suspects(build))
    print(f"{len(found)} sources may lean on a neighbour in their batch; compiling them alone")
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        runs = {pool.submit(compile_alone, d, a, b, s): (s, names) for d, a, b, s, names in found}
        for run in concurrent.futures.as_completed(runs):
            source, names = runs[run]
            status, errors = run.result()
            if status != 0:
                failed += 1
                print(f"FAILS ALONE: {source} (names {', '.join(names[:8])})\n{errors}")
    print(f"{failed} of them fail alone")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
