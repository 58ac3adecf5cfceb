// A remote-configuration template file: any text is read or refused with a reason, never more.
#include "sdk/analytics/RemoteTemplate.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto t = sdk::RemoteTemplate::Parse(text, error);
    if (!t && error.empty()) std::abort();  // a refusal always says why
    return 0;
}
