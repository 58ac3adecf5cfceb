// MiniPool<T>: a small reuse pool of copies of one template (a resource path registered with the
// runtime). Spawn hands out the first free copy in creation order and makes a new one only when
// every copy is in use; it returns the copy's T, looked up once when the copy is made.
//
// A copy is free when it is inactive in the hierarchy — switched off by Collect, by anyone
// else, or because an object above it is inactive. A copy destroyed from outside (a scene
// change, say) is dropped from the pool instead of being handed out. Spawn before OnInit has
// named a template is a programming error: it throws std::logic_error.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace starlap {

template <class T>
class MiniPool {
public:
    MiniPool() = default;

    void OnInit(std::string templatePath, engine::Transform* parentNode) {
        template_ = std::move(templatePath);
        parent = parentNode;
    }

    T* Spawn(const glm::vec3& pos, const glm::quat& rot) {
        if (template_.empty()) throw std::logic_error("MiniPool::Spawn needs OnInit to name a template first");
        DropDestroyed();
        engine::GameObject* copy = nullptr;
        for (const auto& go : list) {
            if (!go->activeInHierarchy()) {
                copy = go.Get();
                break;
            }
        }
        if (!copy) copy = Make();
        auto& t = copy->transform();
        // Position and rotation in one step, as the pool's contract says: the world pose is
        // set before the object wakes, so nothing sees it at its old place.
        t.SetPosition(pos);
        t.SetRotation(rot);
        copy->SetActive(true);
        return dict[copy];
    }

    void Collect() {
        for (const auto& go : list) {
            if (go && go->activeSelf()) go->SetActive(false);
        }
    }

    void Release() {
        for (const auto& go : list) {
            if (go) engine::GameObject::Destroy(go.Get());
        }
        list.clear();
        dict.clear();
    }

    const std::string& templatePath() const { return template_; }
    int size() const { return static_cast<int>(list.size()); }

    std::vector<engine::Ref<engine::GameObject>> list;
    std::unordered_map<const engine::GameObject*, T*> dict;
    engine::Ref<engine::Transform> parent;

private:
    engine::GameObject* Make() {
        engine::GameObject* copy = engine::Runtime::Current().Instantiate(template_, parent.Get());
        list.emplace_back(copy);
        dict[copy] = copy->GetComponent<T>();
        return copy;
    }
    void DropDestroyed() {
        auto gone = [](const engine::Ref<engine::GameObject>& go) { return !go || go->IsDestroyPending(); };
        if (std::none_of(list.begin(), list.end(), gone)) return;
        std::unordered_map<const engine::GameObject*, T*> kept;
        for (const auto& go : list) {
            if (!gone(go)) kept[go.Get()] = dict[go.Get()];
        }
        dict = std::move(kept);
        list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
    }

    std::string template_;
};

}  // namespace starlap
