#!/usr/bin/env python3
"""The game's save files against the Python reader and writer of the format (scripts/nrbf.py).

1. Every file a headless game writes reads here to the very graph the game's dump tool prints.
2. Settings and general saves written here, with enumerations both as plain numbers and as boxed
   records with `value__`, are loaded and applied by the game.

Usage: python_save_interop_test.py SOURCE_DIR GAME SAVE_TOOL
"""

import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR, GAME, SAVE_TOOL = (os.path.abspath(a) for a in sys.argv[1:4])
del sys.argv[1:4]
sys.path.insert(0, os.path.join(SOURCE_DIR, "scripts"))
import nrbf  # noqa: E402

LIB = "Gridcruiser, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
CORLIB = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
LEVEL_ONE = ["--scene", "Main", "--frames", "6600", "--status", "200",
             "--input", os.path.join(SOURCE_DIR, "content", "scripts", "level_one.txt")]
ENDLESS = ["--endless", "1", "--frames", "15000", "--status", "400",
           "--input", os.path.join(SOURCE_DIR, "content", "scripts", "endless_run.txt")]


def content(*path):
    with open(os.path.join(SOURCE_DIR, "content", *path), encoding="utf-8") as f:
        return json.load(f)


ITEM_KEYS = [item["key"] for item in content("items", "items.json")["items"]]
FIRST_LEVEL = content("levels", "campaign.json")["levels"][0]["id"]



def data_folder():
    path = tempfile.mkdtemp(prefix="gc-interop-")
    unittest.addModuleCleanup(shutil.rmtree, path, ignore_errors=True)
    return path


def play(folder, args):
    """Runs the game headless on a data folder; gives its output."""
    run = subprocess.run([GAME, "--headless", "--data-dir", folder] + args, capture_output=True,
                         text=True, timeout=300, cwd=SOURCE_DIR)
    if run.returncode != 0:
        raise AssertionError(f"game exited with {run.returncode}:\n{run.stdout}\n{run.stderr}")
    return run.stdout + run.stderr


def newest_log(folder):
    logs = sorted(glob.glob(os.path.join(folder, "Logs", "*.log")))
    with open(logs[-1], encoding="utf-8") as f:
        return f.read()


def status_items(output):
    """The inventory of the first status line: [(key, rarity, socket)]."""
    line = next(ln for ln in output.splitlines() if ln.startswith("t="))
    listed = re.search(r"items=\d+ \[([^\]]*)\]", line).group(1)
    return [(k, int(r), int(s)) for k, r, s in re.findall(r"(\w+)\((\d+),(\d+)\)", listed)]


def same(a, b, where="root"):
    """Strict equality of two JSON views: 1 and 1.0 differ, and so do true and 1."""
    if type(a) is not type(b):
        raise AssertionError(f"{where}: {a!r} ({type(a).__name__}) vs {b!r} ({type(b).__name__})")
    if isinstance(a, dict):
        if list(a) != list(b):
            raise AssertionError(f"{where}: keys {list(a)} vs {list(b)}")
        for k in a:
            same(a[k], b[k], f"{where}.{k}")
    elif isinstance(a, list):
        if len(a) != len(b):
            raise AssertionError(f"{where}: {len(a)} entries vs {len(b)}")
        for i, (x, y) in enumerate(zip(a, b)):
            same(x, y, f"{where}[{i}]")
    elif a != b:
        raise AssertionError(f"{where}: {a!r} vs {b!r}")


def setUpModule():
    global CAMPAIGN, ENDLESS_DIR, FRESH_GENERAL, LEVEL_ONE_OUTPUT
    CAMPAIGN, ENDLESS_DIR = data_folder(), data_folder()
    LEVEL_ONE_OUTPUT = play(CAMPAIGN, LEVEL_ONE)
    subprocess.run([SAVE_TOOL, "settings", CAMPAIGN, "eng", "0.8", "0.5", "0.25"], check=True,
                   capture_output=True)
    play(ENDLESS_DIR, ENDLESS)
    FRESH_GENERAL = nrbf.load(os.path.join(CAMPAIGN, "general.save"))


