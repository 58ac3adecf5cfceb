/*
 * Turns the JSON car table into CarSpec values and hands them out by car type. Parse walks the
 * entries through the Read helpers, which note problems on the reader and carry on, so one run can
 * report several mistakes. The result is all or nothing: one problem anywhere empties the table.
 * All does this on its first call and keeps the outcome for the rest of the run, and Find uses the
 * type as an index, which works because Parse insists that each id equals its place.
 */
#include "game/gameplay/CarCatalog.h"

#include "engine/core/Log.h"
#include "game/core/DataReader.h"

#include <algorithm>

namespace starlap {

namespace {

// CarBuilder's PartMesh picks the primitive by these names, and the names below are the keys of
// its material map, so the lists must change together.
constexpr const char* kMeshes[] = {"box", "wedge", "cylinder", "sphere"};
constexpr const char* kMaterials[] = {"paint", "glass", "trim", "chrome"};

template <std::size_t N>
bool OneOf(const std::string& value, const char* const (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return value == n; });
}

// For optional numbers that must be above zero. The range is tested only when Optional reports a
// value, so a missing key keeps the default from the struct. A rejected number stays in `out`, but
// the failure makes Parse drop the table.
void Positive(DataReader& r, const char* key, float& out, const char* expected) {
    if (r.Optional(key, out, expected) && out <= 0.0f) r.Fail(key, std::string("expected ") + expected);
}

CarWheels ReadWheels(DataReader r) {
    CarWheels w;
    Positive(r, "radius", w.radius, "metres above 0");
    Positive(r, "width", w.width, "metres above 0");
    Positive(r, "track", w.track, "metres above 0");
    r.Require("front", w.front, "metres along z (forward is -z)");
    r.Require("back", w.back, "metres along z");
    Positive(r, "mountHeight", w.mountHeight, "metres above 0");
    Positive(r, "suspensionDistance", w.suspensionDistance, "metres above 0");
    Positive(r, "spring", w.spring, "N/m above 0");
    Positive(r, "damper", w.damper, "N·s/m above 0");
    r.Optional("targetPosition", w.targetPosition, "0..1");
    Positive(r, "grip", w.grip, "a factor above 0");
    Positive(r, "sideGrip", w.sideGrip, "a factor above 0");
    // Zero is allowed here, a wheel that rolls without resistance, so Positive does not fit.
    if (r.Optional("rollResistance", w.rollResistance, "N·m·s/rad, 0 or more") && w.rollResistance < 0.0f) {
        r.Fail("rollResistance", "expected N·m·s/rad, 0 or more");
    }
    // Forward is -z, so the front axle needs the smaller number: -1.3 and 1.3 pass, while equal
    // values fail. This also catches a table written with forward as +z.
    if (w.front >= w.back) r.Fail("front", "must be ahead of (below) back");
    if (w.targetPosition < 0.0f || w.targetPosition > 1.0f) r.Fail("targetPosition", "expected 0..1");
    return w;
}

CarPart ReadPart(DataReader& r) {
    CarPart p;
    // The name is checked only if one was read, so a missing mesh does not bring a second
    // complaint about an unknown one.
    if (r.Require("mesh", p.mesh, "box, wedge, cylinder or sphere") && !OneOf(p.mesh, kMeshes)) {
        r.Fail("mesh", "expected box, wedge, cylinder or sphere, found \"" + p.mesh + "\"");
    }
    r.Require("size", p.size, "[x, y, z] in metres");
    r.Require("position", p.position, "[x, y, z] in metres");
    r.Optional("rotation", p.rotation, "[x, y, z] in degrees");
    if (r.Optional("material", p.material, "paint, glass, trim or chrome") && !OneOf(p.material, kMaterials)) {
        r.Fail("material", "expected paint, glass, trim or chrome, found \"" + p.material + "\"");
    }
    return p;
}

std::vector<glm::vec3> ReadPoints(DataReader& r, const char* key) {
    std::vector<glm::vec3> points;
    // A missing list is not an error here. ReadCar decides what may be empty: head lights may,
    // brake lights may not.
    if (!r.Has(key)) return points;
    const auto& v = r.value()[key];
    if (!v.is_array()) {
        r.Fail(key, "expected a list of [x, y, z]");
        return points;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        glm::vec3 p;
        if (!ReadValue(v[i], p)) {
            // The problem names the exact element, such as "brakeLights[1]", and the loop goes on
            // so that later bad points are reported as well.
            r.Fail(std::string(key) + "[" + std::to_string(i) + "]", "expected [x, y, z]");
            continue;
        }
        points.push_back(p);
    }
    return points;
}

CarSpec ReadCar(DataReader& r) {
    CarSpec c;
    r.Require("id", c.id, "the car type, equal to the entry's place");
    r.Require("name", c.name, "a name");
    r.Optional("kind", c.kind, "what kind of car");
    Positive(r, "mass", c.mass, "kg above 0");
    r.Optional("centerOfMass", c.centerOfMass, "[x, y, z] in the car's frame");
    if (r.Optional("dragAmount", c.dragAmount, "a drag factor, 0 or more") && c.dragAmount < 0) r.Fail("dragAmount", "expected 0 or more");
    Positive(r, "motorForce", c.motorForce, "N·m above 0");
    Positive(r, "steerAngle", c.steerAngle, "degrees above 0");
    DataReader hull = r.Child("hull");
    hull.Require("size", c.hullSize, "[x, y, z] in metres");
    hull.Optional("center", c.hullCenter, "[x, y, z] in metres");
    r.Optional("focus", c.focus, "[x, y, z] in metres");
    r.Optional("followOffset", c.followOffset, "[right, up, forward] in metres in the car's frame");
    c.wheels = ReadWheels(r.Child("wheels"));
    for (DataReader& p : r.Items("parts", true)) c.parts.push_back(ReadPart(p));
    if (c.parts.empty()) r.Fail("parts", "needs at least one body part");
    c.headLights = ReadPoints(r, "headLights");
    c.brakeLights = ReadPoints(r, "brakeLights");
    if (c.brakeLights.empty()) r.Fail("brakeLights", "needs at least one brake light");
    return c;
}

}  // namespace

