"""Loads and validates src/data/tables/schema.json, the one declaration of the 35 tables.

Every generator that needs the tables imports this module (`from schema_model import load_schema`).

File format: {"tables": [table, ...]} in creation order.

table:
  sqlName      snake-case SQL name ("sale_items")
  member       lowerCamel name of the table object ("saleItems")
  tableClass   C++ class name of the descriptor ("SaleItemsTable")
  record       row record class ("SaleItem")
  companion    companion class ("SaleItemsCompanion"), null when the record itself is written
  primaryKey   key column SQL names; [] only for the table whose key is an auto-increment column
  columns      column declarations in declaration order

column:
  sqlName          snake-case SQL name; `field` must be its lowerCamel form
  field            record field / JSON key / companion member
  type             text | integer | real | bool | dateTime | blob
  nullable         NULL or NOT NULL
  sqlDefault       optional; the literal as written after DEFAULT ("0.0", "''", "'cashier'", "58825"),
                   or "now" for the current unix second computed by SQLite
  clientDefault    optional; only "uuid" (a new generateUuid() text when an insert leaves it absent)
  references       optional; {"table": <sqlName>, "onDelete": null | "cascade" | "setNull"}
  unique           optional; true adds the column constraint UNIQUE
  autoIncrement    optional; true gives INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT
  minLength/maxLength  optional character bounds checked before writes (not by SQLite)
  requiredOnInsert optional; true exactly when NOT NULL with no SQL default, client default or
                   auto-increment (validated against that rule)
  converter        optional; {"kind": "enum", "enum": <EnumName>} | {"kind": "images"} |
                   {"kind": "taxBreakdown"}
"""

from __future__ import annotations

import json
import re
from dataclasses import dataclass, field
from pathlib import Path

TYPES = ("text", "integer", "real", "bool", "dateTime", "blob")
SQL_TYPES = {"text": "TEXT", "integer": "INTEGER", "real": "REAL", "bool": "INTEGER",
             "dateTime": "INTEGER", "blob": "BLOB"}
ON_DELETE = {None: "", "cascade": " ON DELETE CASCADE", "setNull": " ON DELETE SET NULL"}
CONVERTER_KINDS = ("enum", "images", "taxBreakdown")
NOW_EXPRESSION = "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)"

_COLUMN_KEYS = {"sqlName", "field", "type", "nullable", "sqlDefault", "clientDefault", "references",
                "unique", "autoIncrement", "minLength", "maxLength", "requiredOnInsert", "converter"}
_TABLE_KEYS = {"sqlName", "member", "tableClass", "record", "companion", "primaryKey", "columns"}
_LITERAL = re.compile(r"^(-?\d+|-?\d+\.\d+|'(?:[^']|'')*')$")


class SchemaError(ValueError):
    pass


def snake_to_camel(name: str) -> str:
    head, *rest = name.split("_")
    return head + "".join(part.capitalize() for part in rest)


@dataclass(frozen=True)
class Reference:
    table: str
    on_delete: str | None


@dataclass(frozen=True)
class Column:
    sql_name: str
    field: str
    type: str
    nullable: bool
    sql_default: str | None = None
    client_default: str | None = None
    references: Reference | None = None
    unique: bool = False
    auto_increment: bool = False
    min_length: int | None = None
    max_length: int | None = None
    required_on_insert: bool = False
    converter_kind: str | None = None
    enum_name: str | None = None

    @property
    def sql_type(self) -> str:
        return SQL_TYPES[self.type]

    @property
    def default_clause(self) -> str:
        if self.sql_default is None:
            return ""
        if self.sql_default == "now":
            return f" DEFAULT ({NOW_EXPRESSION})"
        return f" DEFAULT {self.sql_default}"

    @property
    def constraint_text(self) -> str:
        """The column constraint appended after the default (CHECK, UNIQUE, REFERENCES, key)."""
        parts = []
        if self.type == "bool":
            parts.append(f'CHECK ("{self.sql_name}" IN (0, 1))')
        if self.auto_increment:
            parts.append("PRIMARY KEY AUTOINCREMENT")
        if self.unique:
            parts.append("UNIQUE")
        if self.references:
            parts.append(f"REFERENCES {self.references.table} (id){ON_DELETE[self.references.on_delete]}")
        return " ".join(parts)

    @property
    def definition(self) -> str:
        null = "NULL" if self.nullable else "NOT NULL"
        text = f'"{self.sql_name}" {self.sql_type} {null}{self.default_clause}'
        if self.constraint_text:
            text += " " + self.constraint_text
        return text


@dataclass(frozen=True)
class Table:
    sql_name: str
    member: str
    table_class: str
    record: str
    companion: str | None
    primary_key: tuple[str, ...]
    columns: tuple[Column, ...] = field(default_factory=tuple)

    def column(self, sql_name: str) -> Column:
        for col in self.columns:
            if col.sql_name == sql_name:
                return col
        raise KeyError(f"{self.sql_name} has no column {sql_name}")

    @property
    def create_statement(self) -> str:
        defs = [col.definition for col in self.columns]
        if self.primary_key:
            defs.append("PRIMARY KEY (" + ", ".join(f'"{k}"' for k in self.primary_key) + ")")
        return f'CREATE TABLE IF NOT EXISTS "{self.sql_name}" (' + ", ".join(defs) + ");"

    def add_column_statement(self, sql_name: str) -> str:
        return f'ALTER TABLE "{self.sql_name}" ADD COLUMN {self.column(sql_name).definition};'


