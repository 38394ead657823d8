#pragma once
// What a typing game's start and end exchange read and write of its run: the root's
// class-level state and reward lists, the document, and the container where the run's toasts
// and boxes show. The valley and the beanstalk each point it at their own root's fields.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class MovieClip;
}
class Tamsel;

namespace miniGame {

struct ExchangeRun {
    Tamsel* tamsel = nullptr;
    // The root's container; it may be gone by the time a late reply comes.
    const std::shared_ptr<platform::MovieClip>* container = nullptr;
    std::int32_t* level = nullptr;
    std::int32_t* unit = nullptr;
    std::vector<std::uint32_t>* useItem = nullptr;
    std::int32_t* totalScore = nullptr;
    std::int32_t* plusExp = nullptr;
    std::uint32_t* getStar = nullptr;
    bool* isClear = nullptr;
    std::uint32_t* beforeLevel = nullptr;
    std::uint32_t* beforePerExp = nullptr;
    std::uint32_t* nextLevel = nullptr;
    std::uint32_t* nextPerExp = nullptr;
    std::vector<std::uint32_t>* successKind = nullptr;
    std::vector<std::uint32_t>* successNum = nullptr;
    std::vector<std::uint32_t>* failKind = nullptr;
    std::vector<std::uint32_t>* failNum = nullptr;

    platform::MovieClip* shownIn() const { return container ? container->get() : nullptr; }
};

// The exchange's view of a game's root: its class-level state, reward lists and container.
template <class Root>
ExchangeRun exchangeRunOf(Root& root, const std::shared_ptr<platform::MovieClip>& container) {
    return {&root.tamsel,
            &container,
            &Root::level,
            &Root::unit,
            &Root::useItem_ar,
            &Root::totalScore,
            &Root::plusExp,
            &Root::getStar,
            &Root::isClear,
            &Root::beforeLevel,
            &Root::beforePerExp,
            &Root::nextLevel,
            &Root::nextPerExp,
            &root.successRewardKind_ar,
            &root.successRewardNum_ar,
            &root.failRewardKind_ar,
            &root.failRewardNum_ar};
}

}  // namespace miniGame
