// diskfont: bitmap TextFonts rendered through the outline engine that a font's .otag names, cached by
// path, size and style and kept until shutdown. "topaz.font" is rendered on first use from the host font
// SB_TOPAZ_FONT without any .font file. A font opens with its rows and baseline; its glyphs are rendered
// when graphics first needs them (plat/fontglyphs.h), so a run that draws no text renders none.
#include "plat/diskfont.h"
#include "plat/fontglyphs.h"

#include "plat/dos.h"
#include "plat/fontengine.h"
#include "plat/stubs/fontengine.h"

#include "boot/bootparts.h"
#include "libraries/builtin.h"
#include "diskfont/fontfiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#ifndef SB_TOPAZ_FONT
#define SB_TOPAZ_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
#endif

// graphics gives OpenFont a supplier for fonts that are not on its list; weak so diskfont links alone.
#pragma weak rt_SetFontProvider
#pragma weak rt_SetFontGlyphBuilder
#pragma weak AddFont
#pragma weak RemFont

namespace rt::diskfont {
namespace {

constexpr UBYTE kLo = 32, kHi = 255;
constexpr size_t kGlyphs = kHi - kLo + 2;   // the last entry stands for codes outside the range
constexpr UWORD kMaxYSize = 512;
constexpr UBYTE kInk = 80;   // coverage from which a pixel of a bitmap font is set

struct Render {
    struct Library *lib = nullptr;
    GlyphEngine *ge = nullptr;
    ~Render() {
        if (ge) CloseEngine(ge, lib);
        if (lib) CloseLibrary(lib);
    }
};

// What a font's glyphs are rendered from, kept from the open until they are: the engine set up for the face.
struct Pending {
    std::unique_ptr<Render> engine = std::make_unique<Render>();
    OTag ot;                  // the tag list the engine was given (its indirect values point into ot.raw)
    std::vector<TagItem> tags;
    std::string otagPath;
    double emPx = 0;
    int ascRows = 0, descRows = 0;
    bool bold = false, fixed = false;
    int cell = 0, stride = 0;   // a strike of cells: a glyph's columns and its cell's (0: rendered whole)
    size_t left = 0;            // cells not drawn yet
};

struct DiskFont {
    TextFont tf{};
    std::string name;          // ln_Name
    std::string key;
    std::vector<UWORD> data;   // tf_CharData, word-aligned rows
    std::vector<ULONG> loc;
    std::vector<WORD> space, kern;
    std::mutex building;       // held while the glyphs are rendered
    std::unique_ptr<Pending> pending;   // until they are
    // The engine stays open until shutdown: the glyphs may be built under another lock (OpenWindow's), where
    // closing a library would wait for the exec lock.
    std::unique_ptr<Render> engine;
};

struct State {
    std::mutex m;
    std::map<std::string, std::unique_ptr<DiskFont>> fonts;
    std::map<const TextFont *, DiskFont *> unbuilt;   // fonts whose glyphs are not rendered yet
    int topazRenders = 0;
    long glyphsRendered = 0;
};

State &S() {
    static State *s = new State;   // never destroyed: fonts are still closed at exit, by the layer's shutdown
    return *s;
}

std::string Lower(std::string s) {
    for (char &c : s) c = static_cast<char>(ToLower(static_cast<UBYTE>(c)));
    return s;
}

bool EndsWithNoCase(const std::string &s, const char *tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && Lower(s.substr(s.size() - n)) == tail;
}

std::string BaseName(const std::string &path) {
    const size_t p = path.find_last_of(":/");
    return p == std::string::npos ? path : path.substr(p + 1);
}

bool ReadPlatformFile(const std::string &path, std::vector<uint8_t> &out) {
    char host[1024];
    if (!rt_HostPath(path.c_str(), host, sizeof host)) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(host, ec)) return false;
    const auto size = std::filesystem::file_size(host, ec);
    if (ec || size > (1u << 20)) return false;
    std::ifstream in(host, std::ios::binary);
    out.resize(size_t(size));
    in.read(reinterpret_cast<char *>(out.data()), std::streamsize(size));
    return bool(in) || size == 0;
}

// One glyph taken from the engine: its ink columns, rows placed against the font's baseline.
struct Glyph {
    int width = 0;             // ink columns
    int kern = 0;              // image's left edge from the pen
    int advance = 0;
    std::vector<uint8_t> px;   // width * ysize, 0/1
};

bool PrepareCells(DiskFont &font);

// Opens the font: the engine set up for the face, the rows and the baseline from its metrics. The glyphs
// wait in `pending` for Complete.
std::unique_ptr<DiskFont> Prepare(const std::string &engine, std::unique_ptr<Pending> pending, const std::string &name,
                                  UWORD ysize, UBYTE style, bool fixed, UBYTE flags) {
    if (ysize == 0 || ysize > kMaxYSize) return nullptr;
    Render &r = *pending->engine;
    r.lib = OpenLibrary((engine + ".library").c_str(), 0);
    if (!r.lib) {
        rt_Debug("diskfont: no engine %s.library for %s\n", engine.c_str(), name.c_str());
        return nullptr;
    }
    r.ge = OpenEngine(r.lib);
    if (!r.ge) return nullptr;
    const bool bold = style & FSF_BOLD, italic = style & FSF_ITALIC;
    TagItem *otagList = pending->tags.empty() ? pending->ot.tags.data() : pending->tags.data();
    TagItem setup[] = {{OT_OTagList, (IPTR)otagList},
                       {OT_OTagPath, (IPTR)pending->otagPath.c_str()},
                       {OT_SetFactor, 0x10000},
                       {OT_ShearSin, italic ? 22414u : 0u},
                       {OT_ShearCos, italic ? 61583u : 65536u},
                       {TAG_DONE, 0}};
    if (SetInfoA(r.ge, setup, r.lib) != 0) {
        rt_Debug("diskfont: the engine refuses %s\n", name.c_str());
        return nullptr;
    }
    // ta_YSize is ascender + descender: the em follows from the face's own metrics
    ULONG asc = 0, desc = 0;
    TagItem metrics[] = {{OT_FontAscender, (IPTR)&asc}, {OT_FontDescender, (IPTR)&desc}, {TAG_DONE, 0}};
    if (ObtainInfoA(r.ge, metrics, r.lib) != 0 || asc + desc == 0) {
        asc = 52429;   // 0.8 / 0.2 of the em for an engine without metrics
        desc = 13107;
    }
    const double emPx = double(ysize) * 65536.0 / double(asc + desc);
    const int ascRows = std::clamp(int(std::lround(double(asc) / 65536.0 * emPx)), 1, int(ysize));
    pending->emPx = emPx;
    pending->ascRows = ascRows;
    pending->descRows = int(ysize) - ascRows;
    pending->bold = bold;
    pending->fixed = fixed;

    auto f = std::make_unique<DiskFont>();
    f->name = name;
    TextFont &tf = f->tf;
    tf.tf_Message.mn_Node.ln_Name = f->name.data();
    tf.tf_Message.mn_Node.ln_Type = NT_FONT;
    tf.tf_Message.mn_Length = sizeof(TextFont);
    tf.tf_YSize = ysize;
    tf.tf_Style = UBYTE(style & (FSF_BOLD | FSF_ITALIC));
    tf.tf_Flags = UBYTE(flags | (fixed ? 0 : FPF_PROPORTIONAL));
    tf.tf_Baseline = UWORD(ascRows - 1);
    tf.tf_BoldSmear = 1;
    tf.tf_LoChar = kLo;
    tf.tf_HiChar = kHi;
    f->pending = std::move(pending);
    if (PrepareCells(*f)) f->pending->left = kGlyphs;
    return f;
}

// One code taken from the engine: its ink, rows counted from the top of the ink.
struct Raw {
    bool ok = false;
    int advance = 0, width = 0, rows = 0, left = 0, top = 0;
    std::vector<UBYTE> px;   // width x rows, 0/1
};

// Renders single codes of a prepared font and places them against its baseline.
struct Maker {
    DiskFont &font;
    Pending &p;
    Render &r;
    int clipped = 0;
    std::string clippedCodes;
    explicit Maker(DiskFont &f) : font(f), p(*f.pending), r(*f.pending->engine) {}
    ~Maker() {
        if (clipped)
            rt_Debug("diskfont: %s %ld: %ld pixels outside the rows (%s)\n", font.name.c_str(), long(font.tf.tf_YSize),
                     long(clipped), clippedCodes.c_str());
    }