class GameFilesReadHere(unittest.TestCase):
    FILES = [("campaign", "campaign.save", "CampaignProgressSaver+CampaignData"),
             ("campaign", "campaignFastData.save", "CampaignProgressSaver+CampaignData+FastData"),
             ("campaign", "general.save", "GeneralSaver+GeneralData"),
             ("campaign", "settings.save", "Settings"),
             ("campaign", "stat.data", None),
             ("endless", "endless.save", "EndlessSaver+EndlessWorldData")]

    def test_every_file_reads_as_the_dump_tool_shows_it(self):
        for folder, name, root_class in self.FILES:
            path = os.path.join(CAMPAIGN if folder == "campaign" else ENDLESS_DIR, name)
            with self.subTest(file=name):
                self.assertTrue(os.path.isfile(path), f"the game wrote no {name}")
                root = nrbf.load(path)
                if root_class:
                    self.assertEqual((root.name, root.library), (root_class, LIB))
                dumped = subprocess.run([SAVE_TOOL, "dump", path], capture_output=True, text=True,
                                        check=True).stdout
                same(nrbf.to_json(root), json.loads(dumped))

    def test_values_match_the_run(self):
        folder = CAMPAIGN
        settings = nrbf.load(os.path.join(folder, "settings.save"))
        self.assertEqual([settings["language"]] + [settings[v].shortest() for v in
                                                   ("GlobalVolume", "MusicVolume", "SFXVolume")],
                         [1, 0.8, 0.5, 0.25])
        self.assertIs(type(settings["GlobalVolume"]), nrbf.Single)
        # The members added after the first four, last and in their order.
        self.assertEqual(list(settings.members)[4:],
                         ["firstRunHintSeen", "sendStatistics", "languageChosen"])
        self.assertIs(settings["sendStatistics"], True)

        levels = nrbf.list_items(nrbf.load(os.path.join(folder, "campaign.save"))["levels"])
        self.assertEqual([lvl["levelID"] for lvl in levels], [FIRST_LEVEL])
        cells = {(b["coordinate"]["x"], b["coordinate"]["y"]): b["ID"]
                 for b in nrbf.list_items(levels[0]["ship"]["blocks"])}
        self.assertEqual(cells.get((100, 100)), 99)  # the core
        self.assertIn((98, 100), cells)  # the station the script builds

        inventory = nrbf.list_items(FRESH_GENERAL["saveInventory"])
        keys = [ITEM_KEYS[item["baseItemID"]] for item in inventory]
        last = [ln for ln in LEVEL_ONE_OUTPUT.splitlines() if ln.startswith("t=")][-1]
        self.assertEqual(keys, re.findall(r"(\w+)\(\d+,\d+\)", last.split("|")[0]))

        endless = nrbf.load(os.path.join(ENDLESS_DIR, "endless.save"))
        self.assertGreaterEqual(endless["level"], 1)
        self.assertIn((100, 100), [(b["coordinate"]["x"], b["coordinate"]["y"])
                                   for b in nrbf.list_items(endless["ship"]["blocks"])])


# --- files written here ---------------------------------------------------------------------------


def enum(enum_class, value, boxed):
    return nrbf.enum_record(enum_class, LIB, value) if boxed else nrbf.Int32(value)


def settings_record(boxed):
    language = enum("Language", 1, boxed)
    return nrbf.Obj("Settings", LIB, {
        "language": language, "GlobalVolume": nrbf.Single(0.3), "MusicVolume": nrbf.Single(0.6),
        "SFXVolume": nrbf.Single(0.9)})


FIELD_TYPES = {"Socket": "Int32", "ID": "Int32", "title": "System.String[]", "price": "Int32",
               "rarity": "Items.RarityTypes", "type": "Items.ItemTypes", "level": "Int32"}
PAIR = (f"Common+ValuePair`2[[System.Reflection.FieldInfo, {CORLIB}],"
        f"[System.Object, {CORLIB}]]")


