// TestReadData: a diagnostic component that reads unit tables with CSVReader and writes every
// row to the log. The first asset is a miner table; every further asset is a soldier table.
// A row that lacks one of the columns, or an empty `assets`, is an error at start (the engine
// logs it with the object's name).
#pragma once

#include "engine/core/Component.h"
#include "game/util/CSVReader.h"
#include "game/util/TextAsset.h"

#include <vector>

namespace starlap {

class TestReadData : public engine::Component {
public:
    static constexpr const char* INDEX = "INDEX";
    static constexpr const char* UNIT_ID = "UNIT_ID";
    static constexpr const char* STANDING_GROUP = "STANDING_GROUP";
    static constexpr const char* HP = "HP";
    static constexpr const char* MOVE_SPEED = "MOVE_SPEED";
    static constexpr const char* FIND_TARGET_TYPE = "FIND_TARGET_TYPE";
    static constexpr const char* PRICE = "PRICE";
    static constexpr const char* BODY_SIZE = "BODY_SIZE";
    static constexpr const char* SPACE = "SPACE";
    static constexpr const char* SPAWN_TIME = "SPAWN_TIME";
    static constexpr const char* PRODUCTION = "PRODUCTION";
    static constexpr const char* CAPACITY = "CAPACITY";
    static constexpr const char* MINING_CAPACITY = "MINING_CAPACITY";
    static constexpr const char* DAMAGE = "DAMAGE";
    static constexpr const char* ATTACK_SPEED = "ATTACK_SPEED";
    static constexpr const char* ATTACK_RANGE = "ATTACK_RANGE";
    static constexpr const char* TRIGGER_DAMAGE = "TRIGGER_DAMAGE";
    static constexpr const char* VIEW_RANGE = "VIEW_RANGE";

    std::vector<TextAsset> assets;

    void Start() override;
};

}  // namespace starlap