@dataclass(frozen=True)
class Schema:
    tables: tuple[Table, ...]

    def table(self, sql_name: str) -> Table:
        for t in self.tables:
            if t.sql_name == sql_name:
                return t
        raise KeyError(f"no table {sql_name}")

    @property
    def enum_names(self) -> list[str]:
        names = []
        for t in self.tables:
            for c in t.columns:
                if c.enum_name and c.enum_name not in names:
                    names.append(c.enum_name)
        return names


def _fail(where: str, message: str) -> None:
    raise SchemaError(f"{where}: {message}")


def _parse_column(where: str, raw: dict) -> Column:
    unknown = set(raw) - _COLUMN_KEYS
    if unknown:
        _fail(where, f"unknown keys {sorted(unknown)}")
    for key in ("sqlName", "field", "type", "nullable"):
        if key not in raw:
            _fail(where, f"missing {key}")
    name = raw["sqlName"]
    if not re.fullmatch(r"[a-z][a-z0-9_]*", name):
        _fail(where, f"column name {name!r} is not snake case")
    if raw["field"] != snake_to_camel(name):
        _fail(where, f"field {raw['field']!r} is not the camel case of {name!r}")
    if raw["type"] not in TYPES:
        _fail(where, f"unknown type {raw['type']!r}")
    default = raw.get("sqlDefault")
    if default is not None and default != "now" and not _LITERAL.match(default):
        _fail(where, f"default {default!r} is neither \"now\" nor an SQL literal")
    if default == "now" and raw["type"] != "dateTime":
        _fail(where, "only date-time columns take the default \"now\"")
    if raw["type"] == "bool" and default not in (None, "0", "1"):
        _fail(where, "a boolean default is 0 or 1")
    if raw["type"] == "real" and default is not None and "." not in default:
        _fail(where, "a real default keeps its decimal point")
    if raw.get("clientDefault") not in (None, "uuid"):
        _fail(where, "the only client default is \"uuid\"")

    ref = raw.get("references")
    reference = None
    if ref is not None:
        if set(ref) != {"table", "onDelete"} or ref["onDelete"] not in ON_DELETE:
            _fail(where, f"bad reference {ref}")
        reference = Reference(ref["table"], ref["onDelete"])

    converter = raw.get("converter")
    kind = enum = None
    if converter is not None:
        kind = converter.get("kind")
        if kind not in CONVERTER_KINDS:
            _fail(where, f"unknown converter {converter}")
        if kind == "enum":
            enum = converter.get("enum")
            if not enum or set(converter) != {"kind", "enum"}:
                _fail(where, "an enum converter names its enumeration")
        elif set(converter) != {"kind"}:
            _fail(where, f"converter {kind} takes no options")
        expected_type = {"enum": "text", "images": "blob", "taxBreakdown": "text"}[kind]
        if raw["type"] != expected_type:
            _fail(where, f"converter {kind} needs type {expected_type}")

    min_len, max_len = raw.get("minLength"), raw.get("maxLength")
    if (min_len is not None or max_len is not None) and raw["type"] != "text":
        _fail(where, "length bounds apply to text columns only")
    if min_len is not None and max_len is not None and min_len > max_len:
        _fail(where, "minLength exceeds maxLength")

    auto = raw.get("autoIncrement", False)
    if auto and (raw["type"] != "integer" or raw["nullable"]):
        _fail(where, "an auto-increment column is INTEGER NOT NULL")

    required = raw.get("requiredOnInsert", False)
    expected = not raw["nullable"] and default is None and raw.get("clientDefault") is None and not auto
    if required != expected:
        _fail(where, f"requiredOnInsert must be {expected}")

    return Column(sql_name=name, field=raw["field"], type=raw["type"], nullable=raw["nullable"],
                  sql_default=default, client_default=raw.get("clientDefault"), references=reference,
                  unique=raw.get("unique", False), auto_increment=auto, min_length=min_len,
                  max_length=max_len, required_on_insert=required, converter_kind=kind, enum_name=enum)


def _parse_table(raw: dict) -> Table:
    where = raw.get("sqlName", "<table>")
    unknown = set(raw) - _TABLE_KEYS
    if unknown:
        _fail(where, f"unknown keys {sorted(unknown)}")
    for key in _TABLE_KEYS:
        if key not in raw:
            _fail(where, f"missing {key}")
    if raw["member"] != snake_to_camel(raw["sqlName"]):
        _fail(where, "member is not the camel case of the SQL name")
    columns = tuple(_parse_column(f"{where}.{c.get('sqlName', '?')}", c) for c in raw["columns"])
    names = [c.sql_name for c in columns]
    if len(set(names)) != len(names):
        _fail(where, "duplicate column names")
    for key in raw["primaryKey"]:
        if key not in names:
            _fail(where, f"primary key column {key} does not exist")
    autos = [c for c in columns if c.auto_increment]
    if bool(autos) == bool(raw["primaryKey"]):
        _fail(where, "a table has either a primary key list or one auto-increment column")
    return Table(sql_name=raw["sqlName"], member=raw["member"], table_class=raw["tableClass"],
                 record=raw["record"], companion=raw["companion"], primary_key=tuple(raw["primaryKey"]),
                 columns=columns)


def load_schema(path: str | Path) -> Schema:
    with open(path, encoding="utf-8") as f:
        raw = json.load(f)
    tables = tuple(_parse_table(t) for t in raw["tables"])
    names = [t.sql_name for t in tables]
    if len(set(names)) != len(names):
        raise SchemaError("duplicate table names")
    for t in tables:
        for c in t.columns:
            if c.references and c.references.table not in names:
                _fail(f"{t.sql_name}.{c.sql_name}", f"references unknown table {c.references.table}")
    return Schema(tables)
