#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/.

The seeds are committed; run this again only to change them. The input
formats are described at the top of each <target>_fuzz.cc.
"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
EXAMPLES = HERE.parent / "examples" / "pc"
PKO = (EXAMPLES / "PELKO.PKO").read_bytes()
SIG = (EXAMPLES / "PELKO.SIG").read_bytes()
TAG = (EXAMPLES / "PELKO.TAG").read_bytes()
REPLY = (EXAMPLES / "REPLY.TXT").read_bytes()


def section(data: bytes) -> bytes:
    return struct.pack("<H", len(data)) + data


# Named keys as DecodeKeys numbers them.
NAMED = ["Esc", "Enter", "Backspace", "Tab", "AltR", "Home", "Up", "PgUp", "Left", "Right",
         "End", "Down", "PgDn", "Ins", "Del", "CtrlLeft", "CtrlRight"]
NAMED += [f"{prefix}F{n}" for prefix in ("", "Shift", "Ctrl", "Alt") for n in range(1, 11)]
NAMED += ["AltA"]


def keys(*items) -> bytes:
    out = bytearray()
    for item in items:
        if item in NAMED:
            out.append(0x80 + NAMED.index(item))
        else:
            out += item.encode("ascii")
    return bytes(out)


def long_lines(count: int, width: int) -> bytes:
    return b"".join(bytes([65 + i % 26]) * width + b"\r\n" for i in range(count))