    // One code at an em of em pixels; false when the engine has no glyph for it.
    bool renderCode(unsigned code, double em, Raw &g) {
        g = Raw{};
        const ULONG pointHeight = ULONG(std::lround(em * 1.25 * 65536.0));
        // bold: 1/32 em as the program asks, but at least one pixel so that small sizes show it
        const ULONG boldX = p.bold ? std::max<ULONG>(2048, ULONG(std::ceil(65536.0 / em))) : 0;
        TagItem req[] = {{OT_PointHeight, pointHeight}, {OT_GlyphCode, code}, {OT_GlyphCode2, 0},
                         {OT_EmboldenX, boldX}, {OT_EmboldenY, p.bold ? 512u : 0u}, {TAG_DONE, 0}};
        GlyphMap *one = nullptr, *m = nullptr;
        TagItem obtain[] = {{OT_GlyphMap, (IPTR)&one}, {OT_GlyphMap8Bit, (IPTR)&m}, {TAG_DONE, 0}};
        if (SetInfoA(r.ge, req, r.lib) != 0 || ObtainInfoA(r.ge, obtain, r.lib) != 0 || !m) return false;
        g.ok = true;
        g.advance = int(std::lround(double(m->glm_Width) * 100.0 / 88.0 / 65536.0 * em));
        // A bitmap font keeps the pixels with at least kInk coverage: thin stems of small sizes stay whole.
        int x0 = m->glm_BMModulo, x1 = -1, y0 = m->glm_BMRows, y1 = -1;
        for (int y = 0; y < m->glm_BMRows; ++y)
            for (int x = 0; x < m->glm_BMModulo; ++x)
                if (m->glm_BitMap[size_t(y) * m->glm_BMModulo + x] >= kInk) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        if (x1 >= 0) {
            g.width = x1 - x0 + 1;
            g.rows = y1 - y0 + 1;
            g.left = x0 - m->glm_X0;
            g.top = m->glm_Y0 - y0;   // rows above the baseline
            g.px.assign(size_t(g.width) * g.rows, 0);
            for (int y = 0; y < g.rows; ++y)
                for (int x = 0; x < g.width; ++x)
                    g.px[size_t(y) * g.width + x] = m->glm_BitMap[size_t(y + y0) * m->glm_BMModulo + x + x0] >= kInk;
        }
        TagItem rel[] = {{OT_GlyphMap, (IPTR)one}, {TAG_DONE, 0}};   // hands back both maps
        ReleaseInfoA(r.ge, rel, r.lib);
        return true;
    }
    bool fits(const Raw &g) const { return g.rows == 0 || (g.top <= p.ascRows && g.rows - g.top <= p.descRows); }

