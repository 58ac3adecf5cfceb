// StaticBatching: merges the scenery under a root that never moves (kerbs, trees, barriers) into
// one renderer per material, so a level of hundreds of small props costs a handful of draw calls
// instead of hundreds; on a software rasteriser each draw call costs as much as a sizeable
// triangle batch. The original renderers are disabled, not destroyed, so game code still finds
// them. Moving parts (coins, the car) must stay out of the root. Batches are cut into square
// cells of the ground plane so the parts out of view, or out of the sun's shadow box, are still
// skipped.
#pragma once

namespace engine {

class GameObject;

class StaticBatching {
public:
    static constexpr float kCellSize = 30.0f;

    // Returns the number of combined renderers made (one per material, shadow setting and cell).
    static int Combine(GameObject& root, float cellSize = kCellSize);
};

}  // namespace engine
