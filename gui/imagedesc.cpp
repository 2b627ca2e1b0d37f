// A picture set as the shell's panels take it.
#include "gui/iconimage.h"
#include "plat/qvshell.h"

#include <cstring>

// Fills the descriptor by sharing the set's pixel and palette pointers, so both blocks must
// outlive its use. A negative picture count becomes 0.
void bst_DescribeImages(const struct IconImageSet *set, struct PanelImageDesc *desc) {
    std::memset(desc, 0, sizeof *desc);
    desc->pid_Pixels = set->ImgPixels;
    desc->pid_Words = set->ImgWords;
    desc->pid_Width = set->ImgWidth;
    desc->pid_Height = set->ImgHeight;
    desc->pid_Planes = set->ImgPlanes;
    desc->pid_Count = ULONG(set->ImgCount > 0 ? set->ImgCount : 0);
    desc->pid_Palette = set->ImgPalette;
}
