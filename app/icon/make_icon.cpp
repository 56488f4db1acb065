// Writes the program's icon files into the folder given as the only argument:
// tarsilo.ico (100x100, for the Windows executable), tarsilo-100.png (window icon)
// and tarsilo-N.png for the freedesktop icon theme.
#include "IconFiles.h"
#include "ShopFront.h"

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const Image icon = drawShopFront(100);
    bool ok = writeFile(folder + "tarsilo.ico", icoFile(icon));
    ok = writeFile(folder + "tarsilo-100.png", pngFile(icon)) && ok;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok = writeFile(folder + "tarsilo-" + std::to_string(size) + ".png", pngFile(drawShopFront(size))) && ok;
    if (!ok)
        std::fprintf(stderr, "%s: cannot write the icon files into %s\n", argv[0], argv[1]);
    return ok ? 0 : 1;
}
