// make_item_icons <sheet.png> <NN.JNA>
// Writes an item icon sheet as the game keeps it: JPEG colour plus an alpha plane, 32-pixel cells
// eight a row. The pet equipment sheet drawn by tools/pictures/make_pet_equipment.py becomes
// assets/pic/item/00.JNA:
//     make_item_icons assets/datafiles/imagesets/PetEquip.png assets/pic/item/00.JNA
#include <cstdio>

#include "ximage/XImageJNA.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_item_icons SHEET.png OUT.JNA\n");
        return 2;
    }
    CxImage sheet;
    if (!sheet.Load(argv[1], CXIMAGE_FORMAT_PNG)) {
        std::fprintf(stderr, "make_item_icons: cannot read %s: %s\n", argv[1], sheet.GetLastError());
        return 1;
    }
    if (sheet.GetWidth() % 32 != 0 || sheet.GetHeight() % 32 != 0 || sheet.GetWidth() > 256) {
        std::fprintf(stderr, "make_item_icons: %s is not a sheet of 32-pixel cells at most eight wide\n", argv[1]);
        return 1;
    }
    if (sheet.GetBpp() < 24)
        sheet.IncreaseBpp(24);
    sheet.SetJpegQuality(95);
    if (!sheet.Save(argv[2], CXIMAGE_FORMAT_JNA)) {
        std::fprintf(stderr, "make_item_icons: cannot write %s: %s\n", argv[2], sheet.GetLastError());
        return 1;
    }
    return 0;
}
