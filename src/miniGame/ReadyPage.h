#pragma once
// The ready page of a typing game run (the valley and the beanstalk share it): the run's level
// and unit, the six pre-game items 11 to 16 to pick, the coins the picks not owned will cost,
// the leading genie's favourite snack, and the start button. Nothing is paid here: the start
// request's reply takes the coins, the owned items used and the three snacks. A start with the
// coins and three snacks appends the picked ids, in slot order, to the run's list and moves the
// run on; the snack and coin buttons leave for the gacha, the back button for the page the run
// came from.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Lifetime.h"
#include "shell/PageKit.h"

namespace platform {
class Event;
class MovieClip;
}  // namespace platform
class Tamsel;

namespace miniGame {

// What a game gives its ready page.
struct ReadyGame {
    std::string pageSymbol;  // "$v_gameReady"
    std::uint32_t gnbFrame = 2;  // the top bar's frame
    std::shared_ptr<platform::MovieClip> container;  // the run's container
    std::uint32_t level = 1;
    std::uint32_t unit = 1;
    std::vector<std::uint32_t>* useItem = nullptr;  // the run's list of picked ids
    std::function<void()> moveOn;  // dispatches the run's next-page event
};

class ReadyPage : public platform::Lifetime {
public:
    static constexpr std::uint32_t FIRST_ITEM = 11;
    static constexpr std::uint32_t SLOTS = 6;
    static constexpr std::uint32_t PICKED_FRAME = 12;
    static constexpr std::uint32_t SNACKS_NEEDED = 3;
    // Coins of a pick not owned, by slot (items 11 to 16).
    static constexpr std::array<std::int32_t, SLOTS> PRICE{5000, 5000, 5000, 5000, 10000, 20000};
    static constexpr const char* TEXT_BOTH = "간식과 코인이 부족해요.\n코인을 더 모으고 간식을 뽑아보세요.";
    static constexpr const char* TEXT_COIN = "코인이 부족해요.\n아이템 사용을 취소하세요.";
    static constexpr const char* TEXT_SNACK = "지니의 간식이 부족해요.\n코인으로 부족한 간식을 뽑아보세요.";

    ReadyPage(Tamsel& tamsel, ReadyGame game);
    ~ReadyPage();
    ReadyPage(const ReadyPage&) = delete;
    ReadyPage& operator=(const ReadyPage&) = delete;

    void draw();
    void end();

    std::int32_t needCoin() const { return needCoin_; }
    bool buttonsEnabled() const { return isButtonEnabled_; }
    const std::shared_ptr<platform::MovieClip>& page() const { return page_mc; }

private:
    struct Slot {
        std::shared_ptr<platform::MovieClip> button;
        std::uint32_t haveNum = 0;
        bool picked() const;
    };
    std::shared_ptr<platform::MovieClip> child(const std::string& path) const;
    void drawDigits(const std::string& holder, std::uint32_t places, std::int64_t value, std::uint32_t frameOfZero);
    void onItem(platform::Event& e);
    void onStart(platform::Event& e);
    void onBuy(platform::Event& e);
    void onMenu(platform::Event& e);
    void onBack(platform::Event& e);
    void leave(std::uint32_t page);

    Tamsel& tamsel_;
    ReadyGame game_;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> page_mc;
    std::array<Slot, SLOTS> slots_{};
    std::uint32_t snackID_ = 0;
    std::int32_t needCoin_ = 0;
    bool isButtonEnabled_ = true;
    bool drawn_ = false;
};

}  // namespace miniGame
