#!/usr/bin/env python3
"""genstrings: the program's built-in texts (strings.txt) turned into C++ tables.

    genstrings.py strings.txt out.cpp out.h

Refuses the file (exit 1, nothing written) when an id is given two different texts, when a table names an id
without a text, when a section key is not upper case, when a new text takes a new id although the same text
already has one, and on any other fault of the format, which strings.txt describes at its top.
"""
import re
import sys

LOCALE_STRINGS = (
    ['DAY_%d' % i for i in range(1, 8)] + ['ABDAY_%d' % i for i in range(1, 8)] +
    ['MON_%d' % i for i in range(1, 13)] + ['ABMON_%d' % i for i in range(1, 13)] +
    ['YESSTR', 'NOSTR', 'AM_STR', 'PM_STR'])
NAME = re.compile(r'[A-Za-z_][A-Za-z0-9_]*$')
KEY = re.compile(r'[A-Z][A-Z0-9_]*$')


class Fault(Exception):
    pass


def split_text(rest, where):
    """A quoted text at the start of rest -> (Latin-1 bytes, what follows)."""
    if not rest.startswith('"'):
        raise Fault('%s: a text in double quotes expected' % where)
    out = bytearray()
    i = 1
    while True:
        if i >= len(rest):
            raise Fault('%s: the text has no closing quote' % where)
        c = rest[i]
        if c == '"':
            return bytes(out), rest[i + 1:].strip()
        if c == '\\':
            i += 1
            e = rest[i] if i < len(rest) else ''
            simple = {'n': 10, 't': 9, 'r': 13, '"': 34, '\\': 92}
            if e in simple:
                out.append(simple[e])
            elif e == 'x' and re.match(r'[0-9A-Fa-f]{2}', rest[i + 1:i + 3]):
                v = int(rest[i + 1:i + 3], 16)
                if v == 0:
                    raise Fault('%s: \\x00 cannot be in a text' % where)
                out.append(v)
                i += 2
            else:
                raise Fault('%s: unknown escape \\%s' % (where, e))
        else:
            cp = ord(c)
            if cp > 0xFF:
                raise Fault('%s: U+%04X is not in ISO-8859-1' % (where, cp))
            out.append(cp)
        i += 1


def number(word, where, what):
    if not re.match(r'\d+$', word or ''):
        raise Fault('%s: %s expected, found "%s"' % (where, what, word or ''))
    return int(word)


class Catalog:
    def __init__(self, num, name, fixed, where):
        self.num, self.name, self.fixed, self.where = num, name, fixed, where
        self.texts = {}      # id -> bytes
        self.lines = {}      # id -> where it was given


class Table:
    def __init__(self, name, size, date, where):
        self.name, self.size, self.date, self.where = name, size, date, where
        self.entries = []    # keyed: (kind, value...) in order; array: index -> entry
        self.slots = {}
        self.sections = set()