// Position of "paint" in `slots`, 0 in the default order. If no slot has that name the result is
// slots.size(), one past the last slot.
int CarSpec::paintSlot() const {
    const auto it = std::find(slots.begin(), slots.end(), "paint");
    return static_cast<int>(it - slots.begin());
}

std::vector<CarSpec> CarCatalog::Parse(DataReader& reader) {
    std::vector<CarSpec> cars;
    auto items = reader.Items("cars", true);
    for (std::size_t i = 0; i < items.size(); ++i) {
        CarSpec c = ReadCar(items[i]);
        if (c.id != static_cast<int>(i)) items[i].Fail("id", "must equal the entry's place " + std::to_string(i));
        cars.push_back(std::move(c));
    }
    // The count is checked only when nothing else failed, so a broken file does not add a
    // misleading message about the number of cars.
    if (reader.ok() && static_cast<int>(cars.size()) != kCarCount) {
        reader.Fail("cars", "expected " + std::to_string(kCarCount) + " cars, found " + std::to_string(cars.size()));
    }
    if (!reader.ok()) cars.clear();
    return cars;
}

const std::vector<CarSpec>& CarCatalog::All() {
    // A function-local static is set up once, on first use, even if several threads arrive
    // together. The vector is const and never rebuilt, so pointers from Find stay good for the
    // rest of the run.
    static const std::vector<CarSpec> cars = [] {
        DataReader r = DataReader::Open(kFile);
        auto parsed = Parse(r);
        for (const auto& p : r.problems()) engine::Log::Error("cars: {}", p);
        return parsed;
    }();
    return cars;
}

const CarSpec* CarCatalog::Find(int carType) {
    const auto& cars = All();
    // With an empty table every type ends here, which is how a broken file leads to no cars being
    // built.
    if (carType < 0 || carType >= static_cast<int>(cars.size())) return nullptr;
    return &cars[static_cast<std::size_t>(carType)];
}

}  // namespace starlap
