// TextAsset: a text file of the game's assets as the scene set-up hands it over — its name
// (for messages) and its whole content.
#pragma once

#include <string>

namespace starlap {

struct TextAsset {
    std::string name;
    std::string text;

    // Reads an asset by its path below the asset root; a missing file gives an empty text and a
    // warning naming it.
    static TextAsset Load(const std::string& path);
};

}  // namespace starlap
