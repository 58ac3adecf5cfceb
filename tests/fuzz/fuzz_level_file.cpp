// A level file: any text is either a level or a list of problems naming where, never a crash.
#include "game/core/DataReader.h"
#include "game/gameplay/LevelFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto reader = starlap::DataReader::FromText("levels/fuzz.json", text);
    auto level = starlap::LevelFile::Parse(reader);
    if (reader.ok()) (void)level.CoinsPlaced();
    return 0;
}
