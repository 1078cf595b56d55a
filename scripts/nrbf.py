#!/usr/bin/env python3
"""A small reader and writer of the binary object-graph format our save files use.

It is written apart from the game's own C++ code, from the format's public description, so the
two can check each other: files the game writes must read here, and files written here must load
in the game.

Values read come back as plain Python values:
  - class records as `Obj` (class name, library, members in order, member types, id);
  - arrays as `Arr` (element type, items in storage order, shape, lengths, lower bounds, id);
  - strings as `str`, booleans as `bool`, other primitives as int/float subclasses that remember
    their wire type (`Int32(5) == 5`), Decimal as `Decimal` (its text), DateTime and TimeSpan
    as tick wrappers, nulls as None;
  - references resolved: an object met twice is the same Python object.
A generic list is an `Obj` with `_items`, `_size` and `_version`; `list_items` gives its entries.

Writing takes the same values. Numbers must say their wire type (`Int32(5)`, `Single(0.5)`):
a plain int or float is refused rather than guessed. A member's type comes from `Obj.types`
when given there, else from its value.

Usage: nrbf.py dump FILE   prints the file's graph as JSON (the layout of the game's dump tool).
"""

import io
import json
import math
import struct
import sys

# Record types.
HEADER = 0
CLASS_WITH_ID = 1
SYSTEM_CLASS_WITH_MEMBERS = 2
CLASS_WITH_MEMBERS = 3
SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES = 4
CLASS_WITH_MEMBERS_AND_TYPES = 5
OBJECT_STRING = 6
BINARY_ARRAY = 7
MEMBER_PRIMITIVE_TYPED = 8
MEMBER_REFERENCE = 9
OBJECT_NULL = 10
MESSAGE_END = 11
LIBRARY = 12
OBJECT_NULL_MULTIPLE_256 = 13
OBJECT_NULL_MULTIPLE = 14
ARRAY_SINGLE_PRIMITIVE = 15
ARRAY_SINGLE_OBJECT = 16
ARRAY_SINGLE_STRING = 17

# Member kinds (the binary type of a member or an array element).
KINDS = ["Primitive", "String", "Object", "SystemClass", "Class", "ObjectArray", "StringArray",
         "PrimitiveArray"]

# Array shapes of the binary array record; the last three carry lower bounds.
SHAPES = ["Single", "Jagged", "Rectangular", "SingleOffset", "JaggedOffset", "RectangularOffset"]

MAX_DEPTH = 200  # deeper than any save; stops hostile chains of nested records
MAX_ENTRIES = 1 << 24  # more array entries than any save holds
MAX_MEMBERS = 1 << 16


class FormatError(Exception):
    """The bytes are not a well-formed graph; the message says what and where."""


# --- primitive values ----------------------------------------------------------------------------


def _int_type(name, fmt):
    lo, hi = {"b": (-2**7, 2**7 - 1), "B": (0, 2**8 - 1), "h": (-2**15, 2**15 - 1),
              "H": (0, 2**16 - 1), "i": (-2**31, 2**31 - 1), "I": (0, 2**32 - 1),
              "q": (-2**63, 2**63 - 1), "Q": (0, 2**64 - 1)}[fmt]

    def new(cls, v=0):
        v = int(v)
        if not lo <= v <= hi:
            raise ValueError(f"{v} does not fit {name}")
        return int.__new__(cls, v)

    return type(name, (int,), {"__new__": new, "fmt": fmt, "wire": name,
                               "__repr__": lambda self: f"{name}({int(self)})"})


Byte = _int_type("Byte", "B")
SByte = _int_type("SByte", "b")
Int16 = _int_type("Int16", "h")
UInt16 = _int_type("UInt16", "H")
Int32 = _int_type("Int32", "i")
UInt32 = _int_type("UInt32", "I")
Int64 = _int_type("Int64", "q")
UInt64 = _int_type("UInt64", "Q")


class Single(float):
    """A 32-bit float, kept at the precision it has on the wire."""
    fmt = "f"
    wire = "Single"

    def __new__(cls, v=0.0):
        return float.__new__(cls, struct.unpack("<f", struct.pack("<f", float(v)))[0])

    def shortest(self):
        """The double nearest the shortest text that reads back as this float (745.01f gives
        745.01, not 745.0100097656)."""
        if not math.isfinite(self):
            return float(self)
        for digits in range(1, 10):
            text = f"{float(self):.{digits}g}"
            if Single(float(text)) == self:
                return float(text)
        return float(self)

    def __repr__(self):
        return f"Single({self.shortest()!r})"