def field_pair(name, owner, signature_type, value):
    field = nrbf.Obj("System.Reflection.MemberInfoSerializationHolder", None, {
        "Name": name, "AssemblyName": LIB, "ClassName": owner,
        "Signature": f"{signature_type} {name}", "Signature2": None,
        "MemberType": nrbf.Int32(4), "GenericArguments": None},
        types={"Signature2": ("String",), "GenericArguments": ("SystemClass", "System.Type[]")})
    return nrbf.Obj(PAIR, LIB, {"value1": field, "value2": value},
                    types={"value2": ("Object",)})


def item_snapshot(item_id, item_type, rarity, level, own_fields, boxed):
    """A snapshot of an item: its base fields, then those of its own class."""
    title = nrbf.Arr(("String",), ["Предмет", "An item"])
    base = [("Socket", nrbf.Int32(1)), ("ID", nrbf.Int32(item_id)), ("title", title),
            ("price", nrbf.Int32(40)),
            ("rarity", enum("Items.RarityTypes", rarity, True) if boxed else nrbf.Int32(rarity)),
            ("type", enum("Items.ItemTypes", item_type, True) if boxed else nrbf.Int32(item_type)),
            ("level", nrbf.Int32(level))]
    owner = "Items.Hull" if item_type == 2 else "Items.GunDetail"
    pairs = [field_pair(n, "Items.Item", FIELD_TYPES[n], v) for n, v in base]
    pairs += [field_pair(n, owner, "Single[]" if isinstance(v, nrbf.Arr) else "Single", v)
              for n, v in own_fields]
    return nrbf.Obj("Items.ItemReflector", LIB, {
        "fieldsValues": nrbf.make_list(PAIR, pairs, LIB),
        "actualType": enum("Items.ItemTypes", item_type, boxed),
        "baseItemID": nrbf.Int32(item_id)})


HULL = ITEM_KEYS.index("warden_hull")
GUN = ITEM_KEYS.index("rail_needle")
HULL_FIELDS = [("maxHP", nrbf.Single(321.5)), ("maxSpeed", nrbf.Single(6.25)),
               ("acceleration", nrbf.Single(9.5)), ("angularSpeed", nrbf.Single(250))]
GUN_FIELDS = [("damage", nrbf.Arr(("Primitive", "Single"), [nrbf.Single(9), nrbf.Single(0),
                                                            nrbf.Single(0), nrbf.Single(1.5),
                                                            nrbf.Single(0)])),
              ("fireRate", nrbf.Single(2.5)), ("bulletVelocity", nrbf.Single(20)),
              ("rotationSpeed", nrbf.Single(190)), ("maxDistanceToTarget", nrbf.Single(8))]


def general_record(boxed):
    inventory = [item_snapshot(HULL, 2, 2, 3, HULL_FIELDS, boxed),
                 item_snapshot(GUN, 0, 3, 2, GUN_FIELDS, boxed)]
    parts = nrbf.Obj("Items.ItemParts", LIB, {"_gunParts": nrbf.Int32(11),
                                              "_hullParts": nrbf.Int32(22),
                                              "_gadgetParts": nrbf.Int32(33), "IsDirty": False})
    return nrbf.Obj("GeneralSaver+GeneralData", LIB, {
        "gradePoints": nrbf.Int64(4321),
        "saveInventory": nrbf.make_list("Items.ItemReflector", inventory, LIB),
        "itemParts": parts})


def stored_fields(snapshot):
    return {p["value1"]["Name"]: p["value2"] for p in nrbf.list_items(snapshot["fieldsValues"])}


