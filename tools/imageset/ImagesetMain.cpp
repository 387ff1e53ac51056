// imageset-tool <list.imgdef> <out dir>: writes <Name>.png and <Name>.imageset.
#include <fstream>
#include <iostream>
#include <sstream>

#include <stb_image_write.h>

#include "ImagesetTool.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: imageset-tool <list.imgdef> <output dir>\n";
        return 2;
    }
    // The whole list is read as raw bytes and handed to Parse as a single string.
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "imageset-tool: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    imageset::SAtlas atlas;
    std::string error;
    // Parse and Pack must both succeed before Paint, because Paint draws each image at the x and y
    // that Pack assigned.
    if (!imageset::Parse(text.str(), atlas, error) || !imageset::Pack(atlas, error)) {
        std::cerr << "imageset-tool: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    imageset::Paint(atlas);
    const std::string dir = argv[2];
    const std::string png = atlas.name + ".png";
    // Four channels and a stride of width * 4 match the row-major RGBA buffer that Paint fills.
    if (!stbi_write_png((dir + "/" + png).c_str(), atlas.width, atlas.height, 4, atlas.rgba.data(),
                        atlas.width * 4)) {
        std::cerr << "imageset-tool: cannot write " << dir << "/" << png << "\n";
        return 1;
    }
    // The .imageset refers to the PNG by its bare name, and is written in the same output
    // directory.
    std::ofstream xml(dir + "/" + atlas.name + ".imageset", std::ios::binary);
    xml << imageset::ImagesetXml(atlas, png);
    if (!xml) {
        std::cerr << "imageset-tool: cannot write " << dir << "/" << atlas.name << ".imageset\n";
        return 1;
    }
    std::cout << "imageset-tool: " << atlas.images.size() << " images in " << png << "\n";
    return 0;
}
