"""Checks that schema_model refuses declarations that would generate a wrong schema."""

import copy
import json
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tools" / "codegen"))

from schema_model import SchemaError, load_schema  # noqa: E402

SCHEMA = json.loads((ROOT / "src" / "data" / "tables" / "schema.json").read_text(encoding="utf-8"))


def column(raw, table, name):
    t = next(t for t in raw["tables"] if t["sqlName"] == table)
    return next(c for c in t["columns"] if c["sqlName"] == name)


class SchemaModelTest(unittest.TestCase):
    def load(self, raw):
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False, encoding="utf-8") as f:
            json.dump(raw, f)
        return load_schema(f.name)

    def test_repository_schema_loads(self):
        schema = self.load(SCHEMA)
        self.assertEqual(len(schema.tables), 35)
        self.assertEqual(sum(len(t.columns) for t in schema.tables), 273)
        self.assertEqual(
            schema.table("purchase_items").column("product_id").definition,
            '"product_id" TEXT NULL REFERENCES products (id) ON DELETE SET NULL')

    def test_broken_declarations_are_refused(self):
        cases = [
            ("required flag disagrees with the defaults", "sales", "total", {"requiredOnInsert": False}),
            ("required flag on a defaulted column", "sales", "subtotal", {"requiredOnInsert": True}),
            ("field is not the camel case", "sales", "amount_paid", {"field": "amount"}),
            ("real default without its point", "sales", "subtotal", {"sqlDefault": "0"}),
            ("unquoted text default", "users", "role", {"sqlDefault": "cashier"}),
            ("unknown type", "sales", "total", {"type": "money"}),
            ("unknown delete action", "sales", "customer_id",
             {"references": {"table": "customers", "onDelete": "restrict"}}),
            ("reference to a missing table", "sales", "customer_id",
             {"references": {"table": "clients", "onDelete": None}}),
            ("enum converter on a blob", "products", "images", {"converter": {"kind": "enum", "enum": "UnitType"}}),
            ("length bound on a number", "sales", "total", {"maxLength": 3}),
        ]
        for label, table, name, change in cases:
            with self.subTest(label):
                raw = copy.deepcopy(SCHEMA)
                column(raw, table, name).update(change)
                with self.assertRaises(SchemaError):
                    self.load(raw)

    def test_primary_key_must_name_columns(self):
        raw = copy.deepcopy(SCHEMA)
        raw["tables"][0]["primaryKey"] = ["uuid"]
        with self.assertRaises(SchemaError):
            self.load(raw)


if __name__ == "__main__":
    unittest.main()