class FilesWrittenHereLoadInTheGame(unittest.TestCase):
    FORMS = {"enumerations as plain numbers": False, "enumerations as boxed records": True}

    def assertNothingSetAside(self, folder):
        self.assertEqual(glob.glob(os.path.join(folder, "*.damaged-*")), [])

    def write(self, record, path, **layout):
        """Writes the file and checks the game's own reader sees the graph this one does."""
        nrbf.dump(record, path, **layout)
        dumped = subprocess.run([SAVE_TOOL, "dump", path], capture_output=True, text=True,
                                check=True).stdout
        same(nrbf.to_json(nrbf.load(path)), json.loads(dumped))

    def test_settings_are_applied(self):
        for form, boxed in self.FORMS.items():
            with self.subTest(form=form):
                folder = data_folder()
                self.write(settings_record(boxed), os.path.join(folder, "settings.save"))
                play(folder, ["--scene", "Main", "--frames", "10"])
                self.assertIn("Settings applied: language Eng, volumes 0.30, music 0.60, "
                              "effects 0.90", newest_log(folder))
                self.assertNothingSetAside(folder)

    def test_general_data_is_loaded_and_carried_through_a_level(self):
        fresh_parts = FRESH_GENERAL["itemParts"]
        for form, boxed in self.FORMS.items():
            with self.subTest(form=form):
                folder = data_folder()
                path = os.path.join(folder, "general.save")
                self.write(general_record(boxed), path)
                output = play(folder, LEVEL_ONE)
                self.assertIn("General save loaded", newest_log(folder))
                self.assertNothingSetAside(folder)
                # The shuttle starts with the stored inventory, not the default one.
                self.assertEqual(status_items(output)[:2],
                                 [("warden_hull", 2, 1), ("rail_needle", 3, 1)])

                # The level's end saved the file again: what was loaded survived, plus what a
                # new player earns in the same run.
                saved = nrbf.load(path)
                self.assertEqual(saved["gradePoints"], 4321 + FRESH_GENERAL["gradePoints"])
                parts = saved["itemParts"]
                self.assertEqual([parts[p] for p in ("_gunParts", "_hullParts", "_gadgetParts")],
                                 [11 + fresh_parts["_gunParts"], 22 + fresh_parts["_hullParts"],
                                  33 + fresh_parts["_gadgetParts"]])
                hull, gun = nrbf.list_items(saved["saveInventory"])[:2]
                self.assertEqual((hull["baseItemID"], gun["baseItemID"]), (HULL, GUN))
                hull_fields, gun_fields = stored_fields(hull), stored_fields(gun)
                self.assertEqual((hull_fields["level"], hull_fields["rarity"]["value__"]), (3, 2))
                self.assertEqual([hull_fields[n] for n, _ in HULL_FIELDS],
                                 [v for _, v in HULL_FIELDS])
                self.assertEqual(gun_fields["damage"].items, GUN_FIELDS[0][1].items)
                self.assertEqual([gun_fields[n] for n, _ in GUN_FIELDS[1:]],
                                 [v for _, v in GUN_FIELDS[1:]])

    def test_game_files_rewritten_here_play_the_same(self):
        # Each file is rewritten by this writer in a layout the game's writer does not use; the
        # game must start from it as it does from its own file, and not as from none.
        files = [("campaign.save", CAMPAIGN, ["--scene", "Main", "--level", "2"]),
                 ("endless.save", ENDLESS_DIR, ["--endless", "1"]),
                 ("general.save", CAMPAIGN, ["--scene", "Main"])]
        layouts = {"objects inline": {"inline": True},
                   "class descriptions and texts repeated": {"share": False}}
        for name, source, args in files:
            args = args + ["--frames", "120", "--status", "1"]
            original, empty = data_folder(), data_folder()
            shutil.copy(os.path.join(source, name), original)
            baseline = [self.status(play(folder, args)) for folder in (original, empty)]
            self.assertNotEqual(baseline[0], baseline[1], f"{name} changes nothing at start")
            for layout, options in layouts.items():
                with self.subTest(file=name, layout=layout):
                    rewritten = data_folder()
                    path = os.path.join(rewritten, name)
                    self.write(nrbf.load(os.path.join(source, name)), path, **options)
                    with open(path, "rb") as f, open(os.path.join(source, name), "rb") as g:
                        self.assertNotEqual(f.read(), g.read())
                    self.assertEqual(self.status(play(rewritten, args)), baseline[0])
                    self.assertNothingSetAside(rewritten)

    @staticmethod
    def status(output):
        return [ln for ln in output.splitlines() if ln.startswith(("t=", "scene="))]

if __name__ == "__main__":
    unittest.main(verbosity=2)