class Double(float):
    fmt = "d"
    wire = "Double"

    def __repr__(self):
        return f"Double({float(self)!r})"


class Char(str):
    wire = "Char"


class Decimal(str):
    """A decimal number, kept as the text the format stores it as."""
    wire = "Decimal"


class TimeSpan:
    wire = "TimeSpan"

    def __init__(self, ticks):
        self.ticks = ticks

    def __eq__(self, other):
        return isinstance(other, TimeSpan) and other.ticks == self.ticks

    def __repr__(self):
        return f"TimeSpan({self.ticks})"


class DateTime:
    """Ticks (62 bits) and kind (2 bits: unspecified, UTC, local)."""
    wire = "DateTime"

    def __init__(self, ticks, kind=0):
        self.ticks, self.kind = ticks, kind

    def __eq__(self, other):
        return isinstance(other, DateTime) and (other.ticks, other.kind) == (self.ticks, self.kind)

    def __repr__(self):
        return f"DateTime({self.ticks}, kind={self.kind})"


# Primitive type codes and their Python types.
PRIMITIVES = {1: bool, 2: Byte, 3: Char, 5: Decimal, 6: Double, 7: Int16, 8: Int32, 9: Int64,
              10: SByte, 11: Single, 12: TimeSpan, 13: DateTime, 14: UInt16, 15: UInt32,
              16: UInt64, 18: str}
PRIMITIVE_NAMES = {code: ("Boolean" if t is bool else "String" if t is str else t.wire)
                   for code, t in PRIMITIVES.items()}
PRIMITIVE_CODES = {name: code for code, name in PRIMITIVE_NAMES.items()}


def primitive_name(value):
    """The wire name of a primitive Python value, or None for anything else."""
    if isinstance(value, bool):
        return "Boolean"
    return getattr(type(value), "wire", None)  # None for plain str, int and float too


# --- the graph's values --------------------------------------------------------------------------


class Obj:
    """A class record: `name`, `library` (None for the runtime's own classes), `members`
    (name -> value, in order), `types` (name -> member type tuple, see `member_type`) and `id`."""

    def __init__(self, name, library=None, members=None, types=None, id=None):
        self.name, self.library = name, library
        self.members = dict(members or {})
        self.types = dict(types or {})
        self.id = id

    def __getitem__(self, key):
        return self.members[key]

    def __setitem__(self, key, value):
        self.members[key] = value

    def __contains__(self, key):
        return key in self.members

    def __repr__(self):
        return f"Obj({self.name!r}, {list(self.members)})"


class Arr:
    """An array: `element` (a member type tuple naming the element type), `items` (flat, in
    storage order), `shape` (see SHAPES), `lengths`, `lower_bounds` (None unless offset), `id`."""

    def __init__(self, element, items, shape="Single", lengths=None, lower_bounds=None, id=None):
        self.element, self.items = element, list(items)
        self.shape = shape
        self.lengths = list(lengths) if lengths is not None else [len(self.items)]
        self.lower_bounds = list(lower_bounds) if lower_bounds is not None else None
        self.id = id

    def __len__(self):
        return len(self.items)

    def __getitem__(self, i):
        return self.items[i]

    def __repr__(self):
        return f"Arr({self.element!r}, {self.items!r})"


# Member type tuples: ("Primitive", "Int32"), ("String",), ("Object",), ("SystemClass", name),
# ("Class", name, library), ("ObjectArray",), ("StringArray",), ("PrimitiveArray", "Single").


def list_items(lst):
    """The entries of a generic list record (its `_items` up to `_size`)."""
    items = lst["_items"]
    return [] if items is None else list(items.items[: lst["_size"]])


def make_list(element_name, items, element_library=None, element=None, version=None):
    """A generic list record of `items`, element class `element_name` (a runtime type name such as
    "System.Int32", or a class of `element_library`)."""
    if element is None:
        element = ("Class", element_name, element_library) if element_library else (
            "SystemClass", element_name)
    qualified = element_name if not element_library else f"{element_name}, {element_library}"
    name = f"System.Collections.Generic.List`1[[{qualified}]]"
    array = Arr(element, items)
    return Obj(name, None, {"_items": array, "_size": Int32(len(items)),
                            "_version": Int32(len(items) if version is None else version)})


