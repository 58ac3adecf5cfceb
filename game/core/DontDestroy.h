// Keeps its scene object alive across scene changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace starlap {

class DontDestroy : public engine::Component {
public:
    void Awake() override { engine::GameObject::DontDestroyOnLoad(gameObject()); }
};

}  // namespace starlap
