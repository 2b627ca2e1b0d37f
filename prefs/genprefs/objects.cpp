// Defaults of the colour, object, table, frame, header/footer, section, generated-section and grammar records.
#include "prefs/internal.h"

using prf::SetText;

// A row's place in the table is its slot in cp_Colors, so moving a row changes which colour a
// stored index means. Values are 0xRRGGBB: 0xFF0000 is red.
void prf_defColorPrefs(struct ColorPrefs *rec) {
    PRF_LOG_FN();
    static const struct { ULONG rgb; const char *name; } def[16] = {
        {0x000000, "Black"},   {0xFFFFFF, "White"},  {0x808080, "Grey"},        {0xFF0000, "Red"},
        {0x00FF00, "Green"},   {0x0000FF, "Blue"},   {0x00FFFF, "Cyan"},        {0xFFFF00, "Yellow"},
        {0xFF00FF, "Magenta"}, {0xFF6688, "Salmon"}, {0xFFBB88, "Peach"},       {0xFFFF99, "Pale Yellow"},
        {0x77FF77, "Light Green"}, {0xAA5522, "Brown"}, {0xFF8800, "Orange"}, {0xFFEE99, "Vanilla"},
    };
    for (int i = 0; i < 16; i++) {
        rec->cp_Colors[i].ce_RGB = def[i].rgb;
        SetText(rec->cp_Colors[i].ce_Name, sizeof rec->cp_Colors[i].ce_Name, def[i].name);
    }
}

void prf_defSColPrefs(struct SColPrefs *rec) {
    PRF_LOG_FN();
    rec->sc_Pen[0] = 0xBBBBBB;   // the other bytes stay
    rec->sc_Pen[1] = 0xFFFFFF;
    rec->sc_Pen[2] = 0x000000;
    rec->sc_Pen[3] = 0x8899AA;
}

// Sets only these three parts of a cell. Both callers clear their whole record first, which leaves
// the rest at 0.
static void defCell(struct CellFormat *c) {
    prf_defTypePrefs(&c->cf_Type);
    prf_defParPrefs(&c->cf_Para);
    c->cf_Long = 0;
}

void prf_defTablePrefs(struct TablePrefs *rec) {
    PRF_LOG_FN();
    // Clearing comes first; after the cells are filled it would wipe their type and paragraph
    // defaults.
    std::memset(rec, 0, sizeof *rec);
    // Five columns of 720 make the new table 3600 wide, and five rows of 270 make it 1350 high.
    rec->tp_Columns = 5;
    rec->tp_Rows = 5;
    rec->tp_ColumnWidth = 720;
    rec->tp_RowHt = 270;
    // The values go in by position, so they depend on the member order of LineFillSpec.
    for (auto &f : rec->tp_Fills) f = LineFillSpec{1, 0, 100, 0};
    for (auto &l : rec->tp_Lines) l = LineFillSpec{0, 0, 10, 0};
    for (auto &c : rec->tp_Cells) defCell(&c);
    rec->tp_Flow = 0;
    rec->tp_FlowDistance = 90;
}

void prf_defStoryPrefs(struct StoryPrefs *rec) {
    PRF_LOG_FN();
    std::memset(rec, 0, sizeof *rec);
    rec->sy_Fill = LineFillSpec{1, 0, 100, 0};
    rec->sy_Line = LineFillSpec{2, 0, 0, 0};
    defCell(&rec->sy_Text);
    rec->sy_TextFlow = 4;
    rec->sy_FlowDistance = 90;
}

void prf_defTBlkPrefs(struct TBlkPrefs *rec) {
    PRF_LOG_FN();
    std::memset(rec, 0, sizeof *rec);
    rec->tb_Head.oh_FillColour = 7;
    rec->tb_Head.oh_TextFlow = 4;
    rec->tb_Head.oh_FlowDistance = 90;
    rec->tb_Head.oh_LineWeight = 10;
    prf_defTypePrefs(&rec->tb_Type);
    // Has to follow prf_defTypePrefs, which fills the same type record.
    rec->tb_Type.tp_Size = 24;
}