def enum_record(enum_name, library, value):
    """An enumeration value boxed as a record of its class with the single member `value__`."""
    return Obj(enum_name, library, {"value__": Int32(value)})


# --- reading -------------------------------------------------------------------------------------


class _Ref:
    __slots__ = ("id",)

    def __init__(self, id):
        self.id = id


class _Nulls:
    """A run of nulls inside an array."""
    __slots__ = ("count",)

    def __init__(self, count):
        self.count = count


class _Reader:
    def __init__(self, data):
        self.s = io.BytesIO(data)
        self.size = len(data)
        self.libraries = {}
        self.classes = {}  # object id of a class record -> (name, library, member names, types)
        self.objects = {}
        self.pending = []  # (container, key) holding a _Ref

    # Plain values.
    def take(self, n):
        b = self.s.read(n)
        if len(b) != n:
            raise FormatError(f"file ends early at byte {self.s.tell()} (needed {n} more)")
        return b

    def unpack(self, fmt):
        return struct.unpack("<" + fmt, self.take(struct.calcsize(fmt)))[0]

    def i32(self):
        return self.unpack("i")

    def byte(self):
        return self.take(1)[0]

    def string(self):
        length, shift = 0, 0
        for i in range(5):
            b = self.byte()
            length |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                break
        else:
            raise FormatError(f"string length too long at byte {self.s.tell()}")
        if length > self.size - self.s.tell():
            raise FormatError(f"string of {length} bytes runs past the end at {self.s.tell()}")
        try:
            return self.take(length).decode("utf-8")
        except UnicodeDecodeError as e:
            raise FormatError(f"string is not UTF-8 at byte {self.s.tell()}: {e}") from None

    def count(self, what):
        n = self.i32()
        if n < 0:
            raise FormatError(f"bad {what} {n} at byte {self.s.tell()}")
        return n

    def primitive(self, code):
        t = PRIMITIVES.get(code)
        if t is None or t is str:
            raise FormatError(f"bad primitive type {code} at byte {self.s.tell()}")
        if t is bool:
            b = self.byte()
            return b != 0
        if t is Char:
            first = self.take(1)
            extra = 0 if first[0] < 0x80 else 1 if first[0] < 0xE0 else 2 if first[0] < 0xF0 else 3
            try:
                return Char((first + self.take(extra)).decode("utf-8"))
            except UnicodeDecodeError:
                raise FormatError(f"bad Char at byte {self.s.tell()}") from None
        if t is Decimal:
            return Decimal(self.string())
        if t is TimeSpan:
            return TimeSpan(self.unpack("q"))
        if t is DateTime:
            raw = self.unpack("Q")
            return DateTime(raw & ((1 << 62) - 1), raw >> 62)
        return t(self.unpack(t.fmt))

    def primitive_code(self):
        code = self.byte()
        if code not in PRIMITIVES or code == 18:
            raise FormatError(f"bad primitive type {code} at byte {self.s.tell()}")
        return code

    def kind_info(self, kind):
        name = KINDS[kind]
        if name in ("Primitive", "PrimitiveArray"):
            return (name, PRIMITIVE_NAMES[self.primitive_code()])
        if name == "SystemClass":
            return (name, self.string())
        if name == "Class":
            cls = self.string()
            lib = self.i32()
            if lib not in self.libraries:
                raise FormatError(f"class {cls} names unknown library {lib}")
            return (name, cls, self.libraries[lib])
        return (name,)

    def kinds(self, n):
        kinds = [self.byte() for _ in range(n)]
        for k in kinds:
            if k >= len(KINDS):
                raise FormatError(f"bad member type {k} at byte {self.s.tell()}")
        return [self.kind_info(k) for k in kinds]

    # Records.
    def record(self, depth):
        """One record as a value: an object, a _Ref, None, a _Nulls run or a boxed primitive."""
        if depth > MAX_DEPTH:
            raise FormatError("records nest too deeply")
        while True:
            at = self.s.tell()
            rt = self.byte()
            if rt != LIBRARY:
                break
            lib_id = self.i32()
            self.libraries[lib_id] = self.string()
        if rt in (CLASS_WITH_ID, SYSTEM_CLASS_WITH_MEMBERS, CLASS_WITH_MEMBERS,
                  SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES, CLASS_WITH_MEMBERS_AND_TYPES):
            return self.class_record(rt, depth)
        if rt == OBJECT_STRING:
            oid = self.i32()
            return self.register(oid, self.string())
        if rt == MEMBER_PRIMITIVE_TYPED:
            return self.primitive(self.primitive_code())
        if rt == MEMBER_REFERENCE:
            return _Ref(self.i32())
        if rt == OBJECT_NULL:
            return None
        if rt == OBJECT_NULL_MULTIPLE_256:
            return _Nulls(self.byte())
        if rt == OBJECT_NULL_MULTIPLE:
            return _Nulls(self.count("null count"))
        if rt in (BINARY_ARRAY, ARRAY_SINGLE_PRIMITIVE, ARRAY_SINGLE_OBJECT, ARRAY_SINGLE_STRING):
            return self.array_record(rt, depth)
        if rt in (HEADER, MESSAGE_END):
            raise FormatError(f"unexpected record {rt} at byte {at}")
        raise FormatError(f"unknown record type {rt} at byte {at}")

    def register(self, oid, obj):
        if oid in self.objects:
            raise FormatError(f"object id {oid} is used twice")
        self.objects[oid] = obj
        return obj

    def class_record(self, rt, depth):
        oid = self.i32()
        if rt == CLASS_WITH_ID:
            meta = self.i32()
            if meta not in self.classes:
                raise FormatError(f"object {oid} refers to unknown class metadata {meta}")
            name, library, names, types = self.classes[meta]
        else:
            name = self.string()
            n = self.count("member count")
            if n > MAX_MEMBERS:
                raise FormatError(f"class {name} claims {n} members")
            names = [self.string() for _ in range(n)]
            types = None
            if rt in (SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES, CLASS_WITH_MEMBERS_AND_TYPES):
                types = self.kinds(len(names))
            library = None
            if rt in (CLASS_WITH_MEMBERS, CLASS_WITH_MEMBERS_AND_TYPES):
                lib = self.i32()
                if lib not in self.libraries:
                    raise FormatError(f"class {name} names unknown library {lib}")
                library = self.libraries[lib]
            self.classes[oid] = (name, library, names, types)
        obj = self.register(oid, Obj(name, library, id=oid))
        for i, member in enumerate(names):
            kind = types[i] if types else ("Object",)
            if kind[0] == "Primitive":
                value = self.primitive(PRIMITIVE_CODES[kind[1]])
            else:
                value = self.record(depth + 1)
                if isinstance(value, _Nulls):
                    raise FormatError(f"a run of nulls as member {member} of {name}")
            obj.members[member] = value
            if types:
                obj.types[member] = kind
            self.keep(obj.members, member)
        return obj

    def array_record(self, rt, depth):
        oid = self.i32()
        shape, lower = "Single", None
        if rt == BINARY_ARRAY:
            shape_code = self.byte()
            if shape_code >= len(SHAPES):
                raise FormatError(f"bad array shape {shape_code}")
            shape = SHAPES[shape_code]
            rank = self.count("array rank")
            lengths = [self.count("array length") for _ in range(rank)]
            if shape.endswith("Offset"):
                lower = [self.i32() for _ in range(rank)]
            element = self.kinds(1)[0]
        else:
            lengths = [self.count("array length")]
            if rt == ARRAY_SINGLE_PRIMITIVE:
                element = ("Primitive", PRIMITIVE_NAMES[self.primitive_code()])
            else:
                element = ("Object",) if rt == ARRAY_SINGLE_OBJECT else ("String",)
        total = 1
        for n in lengths:
            total *= n
        # Primitives take at least a byte each; other entries may come as runs of nulls.
        limit = self.size - self.s.tell() if element[0] == "Primitive" else MAX_ENTRIES
        if total > limit:
            raise FormatError(f"array {oid} of {total} entries cannot fit the file")
        arr = self.register(oid, Arr(element, [], shape, lengths, lower, id=oid))
        if element[0] == "Primitive":
            code = PRIMITIVE_CODES[element[1]]
            arr.items = [self.primitive(code) for _ in range(total)]
            return arr
        while len(arr.items) < total:
            value = self.record(depth + 1)
            if isinstance(value, _Nulls):
                if len(arr.items) + value.count > total:
                    raise FormatError(f"nulls overrun array {oid}")
                arr.items.extend([None] * value.count)
                continue
            arr.items.append(value)
            self.keep(arr.items, len(arr.items) - 1)
        return arr

    def keep(self, container, key):
        if isinstance(container[key], _Ref):
            self.pending.append((container, key))

    def graph(self):
        if self.byte() != HEADER:
            raise FormatError("no serialization header at the start")
        root_id, _header_id, major, minor = (self.i32() for _ in range(4))
        if (major, minor) != (1, 0):
            raise FormatError(f"unknown format version {major}.{minor}")
        while True:
            at = self.s.tell()
            if at < self.size and self.s.getbuffer()[at] == MESSAGE_END:
                self.s.read(1)
                break
            value = self.record(0)
            if not isinstance(value, (Obj, Arr, str)):
                raise FormatError(f"top-level record at byte {at} is no object")
        # Bytes after the message end are not read: the runtime's own writer can leave some.
        self.trailing = self.size - self.s.tell()
        for container, key in self.pending:
            ref = container[key].id
            if ref not in self.objects:
                raise FormatError(f"reference to missing object {ref}")
            container[key] = self.objects[ref]
        if root_id not in self.objects:
            raise FormatError(f"root object {root_id} is missing")
        return self.objects[root_id]