def parse(path):
    catalogs, tables, names = {}, [], set()
    cur = None
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    for n, raw in enumerate(lines, 1):
        where = '%s:%d' % (path, n)
        line = raw.strip()
        if not line or line.startswith('#'):
            continue
        parts = line.split(None, 1)
        word, rest = parts[0], parts[1].strip() if len(parts) > 1 else ''
        if word == 'catalog':
            w = rest.split()
            if len(w) != 3:
                raise Fault('%s: "catalog <number> <file name> <ids>" expected' % where)
            num = number(w[0], where, 'a catalog number')
            if num in catalogs:
                raise Fault('%s: catalog %d is given twice' % (where, num))
            cur = catalogs[num] = Catalog(num, w[1], number(w[2], where, 'the number of ids'), where)
        elif word in ('table', 'array'):
            w = rest.split()
            size, date = None, False
            if word == 'array':
                if len(w) < 2:
                    raise Fault('%s: "array <name> <size> [date]" expected' % where)
                size = number(w[1], where, 'the array size')
                opts = w[2:]
            else:
                if not w:
                    raise Fault('%s: "table <name> [date]" expected' % where)
                opts = w[1:]
            if opts == ['date']:
                date = True
            elif opts:
                raise Fault('%s: unknown words after the table name: %s' % (where, ' '.join(opts)))
            if not NAME.match(w[0]) or w[0] in names:
                raise Fault('%s: "%s" is not a new table name' % (where, w[0]))
            names.add(w[0])
            cur = Table(w[0], size, date, where)
            tables.append(cur)
        elif cur is None:
            raise Fault('%s: "%s" outside a catalog or table' % (where, word))
        elif isinstance(cur, Catalog):
            ident = number(word, where, 'an id')
            text, tail = split_text(rest, where)
            if tail:
                raise Fault('%s: something after the text' % where)
            if not text:
                raise Fault('%s: id %d: an empty text (leave the id out instead)' % (where, ident))
            if ident in cur.texts:
                if cur.texts[ident] != text:
                    raise Fault('%s: id %d of catalog %d is given two different texts (first at %s)'
                                % (where, ident, cur.num, cur.lines[ident]))
                raise Fault('%s: id %d of catalog %d is given twice (first at %s)'
                            % (where, ident, cur.num, cur.lines[ident]))
            cur.texts[ident] = text
            cur.lines[ident] = where
        else:
            if cur.size is None:
                if word == 'section':
                    if not KEY.match(rest):
                        raise Fault('%s: section key "%s" is not upper case' % (where, rest))
                    if rest in cur.sections:
                        raise Fault('%s: section "%s" is given twice in %s' % (where, rest, cur.name))
                    cur.sections.add(rest)
                    cur.entries.append(('key', rest.encode('latin-1'), where))
                    continue
                if not cur.entries:
                    raise Fault('%s: an entry before the first section of %s' % (where, cur.name))
                entry = parse_entry(word, rest, where, False)
                cur.entries.append(entry)
            else:
                index = number(word, where, 'an index')
                if index >= cur.size:
                    raise Fault('%s: index %d is past the end of %s (%d entries)' % (where, index, cur.name, cur.size))
                if index in cur.slots:
                    raise Fault('%s: index %d of %s is given twice' % (where, index, cur.name))
                parts = rest.split(None, 1)
                cur.slots[index] = parse_entry(parts[0] if parts else '', parts[1].strip() if len(parts) > 1 else '',
                                               where, True)
    return catalogs, tables


def first_word(rest):
    m = re.match(r'(\S*)\s*(.*)$', rest, re.S)
    return m.group(1), m.group(2)


def parse_entry(word, rest, where, in_array):
    if word == 'fixed':
        text, tail = split_text(rest, where)
        if tail:
            raise Fault('%s: something after the text' % where)
        return ('fixed', text, where)
    if word == 'id':
        w, tail = first_word(rest)
        m = re.match(r'(?:(\d+):)?(\d+)$', w)
        if not m:
            raise Fault('%s: "id [<catalog>:]<id>" expected' % where)
        cat = int(m.group(1)) if m.group(1) else 1
        text = None
        tail = tail.strip()
        if tail:
            text, more = split_text(tail, where)
            if more:
                raise Fault('%s: something after the text' % where)
        return ('id', (cat, int(m.group(2)), text), where)
    if word == 'locale':
        w, tail = first_word(rest)
        if w not in LOCALE_STRINGS:
            raise Fault('%s: "%s" is not a string of the locale' % (where, w))
        text, more = split_text(tail.strip(), where)
        if more:
            raise Fault('%s: something after the text' % where)
        return ('locale', (w, text), where)
    if word == 'null':
        if rest:
            raise Fault('%s: something after null' % where)
        if not in_array:
            raise Fault('%s: null would end the keyed table' % where)
        return ('null', None, where)
    raise Fault('%s: unknown entry "%s" (id, fixed, locale%s)' % (where, word, ', null' if in_array else ''))


def check(catalogs, tables):
    for num in (1, 2, 3, 4):
        if num not in catalogs:
            raise Fault('catalog %d is missing' % num)
    for num, cat in catalogs.items():
        if num not in (1, 2, 3, 4):
            raise Fault('%s: only catalogs 1 to 4 exist' % cat.where)
    for cat in catalogs.values():
        first = {}
        for ident in sorted(cat.texts):
            t = cat.texts[ident]
            if t in first and ident >= cat.fixed:
                raise Fault('%s: the text of new id %d already has id %d: use that id'
                            % (cat.lines[ident], ident, first[t]))
            first.setdefault(t, ident)
    for table in tables:
        entries = table.entries if table.size is None else list(table.slots.values())
        for kind, value, where in entries:
            if kind != 'id':
                continue
            num, ident, text = value
            cat = catalogs.get(num)
            if cat is None:
                raise Fault('%s: there is no catalog %d' % (where, num))
            if ident not in cat.texts:
                raise Fault('%s: id %d of catalog %d has no text' % (where, ident, num))
            if text is not None and text != cat.texts[ident]:
                raise Fault('%s: id %d of catalog %d is given two different texts (its text is at %s)'
                            % (where, ident, num, cat.lines[ident]))


