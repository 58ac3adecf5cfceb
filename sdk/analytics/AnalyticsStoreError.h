// Raised when the analytics store cannot be opened, read or written. `corrupt` tells a damaged or
// foreign file (worth moving aside) from one that is merely unreachable (missing, no permission).
#pragma once

#include <stdexcept>
#include <string>

namespace sdk {

class AnalyticsStoreError : public std::runtime_error {
public:
    explicit AnalyticsStoreError(const std::string& message, bool corrupt = false)
        : std::runtime_error(message), corrupt_(corrupt) {}
    bool corrupt() const { return corrupt_; }

private:
    bool corrupt_;
};

}  // namespace sdk
