// The five cars as data (assets/config/cars.json): how each looks, weighs, pulls and steers.
// BuildCarModel makes one car's scene object; the "GamePlay" scene builds all five with physics
// (only the chosen one is switched on), the showroom builds display models without it.
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace starlap {

class DataReader;

// One block of a car's body: a primitive placed in the car's frame, in one of its materials.
struct CarPart {
    std::string mesh = "box";  // box, wedge, cylinder, sphere
    glm::vec3 size{1.0f};      // box and wedge: x, y, z; cylinder: radius, height, -; sphere: radius
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // degrees
    std::string material = "paint";  // paint, glass, trim, chrome
};

struct CarWheels {
    float radius = 0.35f;              // m
    float width = 0.26f;               // m, of the visible tyre
    float track = 1.6f;                // m between the left and right wheel centres
    float front = -1.3f;               // m along the car's z (forward is -z) of the front axle
    float back = 1.3f;                 // m of the rear axle
    float mountHeight = 0.55f;         // m above the car's origin where the suspension is fixed
    float suspensionDistance = 0.3f;   // m of travel
    float spring = 35000.0f;           // N/m
    float damper = 4500.0f;            // N·s/m
    float targetPosition = 0.5f;       // 0 fully extended .. 1 fully compressed at rest
    float grip = 1.0f;                 // forward and sideways grip, × load
    float sideGrip = 1.0f;
    float rollResistance = 0.25f;      // N·m·s/rad against the wheel's spin: what slows a car with the pedals up
};

struct CarSpec {
    int id = 0;
    std::string name;
    std::string kind;         // what it is, for the README and logs: "hatchback"...
    float mass = 1200.0f;     // kg
    glm::vec3 centerOfMass{0.0f, 0.35f, 0.0f};  // in the car's own frame
    float dragAmount = 0.1f;
    float motorForce = 500.0f;  // N·m per wheel at throttle 1
    float steerAngle = 30.0f;   // degrees at full input
    glm::vec3 hullSize{1.7f, 0.7f, 3.8f};  // solid box the body rests on when the wheels are off
    glm::vec3 hullCenter{0.0f, 0.7f, 0.0f};
    glm::vec3 focus{0.0f, 1.0f, 0.0f};     // what the chase camera looks at; its distances (Tab) are from here
    glm::vec3 followOffset{0.0f, 2.6f, -6.5f};  // where the follow camera rides: right, up, forward in the car's frame
    std::vector<std::string> slots{"paint", "glass", "trim", "chrome"};  // body material slots
    std::vector<CarPart> parts;
    std::vector<glm::vec3> brakeLights;
    std::vector<glm::vec3> headLights;
    CarWheels wheels;

    // Slot of the paint on the body renderer.
    int paintSlot() const;
};

class CarCatalog {
public:
    static constexpr const char* kFile = "config/cars.json";
    static constexpr int kCarCount = 5;

    // The shipped table, read once; a broken file logs every problem and leaves the catalogue
    // empty (the game then builds no cars and says so).
    static const std::vector<CarSpec>& All();
    static const CarSpec* Find(int carType);
    // Reads a table; problems name the file, entry and field.
    static std::vector<CarSpec> Parse(DataReader& reader);
};

// One car under `parent`, named "Car<type>" and tagged "Player", built inactive (the caller
// switches it on). Always: the body renderer (`_render`, paint in slot `indexMatCar` sharing
// the garage's paint material for that car), the visible wheels, brake lights (hidden), the
// "focus" child and a CarController holding them. With physics also: the body, hull collider,
// four wheel colliders, loose tyres, the engine and hazard-light sounds. Null for an unknown type.
engine::GameObject* BuildCarModel(int carType, engine::Transform* parent, bool withPhysics);

}  // namespace starlap