def loads(data):
    """The root value of a graph in `data` (bytes); FormatError when malformed."""
    try:
        return _Reader(bytes(data)).graph()
    except (struct.error, IndexError, RecursionError) as e:
        raise FormatError(f"malformed graph: {e}") from None


def load(path):
    with open(path, "rb") as f:
        return loads(f.read())


# --- writing -------------------------------------------------------------------------------------


def member_type(value):
    """The member type a value is written with when its record names none."""
    if value is None:
        return ("Object",)
    if isinstance(value, str) and not isinstance(value, (Char, Decimal)):
        return ("String",)
    prim = primitive_name(value)
    if prim:
        return ("Primitive", prim)
    if isinstance(value, Obj):
        return ("Class", value.name, value.library) if value.library else (
            "SystemClass", value.name)
    if isinstance(value, Arr):
        kind = value.element[0]
        if value.shape == "Single" and kind == "Primitive":
            return ("PrimitiveArray", value.element[1])
        if value.shape == "Single" and kind in ("String", "Object"):
            return ("StringArray",) if kind == "String" else ("ObjectArray",)
        suffix = "[]" if value.shape in ("Single", "Jagged", "SingleOffset", "JaggedOffset") else (
            "[" + "," * (len(value.lengths) - 1) + "]")
        if kind == "Class":
            return ("Class", value.element[1] + suffix, value.element[2])
        if kind == "SystemClass":
            return ("SystemClass", value.element[1] + suffix)
        return ("ObjectArray",)
    raise TypeError(f"cannot write {value!r}")


