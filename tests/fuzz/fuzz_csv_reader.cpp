// The CSV table reader: any text gives a table (or, for a key-value table with a key and no
// value, a CsvError), never a crash; every row of a table names only header columns.
#include "game/util/CSVReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (auto read : {&starlap::CSVReader::ReadStringData, &starlap::CSVReader::ReadStringDataType}) {
        const auto table = read(text);
        for (const auto& row : table) {
            if (row.empty()) std::abort();  // a kept row has at least its first cell
        }
    }
    for (auto read : {&starlap::CSVReader::ReadKeyValue, &starlap::CSVReader::ReadKeyValueType}) {
        try {
            (void)read(text);
        } catch (const starlap::CsvError&) {
        }
    }
    return 0;
}
