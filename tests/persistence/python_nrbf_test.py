#!/usr/bin/env python3
"""The Python reader and writer of the save format (scripts/nrbf.py) against files written by the
reference runtime, and its writer against its reader.

Usage: python_nrbf_test.py SOURCE_DIR
The reference files are read in place from ../shared/nrbf-vectors beside the checkout; their
tests skip, with a message, where that folder is absent.
"""

import os
import sys
import unittest

SOURCE_DIR = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                             os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE_DIR, "scripts"))
import nrbf  # noqa: E402

VECTORS = os.path.join(os.path.dirname(SOURCE_DIR), "shared", "nrbf-vectors")
LIB = "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"


def vector(name):
    path = os.path.join(VECTORS, name)
    if not os.path.isfile(path):
        raise unittest.SkipTest(f"reference files not found at {VECTORS}; skipped")
    return path


def without_ids(view):
    """A JSON view with object ids left out, for comparing graphs written by different writers."""
    if isinstance(view, dict):
        return {k: without_ids(v) for k, v in view.items() if k not in ("$id", "$ref")} | (
            {"$ref": True} if "$ref" in view else {})
    if isinstance(view, list):
        return [without_ids(v) for v in view]
    return view


class ReferenceFiles(unittest.TestCase):
    """What each reference file must decode to (from the program that wrote it)."""

    def test_empty_string_and_typed_members(self):
        root = nrbf.load(vector("empty_string.dat"))
        self.assertEqual((root.name, root.library), ("TestData.Entity", LIB))
        self.assertEqual(list(root.members), ["entityName", "level", "xp"])
        self.assertEqual(root["entityName"], "")
        self.assertEqual((type(root["level"]), root["level"]), (nrbf.Int32, 1))
        self.assertEqual((type(root["xp"]), root["xp"]), (nrbf.UInt64, 2))

    def test_string_array_with_nulls_and_references(self):
        root = nrbf.load(vector("string_array.dat"))
        self.assertEqual(root.element, ("String",))
        self.assertEqual(root.items, ["Hello World", "This is a test string", None, "", None,
                                      None, None, "Hello World", ""])

    def test_every_primitive(self):
        root = nrbf.load(vector("primitives.dat"))
        expected = {
            "bool_v": (bool, True), "byte_v": (nrbf.Byte, 75), "sbyte_v": (nrbf.SByte, -39),
            "short_v": (nrbf.Int16, -30754), "ushort_v": (nrbf.UInt16, 61937),
            "int_v": (nrbf.Int32, -2019964829), "uint_v": (nrbf.UInt32, 4082738291),
            "long_v": (nrbf.Int64, -9122372936854775843),
            "ulong_v": (nrbf.UInt64, 17446744973709521615),
            "double_v": (nrbf.Double, 829.0192),
            "decimal_v": (nrbf.Decimal, "4310865659943.575646355933126"),
        }
        for member, (kind, value) in expected.items():
            with self.subTest(member=member):
                self.assertIs(type(root[member]), kind)
                self.assertEqual(root[member], value)
        self.assertEqual(root["float_v"].shortest(), 745.01)
        self.assertEqual(root["datetime_v"], nrbf.DateTime(1010101010, kind=2))  # local time
        self.assertEqual(root["timespan_v"], nrbf.TimeSpan(324161010))

    def test_primitive_arrays(self):
        root = nrbf.load(vector("primitive_arrays.dat"))
        self.assertEqual(len(root.members), 14)
        for name, arr in root.members.items():
            with self.subTest(array=name):
                self.assertEqual(len(arr), 5)
        self.assertEqual(root["bools"].items, [True, False, True, False, True])
        for name in ("bytes", "sbytes", "shorts", "ushorts", "ints", "uints", "longs", "ulongs"):
            self.assertEqual(root[name].items, [0, 1, 2, 3, 4], name)
        self.assertEqual([f.shortest() for f in root["floats"]],
                         [10.827, 11.827, 12.827, 13.827, 14.827])
        for i, d in enumerate(root["doubles"]):
            self.assertAlmostEqual(d, 8.29 - i)
        self.assertEqual(root["decimals"][1], "101.10101010101")
        self.assertEqual([t.ticks for t in root["timespans"]], [0, 10, 20, 30, 40])

    def test_rectangular_offset_and_jagged_arrays(self):
        root = nrbf.load(vector("binary_arrays.dat"))
        grid = [10 * i + j for i in range(5) for j in range(5)]
        self.assertEqual((root["rect"].shape, root["rect"].lengths), ("Rectangular", [5, 5]))
        self.assertEqual(root["rect"].items, grid)
        self.assertEqual(root["rectOffset"].lower_bounds, [1, 1])
        self.assertEqual(root["rectOffset"].items, grid)
        self.assertEqual([a.items for a in root["jagged"]], [list(range(n)) for n in range(2, 7)])
        self.assertEqual((root["singleOffset"].lower_bounds, root["singleOffset"].items),
                         ([1], [0, 1, 2, 3, 4]))

    def test_generic_list_struct_grid_and_shared_objects(self):
        root = nrbf.load(vector("game_data.dat"))
        game_map = root["map"]
        self.assertEqual((game_map["width"], game_map["height"]), (10, 10))
        self.assertIs(type(game_map["width"]), nrbf.UInt32)
        tiles = game_map["tiles"]
        self.assertEqual(tiles.lengths, [10, 10])
        tile = lambda i, j: tiles[10 * i + j]  # noqa: E731
        self.assertEqual([tile(0, 0)["tile_id"], tile(0, 9)["tile_id"], tile(9, 0)["tile_id"],
                          tile(9, 9)["tile_id"]], [5, 6, 7, 8])
        border = {tile(i, j)["tile_id"] for i in range(10) for j in range(10)
                  if i in (0, 9) or j in (0, 9)}
        inner = {tile(i, j)["tile_id"] for i in range(1, 9) for j in range(1, 9)}
        self.assertTrue(border <= set(range(1, 9)) and 0 not in border)
        self.assertEqual(inner, {0})

        entities = root["entities"]
        self.assertTrue(entities.name.startswith("System.Collections.Generic.List`1[[TestData."
                                                 "Entity, Program"))
        # The list's array has room for four, two of them used.
        self.assertEqual((entities["_size"], entities["_version"]), (2, 2))
        self.assertEqual(entities["_items"].items[2:], [None, None])
        listed = nrbf.list_items(entities)
        self.assertEqual([(e["entityName"], e["level"], e["xp"]) for e in listed], [("", 0, 0)] * 2)
        on_tiles = [tile(2, 3)["entity"], tile(7, 7)["entity"]]
        self.assertEqual({id(e) for e in on_tiles}, {id(e) for e in listed})