SEEDS = {
    "record": {
        "example": PKO,
        "short": PKO[:100],
        "all_ff": b"\xff" * 452,
        "fold_back": PKO + bytes([0x03, 4, 7, 0]) + b"trailing bytes",
    },
    "sig": {
        "example": bytes([76, 0x05]) + section(PKO) + SIG,
        "seven_bit": bytes([76, 0x07]) + section(PKO) + SIG.replace(b"a", b"\x84"),
        "wide_long": bytes([255, 0x05]) + section(b"\xff" * 448) + long_lines(12, 300),
        "narrow": bytes([0, 0x04]) + section(PKO) + b"x\r\r\r",
        "utf8_phrase": bytes([40, 0x1D]) + section(PKO) + SIG
        + "日本語 and Łódź 🙂 e\u0301 🇫🇮 ~2right".encode(),
    },
    "phrase_list": {
        "example": section(TAG) + b"\x00" + section(b"added") + b"\x03" + section(b"edited"),
        "edges": section(b"; comment\r\n\r\n   \t lead\r\n" + b"L" * 300
                         + b"\r\nend of file\x1a after\r\n")
        + b"\x01" + section(b"x\x1ay") + b"\x05" + section(b"long") + b"\x02" + section(b"\t"),
        "no_line_end": section(b"one phrase without an end") + b"\x00" + section(b"two"),
        "lf_only": section(b"one\ntwo\n") + b"\x01" + section(b"uno"),
        "many": section(b"p\r" * 9000) + b"\x07" + section(b"q"),
    },
    "reply_view": {
        "example": bytes([0x80]) + REPLY,
        "long": bytes([0x1B]) + long_lines(30, 90),
        "raw_key": bytes([0xF0, 0x44, 0x00]) + b"\x00\x01bin\xff\rnl\n",
        "empty": b"",
    },
    "pelko_editor": {
        "sign": bytes([0x80]) + section(PKO) + section(SIG) + section(TAG) + section(REPLY)
        + section(keys("F1", "Esc", "Down", "Down", "Enter", "F8", "ShiftF8", "F5", "F6",
                       "ShiftF6", "Left", "CtrlRight", "F10")),
        "glyph_phrase": bytes([0x80]) + section(PKO) + section(SIG) + section(TAG)
        + section(REPLY)
        + section(keys("F5", "F6", "F8", "ShiftF8", "F4", "F4", "F7", "Right", "F10"))
        + section("日本語 and Łódź 🙂 e\u0301 ~1centred 🇫🇮".encode()),
        "commands": bytes([0x00]) + section(PKO) + section(SIG) + section(TAG) + section(REPLY)
        + section(keys("F2", "new phrase", "Enter", "ShiftF2", "Backspace", "x", "Enter",
                       "ShiftF9", "mouse", "Enter", "F3", "Esc", "F7", "ShiftF7", "tag",
                       "Enter", "CtrlF6", "F4", "PELKO.SIG", "Enter", "PgDn", "End", "Home",
                       "F9", "Esc", "Y")),
        "chooser": bytes([0x20 | 0x10 | 0x80]) + section(PKO) + section(SIG) + section(TAG)
        + section(b"") + section(keys("Down", "Enter", "ShiftF10", "Y")),
        "adopt": bytes([0x80]) + section(PKO) + section(SIG) + section(TAG)
        + section(b"Bob wrote:\r\n> Did it arrive?\r\n>> ... Never trust a computer\r\n"
                  + b"> \t* \r\n> caf\x82\rNo quote\n")
        + section(keys("AltA", "Down", "PgDn", "Home", "Enter", "AltA", "End", "Up", "Enter",
                       "AltA", "Enter", "Esc", "AltA", "Esc", "F10")),
        "auto": bytes([0x01 | 0x08 | 0x40]) + section(PKO) + section(SIG) + section(TAG),
        "short_record": bytes([0x80]) + section(PKO[:60]) + section(SIG) + section(b"")
        + section(REPLY) + section(keys("F2", "a", "Enter")),
    },
    "setup": {
        "walk": bytes([0x80]) + section(PKO)
        + section(keys("Enter", "Enter", "NEW.SIG", "Enter", "Esc", "Down", "Enter", "Esc",
                       "Down", "Enter", "Enter", "a tag-line", "Enter", "Esc", "Down", "Enter",
                       "Right", "Up", "Esc", "End", "Enter", "Y")),
        "options": bytes([0x0F]) + section(PKO) + section(keys("Down", "Down", "Up", "Esc")),
        "chooser": bytes([0x10 | 0x80]) + section(PKO) + section(keys("Down", "Enter")),
        "raw_short": bytes([0x20]) + section(PKO[:200]) + section(keys("Enter")),
        "zero": bytes([0x80]) + section(b"") + section(keys("Up", "Enter", "Tab", "Home")),
    },
    "line_editor": {
        "utf8_wide": bytes([1, 2, 9, 8, 10, 40]) + section("ab日".encode())
        + section("\x04本🙂\x05e\u0301x\x01\x01語".encode()),
        "cp437_prompt": bytes([8 | 4, 1, 8, 78, 10, 255]) + section(b"old")
        + section("\x04!é日\x05\x05".encode()),
        "narrow_field": bytes([1 | 2, 70, 23, 71, 24, 10]) + section("日本語".encode())
        + section("\x04a\u0301\x03b".encode()),
    },
    "unicode_text": {
        "sig": bytes([0x00, 255, 0, 8]) + section(b"last words")
        + "Jos\u00e9 \u0141\u00f3d\u017a\n\u041f\u0440\u0438\n\u65e5\u672c\t\U0001F642\r\n".encode(),
        "mixed": bytes([0x07, 20, 5, 0]) + section(b"x\r")
        + b"\xef\xbb\xbfa\r\r\nb\n\rc\x82\xff\x00\x1a e\xcc\x81\xed\xa0\x80\xf0\x9f",
        "pc_sig": bytes([0x04, 0, 0, 0]) + section(b"\r\n") + SIG,
        "tags": bytes([0x01, 0, 255, 0]) + section(b"") + TAG,
        "clusters": bytes([0x02, 0, 0, 0]) + section(b"")
        + ("\u4dc0 \U0001fa75 \u0915\u093f \U0001f44d\U0001f3fd \u2764\ufe0f \U0001f1eb\U0001f1ee\n"
           "\U0001f468\u200d\U0001f469\u200d\U0001f467\u200d\U0001f466 e\u0301 x"
           + "\u0301" * 40 + "\n").encode(),
    },
    "reply_rules": {
        "mail": section(b"# header pattern record\nTo *@work.example WORK.PKO\n"
                        b"Newsgroups comp.lang.* NEWS.PKO\nbroken line\n* MAIL.PKO\n")
        + b"From: =?UTF-8?Q?Mira_M=C3=A4kel=C3=A4?= <mira@home.example>\n"
        b"To: a@x.example, \"Doe, Jo\" <jo@work.example> (Jo),\n team: b@y.example;\n"
        b"Subject: =?utf-8?B?S8OkeXR0w6Rqw6R0?= =?ISO-8859-1?Q?=E4?=\n\nBody\n",
        "news": section(b"Newsgroups [a-c]*.\\** NEWS.PKO\r\nSubject: *[!x] X.PKO # c\n")
        + b"Newsgroups: de.test,comp.lang.c\r\nFollowup-To: poster\r\n\r\n",
        "no_headers": section(b"* MAIL.PKO\n") + b"Thanks: for the note\nmore\n",
    },
}

for target, seeds in SEEDS.items():
    directory = HERE / "corpus" / target
    directory.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (directory / name).write_bytes(data)