    // Entry i (code kLo + i) against the baseline. Hinting rounds tops and bottoms outwards: a glyph that then
    // needs more rows than the font has (a tilde over a capital) is rendered again a little smaller, keeping its
    // advance, so that no glyph loses pixels.
    Glyph make(size_t i) {
        Glyph g;
        if (i + 1 >= kGlyphs) return g;
        const unsigned code = unsigned(kLo + i);
        Raw m;
        if (!renderCode(code, p.emPx, m)) return g;
        if (!fits(m)) {
            const int advance = m.advance;
            Raw smaller;
            for (double f = 0.95; f > 0.6; f -= 0.05)
                if (renderCode(code, p.emPx * f, smaller) && fits(smaller)) {
                    m = std::move(smaller);
                    break;
                }
            m.advance = advance;
        }
        const UWORD ysize = font.tf.tf_YSize;
        g.advance = m.advance;
        if (m.rows == 0) return g;
        g.width = m.width;
        g.kern = m.left;
        g.px.assign(size_t(g.width) * ysize, 0);
        for (int y = 0; y < m.rows; ++y) {
            const int row = p.ascRows - m.top + y;
            for (int x = 0; x < g.width; ++x) {
                if (!m.px[size_t(y) * m.width + x]) continue;
                if (row < 0 || row >= ysize) {
                    if (!clipped++ || clippedCodes.back() != char(code)) clippedCodes += char(code);
                    continue;
                }
                g.px[size_t(x) * ysize + row] = 1;
            }
        }
        return g;
    }
};

// Sets pixel (x, y) of the strike: rows of bytes, the leftmost pixel in the high bit.
void setPixel(DiskFont &f, int x, int y) {
    auto *bytes = reinterpret_cast<UBYTE *>(f.data.data());
    bytes[size_t(y) * f.tf.tf_Modulo + size_t(x / 8)] |= UBYTE(0x80 >> (x % 8));
}

// Draws a glyph into the strike at column col, in a cell of wid columns (a fixed font's image inside its cell).
void drawInto(DiskFont &f, const Glyph &g, int col, int wid, bool fixed) {
    const int shift = fixed ? g.kern : 0;
    const int ysize = f.tf.tf_YSize;
    for (int x = 0; x < g.width; ++x) {
        const int cx = x + shift;
        if (cx < 0 || cx >= wid) continue;
        for (int y = 0; y < ysize; ++y)
            if (g.px[size_t(x) * ysize + y]) setPixel(f, col + cx, y);
    }
}

// Renders every glyph of a prepared font into a packed strike; tf_CharLoc is set last (release order), which is
// what graphics reads to know that they are there. For fonts too large for a strike of cells (Prepare).
void RenderGlyphs(DiskFont &font) {
    const bool fixed = font.pending->fixed;
    std::vector<Glyph> glyphs(kGlyphs);
    {
        Maker mk(font);
        for (size_t i = 0; i + 1 < kGlyphs; ++i) glyphs[i] = mk.make(i);
    }
    glyphs[kGlyphs - 1].advance = glyphs[0].advance;   // outside the range: a blank of the space's width

    DiskFont *f = &font;
    const UWORD ysize = font.tf.tf_YSize;
    int xsize = 1;
    for (const Glyph &g : glyphs) xsize = std::max(xsize, g.advance);
    // columns of each glyph image in the strike
    std::vector<int> col(kGlyphs), wid(kGlyphs);
    int total = 0;
    for (size_t i = 0; i < kGlyphs; ++i) {
        col[i] = total;
        wid[i] = fixed ? xsize : glyphs[i].width;
        total += wid[i];
    }
    const int modWords = std::max(1, (total + 15) / 16);
    f->data.assign(size_t(modWords) * ysize, 0);
    f->tf.tf_Modulo = UWORD(modWords * 2);
    f->loc.resize(kGlyphs);
    if (!fixed) {
        f->space.resize(kGlyphs);
        f->kern.resize(kGlyphs);
    }
    for (size_t i = 0; i < kGlyphs; ++i) {
        const Glyph &g = glyphs[i];
        f->loc[i] = (ULONG(col[i]) << 16) | ULONG(wid[i]);
        drawInto(*f, g, col[i], wid[i], fixed);
        if (!fixed) {
            f->space[i] = WORD(g.advance);
            f->kern[i] = WORD(g.kern);
        }
    }
    TextFont &tf = f->tf;
    tf.tf_XSize = UWORD(xsize);
    tf.tf_CharData = f->data.data();
    tf.tf_CharSpace = fixed ? nullptr : f->space.data();
    tf.tf_CharKern = fixed ? nullptr : f->kern.data();
    __atomic_store_n(&tf.tf_CharLoc, static_cast<APTR>(f->loc.data()), __ATOMIC_RELEASE);
}

// A strike of one cell per glyph, each glyph rendered on first use: the cells are as wide as a fixed font's
// advance, else 2.5 em, rounded up to whole words so that no two glyphs share one; every tf_CharLoc entry
// says RT_GLYPH_UNBUILT until its glyph is drawn in. False when the strike would be wider than its 16-bit
// column offsets reach: the font is then rendered whole on first use.
bool PrepareCells(DiskFont &font) {
    Pending &p = *font.pending;
    int cell = 0;
    if (p.fixed) {
        // one cell per glyph of the widest advance (a fixed font's glyphs share one): the space and a capital
        Maker mk(font);
        for (size_t i : {size_t(' ' - kLo), size_t('M' - kLo)}) cell = std::max(cell, mk.make(i).advance);
        cell = std::max(cell, 1);
    } else {
        cell = int(std::ceil(p.emPx * 2.5)) + 4;
    }
    const int stride = (cell + 15) / 16 * 16;
    if (size_t(stride) * kGlyphs >= 0x10000) return false;
    p.cell = cell;
    p.stride = stride;
    const int modWords = stride / 16 * int(kGlyphs);
    font.data.assign(size_t(modWords) * font.tf.tf_YSize, 0);
    font.loc.assign(kGlyphs, RT_GLYPH_UNBUILT);
    if (!p.fixed) {
        font.space.assign(kGlyphs, 0);
        font.kern.assign(kGlyphs, 0);
    }
    TextFont &tf = font.tf;
    tf.tf_XSize = UWORD(p.fixed ? cell : 1);   // a proportional font's grows to its widest glyph drawn
    tf.tf_CharData = font.data.data();
    tf.tf_Modulo = UWORD(modWords * 2);
    tf.tf_CharSpace = p.fixed ? nullptr : font.space.data();
    tf.tf_CharKern = p.fixed ? nullptr : font.kern.data();
    tf.tf_CharLoc = font.loc.data();
    return true;
}

// Draws entry i into its cell (under the font's lock); its tf_CharLoc entry is stored last, with release order.
void RenderCell(DiskFont &font, Maker &mk, size_t i) {
    Pending &p = *font.pending;
    if (font.loc[i] != RT_GLYPH_UNBUILT) return;
    Glyph g;
    if (i + 1 < kGlyphs) {
        g = mk.make(i);
    } else {   // outside the range: a blank of the space's width
        RenderCell(font, mk, 0);
        if (!p.fixed) g.advance = font.space[0];
    }
    int wid = p.fixed ? p.cell : g.width;
    if (wid > p.stride) {
        rt_Debug("diskfont: %s %ld: code %ld wider than its cell, cut\n", font.name.c_str(), long(font.tf.tf_YSize),
                 long(kLo + i));
        wid = p.stride;
    }
    const int col = int(i) * p.stride;
    drawInto(font, g, col, wid, p.fixed);
    if (!p.fixed) {
        font.space[i] = WORD(g.advance);
        font.kern[i] = WORD(g.kern);
        if (g.advance > font.tf.tf_XSize) __atomic_store_n(&font.tf.tf_XSize, UWORD(g.advance), __ATOMIC_RELAXED);
    }
    __atomic_store_n(&font.loc[i], (ULONG(col) << 16) | ULONG(wid), __ATOMIC_RELEASE);
}

std::string Key(const std::string &path, UWORD ysize, UBYTE style) {
    return Lower(path) + "|" + std::to_string(ysize) + "|" + std::to_string(style & (FSF_BOLD | FSF_ITALIC));
}

TextFont *Counted(DiskFont *f) {
    ++f->tf.tf_Accessors;
    return &f->tf;
}

// The cached font of key, counted; NULL when not cached.
TextFont *Cached(const std::string &key) {
    State &s = S();
    std::lock_guard<std::mutex> g(s.m);
    auto it = s.fonts.find(key);
    return it == s.fonts.end() ? nullptr : Counted(it->second.get());
}

// Stores a font built without the lock (the engine opens libraries, which takes the exec lock); when another
// task stored the same font meanwhile, that one wins and ours is dropped.
TextFont *Store(const std::string &key, std::unique_ptr<DiskFont> f, bool topaz) {
    State &s = S();
    std::lock_guard<std::mutex> g(s.m);
    auto [it, fresh] = s.fonts.try_emplace(key, nullptr);
    if (fresh) {
        f->key = key;
        it->second = std::move(f);
        if (topaz) ++s.topazRenders;
        s.unbuilt[&it->second->tf] = it->second.get();
        // on the system font list, so that OpenFont (a screen's font attribute) finds it as on the platform
        if (&AddFont) AddFont(&it->second->tf);
    }
    return Counted(it->second.get());
}

TextFont *OpenTopaz(UWORD ysize, UBYTE style) {
    const std::string key = Key("topaz.font", ysize, style);
    if (TextFont *tf = Cached(key)) return tf;
    auto p = std::make_unique<Pending>();
    p->tags = {{OT_FileIdent, 0}, {OT_Spec1_FontFile, (IPTR)SB_TOPAZ_FONT}, {TAG_DONE, 0}};
    auto f = Prepare("ftengine", std::move(p), "topaz.font", ysize, style, true, FPF_ROMFONT | FPF_DESIGNED);
    if (!f) return nullptr;
    return Store(key, std::move(f), true);
}

bool IsTopaz(const std::string &name) { return Lower(BaseName(name)) == "topaz.font"; }

TextFont *OpenPath(std::string path, const FontAttr *ta) {
    const UWORD ysize = ta->ta_YSize ? ta->ta_YSize : 8;
    if (!EndsWithNoCase(path, ".font")) path += ".font";
    const std::string key = Key(path, ysize, ta->ta_Style);
    if (TextFont *tf = Cached(key)) return tf;

    std::vector<uint8_t> bytes;
    FontFile ff;
    if (!ReadPlatformFile(path, bytes) || !ParseFontFile(bytes.data(), bytes.size(), ff)) {
        rt_Debug("diskfont: %s is no outline font\n", path.c_str());
        return nullptr;
    }
    auto p = std::make_unique<Pending>();
    p->otagPath = path.substr(0, path.size() - 5) + OTSUFFIX;
    if (!ReadPlatformFile(p->otagPath, bytes) || !ParseOTag(bytes.data(), bytes.size(), p->ot)) {
        rt_Debug("diskfont: %s is no tag file\n", p->otagPath.c_str());
        return nullptr;
    }
    const std::string engine = p->ot.engine;
    const bool fixed = p->ot.fixed;
    auto f = Prepare(engine, std::move(p), BaseName(path), ysize, ta->ta_Style, fixed, FPF_DISKFONT | FPF_DESIGNED);
    if (!f) return nullptr;
    return Store(key, std::move(f), false);
}

// graphics' builder: the glyphs of one of our fonts, rendered once; the font lock is not held meanwhile
// (the engine opens libraries, which takes the exec lock), the font's own lock keeps a second task waiting.
void BuildGlyphs(TextFont *tf, LONG index) {
    State &s = S();
    DiskFont *f = nullptr;
    {
        std::lock_guard<std::mutex> g(s.m);
        auto it = s.unbuilt.find(tf);
        if (it == s.unbuilt.end()) return;
        f = it->second;
    }
    bool done = false;
    LONG rendered = 0;
    {
        std::lock_guard<std::mutex> g(f->building);
        if (!f->pending) return;
        Pending &p = *f->pending;
        if (!p.stride) {
            RenderGlyphs(*f);
            rendered = LONG(kGlyphs);
            done = true;
        } else {
            Maker mk(*f);
            for (size_t i = index < 0 ? 0 : size_t(index); i < kGlyphs; ++i) {
                if (f->loc[i] == RT_GLYPH_UNBUILT) {
                    RenderCell(*f, mk, i);
                    ++rendered;
                }
                if (index >= 0) break;
            }
            p.left = size_t(std::count(f->loc.begin(), f->loc.end(), ULONG(RT_GLYPH_UNBUILT)));
            done = p.left == 0;
        }
        if (done) {
            f->engine = std::move(f->pending->engine);
            f->pending.reset();
        }
    }
    std::lock_guard<std::mutex> g(s.m);
    s.glyphsRendered += rendered;
    if (done) s.unbuilt.erase(tf);
}

TextFont *Provider(const FontAttr *ta) {
    if (!ta || !ta->ta_Name || !IsTopaz(ta->ta_Name)) return nullptr;
    return OpenTopaz(ta->ta_YSize ? ta->ta_YSize : 8, ta->ta_Style);
}

char gName[] = DISKFONTNAME;
char gId[] = "diskfont.library 45.0\r\n";
struct Library gBase;   // hidden; OpenLibrary answers it

bool DiskfontInit(int, char **) {
    gBase = {};
    gBase.lib_Node.ln_Type = NT_LIBRARY;
    gBase.lib_Node.ln_Name = gName;
    gBase.lib_Version = 45;
    gBase.lib_IdString = gId;
    rt_RegisterBuiltinLibrary(&gBase);
    if (&rt_SetFontProvider) rt_SetFontProvider(Provider);
    if (&rt_SetFontGlyphBuilder) rt_SetFontGlyphBuilder(BuildGlyphs);
    return true;
}

void DiskfontShutdown() {
    if (&rt_SetFontProvider) rt_SetFontProvider(nullptr);
    if (&rt_SetFontGlyphBuilder) rt_SetFontGlyphBuilder(nullptr);
    State &s = S();
    std::map<std::string, std::unique_ptr<DiskFont>> gone;   // freed after the lock: unbuilt ones close engines
    {
        std::lock_guard<std::mutex> g(s.m);
        if (&RemFont)
            for (auto &[key, f] : s.fonts) RemFont(&f->tf);
        s.unbuilt.clear();
        gone.swap(s.fonts);
        s.topazRenders = 0;
        s.glyphsRendered = 0;
    }
    gone.clear();
    gBase = {};
}

} // namespace

