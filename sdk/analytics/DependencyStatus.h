// What the service's dependency check reports: available, or one of the named ways in which the
// service cannot run on this device. The names are what the game logs.
#pragma once

#include <optional>
#include <string_view>

namespace sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

std::string_view DependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

}  // namespace sdk
