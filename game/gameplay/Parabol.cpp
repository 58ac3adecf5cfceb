#include "game/gameplay/Parabol.h"

#include "engine/core/Time.h"

#include <cmath>

namespace starlap {

Parabol::Launch Parabol::LaunchFor(float distance, float firingAngleDeg, float g) {
    const float angle = firingAngleDeg * kDegToRad;
    Launch l;
    l.speed = std::sqrt(distance / (std::sin(2.0f * angle) / g));
    l.vx = l.speed * std::cos(angle);
    l.vy = l.speed * std::sin(angle);
    l.duration = distance / l.vx;
    return l;
}

void Parabol::Start() { StartCoroutine(SimulateProjectile()); }

engine::Routine Parabol::SimulateProjectile() {
    const engine::WaitForSeconds atLaunch{kWaitAtLaunch};
    while (Begin && End && Tf) {
        Tf->SetPosition(Begin->position());
        co_await atLaunch;
        if (!Begin || !End || !Tf) break;
        const Launch l = LaunchFor(glm::distance(Tf->position(), End->position()), firingAngle, gravity);
        Tf->LookAt(End->position());
        ++throws_;
        // A throw that cannot fly (no distance, an angle of 0 or 90) has a duration that is
        // zero or not a number; the loop below then does not run and the next throw waits.
        for (float elapsed = 0.0f; elapsed < l.duration && Tf;) {
            const float dt = engine::Time::deltaTime();
            // Forward is -Z in this engine: the throw's "along" axis is the object's forward.
            Tf->Translate(Tf->TransformDirection({0.0f, (l.vy - gravity * elapsed) * dt, -l.vx * dt}));
            elapsed += dt;
            co_await engine::NextFrame{};
        }
    }
}

}  // namespace starlap