class _Writer:
    def __init__(self, inline, share):
        self.inline, self.share = inline, share
        self.out = io.BytesIO()
        self.ids = {}  # id(python object) -> object id
        self.strings = {}  # text -> object id of its first string record
        self.libraries = {}
        self.classes = {}  # (name, library, member names, types) -> object id of the first record
        self.queue = []
        self.keep_alive = []
        self.last_id = 0

    def next_id(self):
        self.last_id += 1
        return self.last_id

    def put(self, fmt, *values):
        self.out.write(struct.pack("<" + fmt, *values))

    def string(self, text):
        raw = text.encode("utf-8")
        n = len(raw)
        while True:
            b = n & 0x7F
            n >>= 7
            self.out.write(bytes([b | (0x80 if n else 0)]))
            if not n:
                break
        self.out.write(raw)

    def new_id(self, obj):
        oid = self.next_id()
        self.ids[id(obj)] = oid
        self.keep_alive.append(obj)
        return oid

    def library(self, name):
        if name not in self.libraries:
            lib_id = self.next_id()
            self.libraries[name] = lib_id
            self.put("B", LIBRARY)
            self.put("i", lib_id)
            self.string(name)
        return self.libraries[name]

    def primitive(self, name, value):
        code = PRIMITIVE_CODES[name]
        t = PRIMITIVES[code]
        if t is bool:
            self.put("B", 1 if value else 0)
        elif t is Char:
            raw = str(value).encode("utf-8")
            if len(str(value)) != 1:
                raise ValueError(f"Char {value!r} is not one character")
            self.out.write(raw)
        elif t is Decimal:
            self.string(str(value))
        elif t is TimeSpan:
            self.put("q", value.ticks)
        elif t is DateTime:
            self.put("Q", value.ticks | (value.kind << 62))
        else:
            self.put(t.fmt, t(value))

    def kind_info(self, kind):
        name = kind[0]
        if name in ("Primitive", "PrimitiveArray"):
            self.put("B", PRIMITIVE_CODES[kind[1]])
        elif name == "SystemClass":
            self.string(kind[1])
        elif name == "Class":
            self.string(kind[1])
            self.put("i", self.libraries[kind[2]])

    def value(self, value, kind):
        """A member or array entry declared with `kind`."""
        if kind[0] == "Primitive":
            self.primitive(kind[1], value)
        elif value is None:
            self.put("B", OBJECT_NULL)
        elif isinstance(value, str) and not isinstance(value, (Char, Decimal)):
            if self.share and value in self.strings:
                self.put("Bi", MEMBER_REFERENCE, self.strings[value])
            else:
                oid = self.next_id()
                self.strings[value] = oid
                self.put("Bi", OBJECT_STRING, oid)
                self.string(value)
        elif isinstance(value, (Obj, Arr)):
            # Objects go out once, after the record that first names them (or in its place when
            # inline); later uses refer to them.
            if id(value) in self.ids:
                self.put("Bi", MEMBER_REFERENCE, self.ids[id(value)])
            elif self.inline:
                self.new_id(value)
                self.object(value)
            else:
                self.new_id(value)
                self.queue.append(value)
                self.put("Bi", MEMBER_REFERENCE, self.ids[id(value)])
        else:
            prim = primitive_name(value)
            if prim is None:
                raise TypeError(f"cannot write {value!r}")
            self.put("BB", MEMBER_PRIMITIVE_TYPED, PRIMITIVE_CODES[prim])
            self.primitive(prim, value)

    def object(self, obj):
        if isinstance(obj, Obj):
            self.class_record(obj)
        else:
            self.array_record(obj)

    def class_record(self, obj):
        oid = self.ids[id(obj)]
        names = list(obj.members)
        types = [obj.types.get(n) or member_type(obj.members[n]) for n in names]
        for kind in types:
            if kind[0] == "Class":
                self.library(kind[2])
        if obj.library:
            self.library(obj.library)
        key = (obj.name, obj.library, tuple(names), tuple(types))
        if self.share and key in self.classes:
            self.put("Bii", CLASS_WITH_ID, oid, self.classes[key])
        else:
            self.classes[key] = oid
            self.put("Bi", CLASS_WITH_MEMBERS_AND_TYPES if obj.library
                     else SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES, oid)
            self.string(obj.name)
            self.put("i", len(names))
            for n in names:
                self.string(n)
            for kind in types:
                self.put("B", KINDS.index(kind[0]))
            for kind in types:
                self.kind_info(kind)
            if obj.library:
                self.put("i", self.libraries[obj.library])
        for n, kind in zip(names, types):
            self.value(obj.members[n], kind)

    def array_record(self, arr):
        oid = self.ids[id(arr)]
        kind = arr.element
        simple = arr.shape == "Single" and arr.lower_bounds is None
        if simple and kind[0] == "Primitive":
            self.put("BiiB", ARRAY_SINGLE_PRIMITIVE, oid, len(arr.items), PRIMITIVE_CODES[kind[1]])
            for v in arr.items:
                self.primitive(kind[1], v)
            return
        if simple and kind[0] in ("Object", "String"):
            self.put("Bii", ARRAY_SINGLE_OBJECT if kind[0] == "Object" else ARRAY_SINGLE_STRING,
                     oid, len(arr.items))
        else:
            if kind[0] == "Class":
                self.library(kind[2])
            self.put("BiB", BINARY_ARRAY, oid, SHAPES.index(arr.shape))
            self.put("i", len(arr.lengths))
            for n in arr.lengths:
                self.put("i", n)
            if arr.shape.endswith("Offset"):
                for b in arr.lower_bounds or [0] * len(arr.lengths):
                    self.put("i", b)
            self.put("B", KINDS.index(kind[0]))
            self.kind_info(kind)
            if kind[0] == "Primitive":
                for v in arr.items:
                    self.primitive(kind[1], v)
                return
        nulls = 0
        for v in arr.items:
            if v is None:
                nulls += 1
                continue
            self.nulls(nulls)
            nulls = 0
            self.value(v, kind)
        self.nulls(nulls)

    def nulls(self, n):
        """A run of null entries, as one record where there are several."""
        if n == 1:
            self.put("B", OBJECT_NULL)
        elif 1 < n < 256:
            self.put("BB", OBJECT_NULL_MULTIPLE_256, n)
        elif n >= 256:
            self.put("Bi", OBJECT_NULL_MULTIPLE, n)

    def dumps(self, root):
        self.out.write(struct.pack("<Biiii", HEADER, 1, -1, 1, 0))
        self.new_id(root)
        self.queue.append(root)
        while self.queue:
            self.object(self.queue.pop(0))
        self.put("B", MESSAGE_END)
        return self.out.getvalue()


