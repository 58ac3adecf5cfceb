// The stored player record as read at boot: any text either is refused or gives a record that,
// once mended and written, reads back sound and unchanged.
#include "game/core/PlayerData.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    auto record = starlap::PlayerData::FromJsonText(text, &problems);
    if (!record) return 0;
    record->RestoreInvariants(10);
    const std::string saved = record->ToJsonText();
    std::vector<std::string> again;
    auto back = starlap::PlayerData::FromJsonText(saved, &again);
    if (!back) std::abort();                      // what the game writes it must read
    if (!back->RestoreInvariants(10).empty()) std::abort();  // and it is sound
    if (!again.empty()) std::abort();
    if (back->ToJsonText() != saved) std::abort();  // and it reads back exactly
    return 0;
}