class Writer(unittest.TestCase):
    """Graphs written by nrbf.py read back as they were."""

    def test_reference_files_survive_a_rewrite(self):
        for name in sorted(os.listdir(os.path.dirname(vector("game_data.dat")))):
            if not name.endswith(".dat"):
                continue
            first = nrbf.load(os.path.join(VECTORS, name))
            for layout in ({}, {"inline": True}, {"share": False}):
                with self.subTest(file=name, layout=layout):
                    again = nrbf.loads(nrbf.dumps(first, **layout))
                    self.assertEqual(without_ids(nrbf.to_json(again)),
                                     without_ids(nrbf.to_json(first)))
                    self.assertEqual(nrbf.dumps(again, **layout), nrbf.dumps(first, **layout))

    def test_shared_objects_cycles_strings_and_null_runs(self):
        shared = nrbf.Obj("Pair", "Lib", {"value1": "name", "value2": nrbf.Single(0.1)})
        other = nrbf.Obj("Pair", "Lib", {"value1": "other", "value2": nrbf.Single(2)})
        root = nrbf.Obj("Root", "Lib", {"a": shared, "b": shared, "c": other, "self": None,
                                        "many": nrbf.Arr(("Object",), [None] * 300 + [shared]),
                                        "texts": nrbf.Arr(("String",), ["name", None, "name"])})
        root["self"] = root
        data = nrbf.dumps(root)
        back = nrbf.loads(data)
        self.assertIs(back["a"], back["b"])
        self.assertIs(back["self"], back)
        self.assertIs(back["many"][300], back["a"])
        self.assertEqual(back["many"].items[:300], [None] * 300)
        self.assertEqual(back["texts"].items, ["name", None, "name"])
        self.assertEqual(back["a"]["value2"].shortest(), 0.1)
        self.assertEqual(back["c"]["value1"], "other")
        # The shared pair and the repeated text are each written once, and the second pair
        # refers to the first one's class description instead of repeating it.
        self.assertEqual(data.count(b"value1"), 1)
        self.assertEqual(data.count(b"\x04name"), 1)

    def test_enum_as_plain_number_or_boxed_record(self):
        root = nrbf.Obj("Settings", "Lib", {
            "language": nrbf.Int32(1),
            "boxed": nrbf.enum_record("Language", "Lib", 1),
        }, types={"language": ("Primitive", "Int32")})
        back = nrbf.loads(nrbf.dumps(root))
        self.assertEqual(back.types["language"], ("Primitive", "Int32"))
        self.assertEqual(back.types["boxed"], ("Class", "Language", "Lib"))
        self.assertEqual((back["boxed"].name, back["boxed"]["value__"]), ("Language", 1))


class DamagedInput(unittest.TestCase):
    """Malformed bytes give FormatError, never another exception or a wrong graph."""

    def test_every_truncation_is_refused(self):
        # The reference file has bytes after its message end; cut the graph alone.
        graph = nrbf.dumps(nrbf.load(vector("game_data.dat")))
        for n in range(len(graph)):
            with self.subTest(length=n), self.assertRaises(nrbf.FormatError):
                nrbf.loads(graph[:n])

    def test_damages(self):
        good = nrbf.dumps(nrbf.Obj("Root", "Lib", {"x": nrbf.Int32(7), "s": "text"}))
        header, library = 17, 9  # the library record: type, id, "Lib"
        self.assertEqual(good[header], nrbf.LIBRARY)
        root_at = header + library
        shared = nrbf.Obj("O", None)
        two_refs = nrbf.dumps(nrbf.Obj("R", None, {"a": shared, "b": shared}))
        cases = {
            "no header": b"\x05" + good[1:],
            "newer version": good[:9] + b"\x02" + good[10:],
            "unknown record type": good[:root_at] + b"\x63" + good[root_at + 1:],
            "unknown library": good[:header] + good[root_at:],
            "missing object": two_refs.replace(b"\x09\x02\x00\x00\x00", b"\x09\x63\x00\x00\x00"),
            "id used twice": good.replace(b"\x06\x03\x00\x00\x00", b"\x06\x01\x00\x00\x00"),
            "array longer than the file": good[:header]
            + b"\x0f\x01\x00\x00\x00\xff\xff\xff\x7f\x08\x0b",
            "no message end": good[:-1],
        }
        for name, data in cases.items():
            with self.subTest(damage=name), self.assertRaises(nrbf.FormatError):
                nrbf.loads(data)


if __name__ == "__main__":
    unittest.main(verbosity=2)
