// The "Loading" scene: the loading screen and every manager that lives for the whole run.
#pragma once

namespace starlap {

void BuildLoadingScene();

}  // namespace starlap