def dumps(root, inline=False, share=True):
    """The bytes of a graph whose root is `root` (an Obj or Arr).

    By default nested objects follow the record that first names them, as the runtime's own
    writer does, and a class description or text met again is referred to. `inline` writes each
    object where it is first met instead; `share=False` repeats class descriptions and texts.
    Readers must take every one of these layouts."""
    if not isinstance(root, (Obj, Arr)):
        raise TypeError("the root of a graph is a class record or an array")
    return _Writer(inline, share).dumps(root)


def dump(root, path, inline=False, share=True):
    with open(path, "wb") as f:
        f.write(dumps(root, inline, share))


# --- JSON view -----------------------------------------------------------------------------------


def _type_text(kind):
    if kind[0] in ("Primitive",):
        return kind[1]
    if kind[0] in ("SystemClass", "Class"):
        return kind[1]
    return {"String": "String", "Object": "Object", "ObjectArray": "Object[]",
            "StringArray": "String[]"}.get(kind[0], (kind[1] + "[]") if len(kind) > 1 else "?")


def to_json(value, _shown=None):
    """A JSON-ready view of a value: classes as {"$class", "$library", "$id", members...},
    arrays as {"$array", "$id", "$shape", "$lengths", "$lowerBounds", "items"}, an object shown
    before as {"$ref": id}, non-finite floats as {"$float": "NaN"}."""
    shown = set() if _shown is None else _shown
    if value is None or isinstance(value, bool):
        return value
    if isinstance(value, Single):
        return value.shortest() if math.isfinite(value) else _non_finite(value)
    if isinstance(value, float):
        return float(value) if math.isfinite(value) else _non_finite(value)
    if isinstance(value, int):
        return int(value)
    if isinstance(value, Decimal):
        return {"$decimal": str(value)}
    if isinstance(value, str):
        return str(value)
    if isinstance(value, DateTime):
        return {"$ticks": value.ticks, "$kind": value.kind}
    if isinstance(value, TimeSpan):
        return {"$timespan": value.ticks}
    if id(value) in shown:
        return {"$ref": value.id}
    shown.add(id(value))
    if isinstance(value, Obj):
        out = {"$class": value.name}
        if value.library:
            out["$library"] = value.library
        out["$id"] = value.id
        for name, v in value.members.items():
            out[name] = to_json(v, shown)
        return out
    out = {"$array": _type_text(value.element), "$id": value.id}
    if value.shape != "Single":
        out["$shape"] = value.shape
    if len(value.lengths) != 1:
        out["$lengths"] = value.lengths
    if value.lower_bounds:
        out["$lowerBounds"] = value.lower_bounds
    out["items"] = [to_json(v, shown) for v in value.items]
    return out


def _non_finite(f):
    return {"$float": "NaN" if math.isnan(f) else ("Infinity" if f > 0 else "-Infinity")}


def main(argv):
    if len(argv) != 3 or argv[1] != "dump":
        print("usage: nrbf.py dump FILE", file=sys.stderr)
        return 2
    try:
        root = load(argv[2])
    except (OSError, FormatError) as e:
        print(f"nrbf.py: {argv[2]}: {e}", file=sys.stderr)
        return 1
    print(json.dumps(to_json(root), indent=2, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
