/*
 * Converts dependency statuses to their names and back. Parsing compares against the names the
 * forward function gives, so each spelling is written once and the two directions cannot drift
 * apart.
 */
#include "sdk/analytics/DependencyStatus.h"

#include <array>

namespace sdk {

namespace {
// A new status must be added here as well as to the switch, or its name will print but not parse.
constexpr std::array<DependencyStatus, 8> kAll{
    DependencyStatus::Available,           DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid,  DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdaterequired,
    DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableOther};
}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Covers a number cast to the enum that matches no enumerator.
    return "UnavailableOther";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    for (auto s : kAll) {
        // The match is exact and case-sensitive: "available" yields no status.
        if (DependencyStatusName(s) == name) return s;
    }
    return std::nullopt;
}

}  // namespace sdk
