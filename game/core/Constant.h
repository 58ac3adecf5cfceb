// Scene names and the car paint's material property name.
#pragma once

namespace starlap {

struct Constant {
    static constexpr const char* SCENE_LOADING = "Loading";
    static constexpr const char* SCENE_HOME = "Home";
    static constexpr const char* SCENE_GAMEPLAY = "GamePlay";
    static constexpr const char* _Car_Color = "_Car_Color";
};

enum class GameState : int { MainMenu = 0, GamePlay = 1, Finish = 2 };

}  // namespace starlap
