// The garage screens' template builders, registered in the screen table.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace starlap {

engine::GameObject* BuildMainMenu(engine::Transform* parent);
engine::GameObject* BuildDailyLogin(engine::Transform* parent);

}  // namespace starlap
