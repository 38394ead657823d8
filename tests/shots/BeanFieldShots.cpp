// A picture of a busy beanstalk field made by its own objects through the stand-in page
// (beanstalk_field.png): clouds in passes 1 to 3, a bomb going off, a lightning cloud
// striking, a solved cloud raining, one cloud under a time stop's clock, and the bat, the
// goblin and the witch at work.
#include <gtest/gtest.h>

#include "Shots.h"
#include "beanStalk/FieldFixture.h"

namespace {

namespace rules = beanStalkPac::rules;

struct BeanFieldShots : beantest::FieldTest {};

TEST_F(BeanFieldShots, ABusyField) {
    field->energy = field->fullEnergy = 120;
    const std::int64_t t0 = h.runtime().now();
    auto at = [this, t0](std::int64_t ms) { run(t0 + ms - h.runtime().now()); };
    field->draws = {1, 0, 0, 0, 0};
    field->makeCloud(rules::Bomb, "example", "보기");
    at(6000);
    field->draws = {0, 1, 5, -10, 10, 0};
    field->makeCloud(rules::Lightning, "thunder", "천둥");
    at(8000);
    field->draws = {1, 0, 15, 0};
    field->makeCloud(rules::Normal, "Monday", "월요일");
    field->makeHurdle<beanStalkPac::Bat>();
    at(14000);
    field->draws = {0, -15};
    field->makeCloud(rules::Speed, "o'clock", "정각, ~시");
    at(17000);
    field->makeHurdle<beanStalkPac::Goblin>();
    at(18000);
    field->draws = {1, 10};
    field->makeCloud(rules::Gift, "ice cream", "아이스크림");
    at(20000);
    field->draws = {0, 20};
    field->makeCloud(rules::HintHidden, "Mr.", "~씨, ~님 (남자 어른을 부르는 말)");
    at(20300);
    field->makeHurdle<beanStalkPac::Witch>();
    at(21000);
    field->correctShow(static_cast<std::int32_t>(field->cloud_ar.size()) - 2);  // the gift rains
    at(21600);
    field->cloud_ar.back()->timeStop(true);
    h.frames(2);
    EXPECT_TRUE(h.screenshot(shots::path("beanstalk_field.png")));
}

}  // namespace
