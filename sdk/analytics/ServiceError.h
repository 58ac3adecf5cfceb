// Raised when an operation of the service cannot even start (as opposed to a task that starts
// and then fails). The profile of the remote template can ask for it, to exercise callers' paths.
#pragma once

#include <stdexcept>

namespace sdk {

class ServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace sdk
