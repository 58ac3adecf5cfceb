// Creates a level in the scene from its resource path ("level/level7" reads
// assets/levels/level7.json): the road along the track, rails tagged "fence", the "Start" and
// "Finish" triggers, the finish's fireworks (`LevelEnd`), coins tagged "coin", hazards and a
// kill volume under the level tagged "die", the sea, decorations, the sky, and the bot's route.
#pragma once

#include <string>

namespace engine {
class Transform;
}

namespace starlap {

class Level;
struct LevelFile;

class LevelLoader {
public:
    // The level's root (named "Level"), or null when the file is missing or has problems
    // (each logged with the file and the field).
    static Level* Create(const std::string& resourcePath, engine::Transform* parent = nullptr);
    // Builds an already read level.
    static Level* Build(const LevelFile& level, engine::Transform* parent = nullptr);
};

}  // namespace starlap
