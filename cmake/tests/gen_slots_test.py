#!/usr/bin/env python3
"""The slot list generator: lists it must refuse, and what each state turns into."""
import os
import subprocess
import sys
import tempfile
import unittest

GEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen_slots.py")


def run(rows, *extra_args, extra_rows=None, base=("--stub-base-var", "T_BASE", "--stub-base-global", "TBase")):
    """Generates from the rows; the exit status, the error text and the written files by name."""
    with tempfile.TemporaryDirectory() as d:
        def write(name, lines):
            with open(os.path.join(d, name), "w") as f:
                f.write("# comment\n\n" + "".join(r + "\n" for r in lines))
            return os.path.join(d, name)
        args = [sys.executable, GEN, write("slots.tsv", rows), "--lib", "t.library",
                "--stubs", os.path.join(d, "stubs.h"), "--stub-guard", "T_H", *base,
                "--decls", os.path.join(d, "t_slots.h"), "--table", os.path.join(d, "t_table.cpp"),
                "--table-name", "t_Table", "--prefix", "t_", "--impl-base", "struct TBase", *extra_args]
        if extra_rows is not None:
            args += ["--extra", write("more.tsv", extra_rows)]
        p = subprocess.run(args, capture_output=True, text=True)
        out = {}
        for name in ("stubs.h", "t_slots.h", "t_table.cpp"):
            if os.path.exists(os.path.join(d, name)):
                with open(os.path.join(d, name)) as f:
                    out[name] = f.read()
        return p.returncode, p.stderr, out


class Refused(unittest.TestCase):
    def test_bad_lists(self):
        cases = [
            (["5\tA\tbuilt"], "expected 4 tab-separated columns"),
            (["x\tA\tbuilt\tvoid A(void)"], "is not a number"),
            (["3\tA\tbuilt\tvoid A(void)"], "belongs to the library frame"),
            (["5\tA\tdone\tvoid A(void)"], "state must be one of"),
            (["5\tA\tbuilt\t-"], "needs a prototype"),
            (["5\tA\tpartial\t-"], "needs a prototype"),
            (["5\tA\tbuilt\tvoid B(void)"], "does not declare A"),
            (["5\tA\tbuilt\tvoid A(LONG)"], "needs a type and a name"),
            (["5\tA\tbuilt\tvoid A(void)", "5\tB\tbuilt\tvoid B(void)"], "slot 5 already used"),
            (["5\tA\tbuilt\tvoid A(void)", "6\tA\tbuilt\tvoid A(void)"], "A already listed"),
        ]
        for rows, message in cases:
            with self.subTest(rows=rows):
                code, err, _ = run(rows)
                self.assertEqual(code, 1)
                self.assertIn(message, err)

    def test_extra_rows_share_the_numbers(self):
        code, err, _ = run(["5\tA\tbuilt\tvoid A(void)"], extra_rows=["5\tB\tbuilt\tvoid B(void)"])
        self.assertEqual(code, 1)
        self.assertIn("slot 5 already used", err)


class States(unittest.TestCase):
    def test_built_partial_pending_and_gaps(self):
        code, err, out = run(["5\tA\tbuilt\tLONG A(LONG x)",
                              "6\tB\tpartial\tAPTR B(APTR p, ULONG n)",
                              "7\tC\tpending\tvoid C(void)",
                              "9\tD\tpending\t-"])
        self.assertEqual(code, 0, err)
        table, decls, stubs = out["t_table.cpp"], out["t_slots.h"], out["stubs.h"]
        # built and partial: declared, and in the table as exactly their type
        self.assertIn("LONG t_A(LONG x, struct TBase *base);", decls)
        self.assertIn("APTR t_B(APTR p, ULONG n, struct TBase *base);", decls)
        self.assertIn("static_cast<LONG (*)(LONG, struct TBase *)>(&t_A),  // 5", table)
        self.assertIn("static_cast<APTR (*)(APTR, ULONG, struct TBase *)>(&t_B),  // 6", table)
        # pending and unlisted slots: a thunk each that names the slot, and no declaration
        self.assertNotIn("t_C", decls)
        self.assertIn('"t: slot 7 (C) is not implemented"', table)
        self.assertIn('"t: slot 8 is not implemented"', table)
        self.assertIn('"t: slot 9 (D) is not implemented"', table)
        self.assertLess(table.index("&thunk_9"), table.index("RT_LIB_TABLE_END"))
        # stubs: every slot with a prototype, the partial one marked; none without
        self.assertIn("static inline LONG A(LONG x)", stubs)
        self.assertIn("/* slot 6: B is not complete yet */", stubs)
        self.assertIn("static inline void C(void)", stubs)
        self.assertIn("RT_LVO(void (*)(struct Library *), T_BASE, 7)(T_BASE)", stubs)
        self.assertNotIn("inline void D", stubs)

    def test_variadic_stub_and_explicit_base(self):
        code, err, out = run(["5\tFormat\tbuilt\tLONG Format(STRPTR buffer, va_list args)",
                              "6\tFormatA\tbuilt\tLONG FormatA(STRPTR buffer, va_list args)"],
                             "--stub-prefix", "T_", base=("--stub-base-param", "Lib"))
        self.assertEqual(code, 0, err)
        stubs = out["stubs.h"]
        self.assertIn("static inline LONG T_Format(STRPTR buffer, struct Library *Lib, ...)", stubs)
        self.assertIn("va_start(args, buffer);", stubs)
        self.assertIn("static inline LONG T_FormatA(STRPTR buffer, va_list args, struct Library *Lib)", stubs)
        self.assertIn("(buffer, args, Lib)", stubs)
        self.assertIn("LONG t_Format(STRPTR buffer, va_list args, struct TBase *base);", out["t_slots.h"])


if __name__ == "__main__":
    unittest.main()