def c_string(b):
    out = ['"']
    for v in b:
        if v in (34, 92):
            out.append('\\' + chr(v))
        elif v == 10:
            out.append('\\n')
        elif v < 32 or v >= 127 or v == 63:   # '?' too: no trigraphs
            out.append('\\%03o' % v)
        else:
            out.append(chr(v))
    out.append('"')
    return ''.join(out)


def emit(catalogs, tables, src, out_cpp, out_h):
    h = ['// Generated from %s by genstrings.py: do not edit.' % src,
         '#ifndef SB_APP_LOCTABLES_H', '#define SB_APP_LOCTABLES_H', '', '#include "plat/types.h"', '',
         'PLAT_EXTERN_C_BEGIN']
    c = ['// Generated from %s by genstrings.py: do not edit.' % src, '#include "app/locdata.h"',
         '#include "plat/locale.h"', '']
    for num in sorted(catalogs):
        cat = catalogs[num]
        count = max([cat.fixed] + [i + 1 for i in cat.texts])
        h.append('#define LOC_CATALOG%d_COUNT %d   /* %s */' % (num, count, cat.name))
        c.append('static const struct loc_BuiltIn builtin%d[] = {' % num)
        for i in range(count):
            c.append('    {%d, %s},' % (i, c_string(cat.texts.get(i, b''))))
        c.append('    {0, NULL}};')
        c.append('')
    c.append('const struct loc_Catalog loc_BuiltInCatalogs[LOC_CATALOGS] = {')
    for num in sorted(catalogs):
        cat = catalogs[num]
        c.append('    {%s, builtin%d, LOC_CATALOG%d_COUNT},' % (c_string(cat.name.encode('latin-1')), num, num))
    c.append('};')
    c.append('')
    h.append('')
    for t in tables:
        if t.size is None:
            entries = [e for e in t.entries]
            slots = len(entries) + 1
            h.append('extern STRPTR %s[%d];   /* keyed, NULL after the last */' % (t.name, slots))
        else:
            entries = [t.slots.get(i, ('fixed', b'', None)) for i in range(t.size)]
            slots = t.size
            h.append('extern STRPTR %s[%d];' % (t.name, slots))
        c.append('STRPTR %s[%d];' % (t.name, slots))
        c.append('static const struct loc_Entry %s_entries[] = {' % t.name)
        for kind, value, _ in entries:
            if kind == 'key':
                c.append('    {LOCE_KEY, 0, 0, %s},' % c_string(value))
            elif kind == 'fixed':
                c.append('    {LOCE_FIXED, 0, 0, %s},' % c_string(value))
            elif kind == 'id':
                c.append('    {LOCE_ID, %d, %d, NULL},' % (value[0], value[1]))
            elif kind == 'locale':
                c.append('    {LOCE_LOCALE, 0, %s, %s},' % (value[0], c_string(value[1])))
            else:
                c.append('    {LOCE_NULL, 0, 0, NULL},')
        c.append('};')
        c.append('')
    c.append('const struct loc_Table loc_Tables[] = {')
    for t in tables:
        n = len(t.entries) if t.size is None else t.size
        c.append('    {"%s", %s, %s_entries, %d, %d, %d},' % (t.name, t.name, t.name, n, 1 if t.size is None else 0,
                                                              1 if t.date else 0))
    c.append('    {NULL, NULL, NULL, 0, 0, 0}};')
    h += ['', 'PLAT_EXTERN_C_END', '', '#endif', '']
    c.append('')
    with open(out_cpp, 'w', encoding='ascii') as f:
        f.write('\n'.join(c))
    with open(out_h, 'w', encoding='ascii') as f:
        f.write('\n'.join(h))


def main(argv):
    if len(argv) != 4:
        sys.stderr.write('usage: genstrings.py strings.txt out.cpp out.h\n')
        return 2
    try:
        catalogs, tables = parse(argv[1])
        check(catalogs, tables)
        emit(catalogs, tables, argv[1].split('/')[-1], argv[2], argv[3])
    except Fault as e:
        sys.stderr.write('genstrings: %s\n' % e)
        return 1
    except (OSError, UnicodeDecodeError) as e:
        sys.stderr.write('genstrings: %s\n' % e)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