// Writes the zeros out one by one because prf_defGarPrefs does not clear the records it is given;
// whatever lies outside the head keeps its value.
static void defShapeHead(struct ObjHead *h, ULONG fill) {
    h->oh_LineColour = 0;
    h->oh_FillColour = fill;
    h->oh_TextFlow = 4;
    h->oh_FlowDistance = 90;
    h->oh_LineWeight = 10;
    h->oh_Reserved = 0;
    h->oh_Fill = 100;
    h->oh_Display = h->oh_Linked = 0;
    h->oh_Reserved2 = 0;
}

// A null pointer skips that kind of object, so a caller can reset some kinds and leave the others
// alone.
void prf_defGarPrefs(struct GarPrefs *pict, struct LinePrefs *line, struct GarPrefs *box, struct GarPrefs *oval,
                     struct GarPrefs *shape) {
    PRF_LOG_FN();
    if (pict) {   // the fill colour stays
        ObjHead &h = pict->gp_Head;
        h.oh_LineColour = 0;
        h.oh_TextFlow = 0;
        h.oh_FlowDistance = 90;
        h.oh_LineWeight = 0;
        h.oh_Reserved = 0;
        h.oh_Fill = 0;
        h.oh_Display = 2;
        h.oh_Linked = 0;
        h.oh_Reserved2 = 0;
    }
    if (line) {   // fill colour, fill and bytes 18-19 stay
        ObjHead &h = line->lp_Head;
        h.oh_LineColour = 0;
        h.oh_TextFlow = 4;
        h.oh_FlowDistance = 90;
        h.oh_LineWeight = 10;
        h.oh_Reserved = 0;
        h.oh_Reserved2 = 0;
    }
    if (box) defShapeHead(&box->gp_Head, 7);
    if (oval) defShapeHead(&oval->gp_Head, 8);
    if (shape) defShapeHead(&shape->gp_Head, 7);
}

// The source format must not be null. It is copied by value into the header and the footer, so the
// two can be changed separately afterwards.
void prf_defHFPrefs(const struct TypePrefs *src, struct HFPrefs *hf) {
    PRF_LOG_FN();
    struct HFPart *parts[2] = {&hf->hf_Header, &hf->hf_Footer};
    for (HFPart *p : parts) {
        p->hf_Items[0] = p->hf_Items[1] = p->hf_Items[2] = 0;
        p->hf_Height = 0;
        p->hf_Format = *src;
        std::memset(p->hf_Text, 0, sizeof p->hf_Text);
    }
    // The footer's own values come after the loop, which has just set both parts to 0.
    hf->hf_Footer.hf_Items[1] = 2;   // the page number in the middle
    hf->hf_Footer.hf_Height = 270;
    hf->hf_Words[0] = 0;
    hf->hf_Words[1] = 1;
    hf->hf_Words[2] = 0;
    hf->hf_Bytes[0] = 1;
    hf->hf_Bytes[1] = hf->hf_Bytes[2] = 0;
}

// Needs a source format that is not null, and sets just the fields below without clearing the
// record.
void prf_defPNPrefs(const struct TypePrefs *src, struct PNPrefs *pn) {
    PRF_LOG_FN();
    pn->pn_InsertIn = 1;
    pn->pn_Position = 1;
    pn->pn_Height = 270;
    pn->pn_DisplayOn = 0;
    pn->pn_Format = *src;
    pn->pn_Words[0] = 1;
    pn->pn_Words[1] = 0;
    pn->pn_Bytes[0] = 1;
    pn->pn_Bytes[1] = pn->pn_Bytes[2] = 0;
}