std::vector<std::pair<std::string, UWORD>> CachedFonts() {
    std::lock_guard<std::mutex> g(S().m);
    std::vector<std::pair<std::string, UWORD>> out;
    for (auto &[key, f] : S().fonts) out.emplace_back(f->name, f->tf.tf_YSize);
    return out;
}

// For tests: how often topaz was opened since boot, and how many glyph entries were rendered.
int TopazRenders() {
    std::lock_guard<std::mutex> g(S().m);
    return S().topazRenders;
}

long GlyphsRendered() {
    std::lock_guard<std::mutex> g(S().m);
    return S().glyphsRendered;
}

} // namespace rt::diskfont

RT_BOOT_PART(diskfont, ::rt::BOOT_DISKFONT, rt::diskfont::DiskfontInit, rt::diskfont::DiskfontShutdown);

using namespace rt::diskfont;

extern "C" {

struct TextFont *OpenDiskFont(const struct FontAttr *ta) {
    if (!ta || !ta->ta_Name || !*ta->ta_Name) return nullptr;
    const std::string name = ta->ta_Name;
    if (IsTopaz(name) && name.find(':') == std::string::npos) return OpenTopaz(ta->ta_YSize ? ta->ta_YSize : 8, ta->ta_Style);
    return OpenPath(name.find(':') != std::string::npos ? name : "FONTS:" + name, ta);
}

struct TextFont *rt_OpenFontInDir(CONST_STRPTR dir, const struct FontAttr *ta) {
    if (!dir || !*dir) return OpenDiskFont(ta);
    if (!ta || !ta->ta_Name || !*ta->ta_Name) return nullptr;
    std::string d = dir;
    if (d.back() != '/' && d.back() != ':') d += '/';
    return OpenPath(d + BaseName(ta->ta_Name), ta);
}

} // extern "C"