// Fills section 0, copies it to the other eight and then adjusts three of them. Without an older
// page record the values are fixed; with one they are read from its byte offsets 14 to 31, so it
// must be at least 32 bytes long. The document record is consulted only in that second case and
// may be null.
void prf_defSectPrefs(struct SectPrefs *rec, const UBYTE *olderPage, const struct DocPrefs *doc) {
    PRF_LOG_FN();
    SectionPrefs &s = rec->sp_Sect[0];
    if (!olderPage) {
        s.se_Top = s.se_Bottom = s.se_Inside = s.se_Outside = 720;
        s.se_Header = s.se_Footer = 0;
        s.se_Columns = 1;
        s.se_Gutter = 135;
        s.se_NumberFormat = 0;
        s.se_FirstPageMode = 0;
    } else {
        s.se_Top = WORD(prf::OldWord(olderPage, 14));
        s.se_Bottom = WORD(prf::OldWord(olderPage, 16));
        s.se_Inside = WORD(prf::OldWord(olderPage, 18));
        s.se_Outside = WORD(prf::OldWord(olderPage, 20));
        s.se_Header = WORD(prf::OldWord(olderPage, 22));
        s.se_Footer = WORD(prf::OldWord(olderPage, 24));
        // Any non-zero byte becomes 1.
        s.se_FirstPageMode = olderPage[27] ? 1 : 0;
        s.se_Columns = WORD(prf::OldWord(olderPage, 28));
        s.se_Gutter = WORD(prf::OldWord(olderPage, 30));
        // Only the low byte counts: 0x0103 would give 3.
        s.se_NumberFormat = doc ? UBYTE(doc->dp_Reserved[1] & 0xFF) : 0;
    }
    s.se_PageText = 0;
    s.se_FirstPage = 1;
    std::memset(s.se_Prefix, 0, sizeof s.se_Prefix);
    // Whole records are copied, so section 0 must be complete by this point.
    for (int i = 1; i < 9; i++) rec->sp_Sect[i] = rec->sp_Sect[0];
    // These follow the copy, which would overwrite them. They hold for an older page too: if it
    // had 3 columns, the other sections get 3 and these get 2.
    rec->sp_Sect[SECT_TOC].se_Columns = 2;
    rec->sp_Sect[SECT_TOI].se_Columns = 2;
    rec->sp_Sect[SECT_INDEX].se_Columns = 2;
}

void prf_defIdxPrefs(struct IdxPrefs *rec) {
    PRF_LOG_FN();
    rec->ix_Flags = 7;
}

void prf_defTOCPrefs(struct TOCPrefs *rec) {
    PRF_LOG_FN();
    // 0x21 sets bits 0 and 5.
    rec->tc_Flags = 0x21;
    rec->tc_PageNumFrom = 114;
}

void prf_defTOIPrefs(struct TOIPrefs *rec) {
    PRF_LOG_FN();
    // 0xE sets bits 1, 2 and 3 and leaves bit 0 clear.
    rec->ti_Flags = 0xE;
}

void prf_defENOPrefs(struct ENOPrefs *rec) {
    PRF_LOG_FN();
    // 0xA2 sets bits 1, 5 and 7.
    rec->en_Flags = 0xA2;
    rec->en_Indent = 270;
}

void prf_defBibPrefs(struct BibPrefs *rec) {
    PRF_LOG_FN();
    rec->bb_Flags = 1;
    rec->bb_Indent = 270;
}

void prf_defOutlinePrefs(struct OutlinePrefs *rec) {
    PRF_LOG_FN();
    rec->ol_Flags = 2;
    rec->ol_Indent = 270;
}

// Rules the business and casual sets switch off (every rule byte starts at 0, so this shows nothing yet).
static const UBYTE prf_grBusinessRules[] = {26, 27, 29, 31, 34, 35, 37, 38};
// Holds the eight business rules and six more. The numbers index gr_Rules, so they must stay below
// the rule count of 46 set further down.
static const UBYTE prf_grCasualRules[] = {6, 12, 25, 26, 27, 29, 30, 31, 34, 35, 37, 38, 39, 43};

void prf_defGrammarPrefs(struct GrammarPrefs *rec) {
    PRF_LOG_FN();
    // The order is fixed by the code below, which takes set 1 as the business set and set 2 as the
    // casual one.
    static const struct { const char *name; WORD level; } sets[6] = {
        {"Strictly", 2}, {"For Business Writing", 2}, {"For Casual Writing", 3},
        {"Custom 1", 2}, {"Custom 2", 2}, {"Custom 3", 2},
    };
    for (int i = 0; i < 6; i++) {
        GrammarRuleSet &g = rec->gm_Sets[i];
        std::memset(&g, 0, sizeof g);
        SetText(g.gr_Name, sizeof g.gr_Name, sets[i].name);
        g.gr_Levels[0] = g.gr_Levels[1] = g.gr_Levels[2] = sets[i].level;
        g.gr_RuleCount = 46;
    }
    // Runs after the loop because the memset there would undo any rule values set earlier.
    for (UBYTE r : prf_grBusinessRules) rec->gm_Sets[1].gr_Rules[r] = 0;
    for (UBYTE r : prf_grCasualRules) rec->gm_Sets[2].gr_Rules[r] = 0;
    rec->gm_Current = 0;
}
