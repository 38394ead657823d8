// The beanstalk game: the start of a run (practice or a unit, with the pre-game items) and its
// end, the valley's exchange (GameRoutes.h) with the beanstalk's units, bounds and runs table.
// The game's 20 clouds carry each of a unit's ten words twice; a word the keys cannot spell
// ("ice cream") is still played, solved by the dictionary item or left to fly.
#include "GameRoutes.h"
#include "Rules.h"

namespace service {

namespace {

constexpr size_t kWordsAGame = 10;

bool beanWords(const std::vector<const Word*>& words) { return words.size() == kWordsAGame; }

const game::GameKind kBean{Module::Bean, "bean_runs", beanWords, rules::beanMaxPoint, rules::beanMaxExp, false};

}  // namespace

// "/app/t9d/gNb/gNb_start.html": uIdx, level, unit, useItem ("11|14|16"), uid; the reply as the
// valley's. "/app/t9d/gNb/gNb_end.html": uIdx, level, unit, uid, point, getStar, key, exp.
void registerBeanRoutes(Routes& r) {
  r.add("/app/t9d/gNb/gNb_practiceStart.html", game::practiceStart);
  r.add("/app/t9d/gNb/gNb_start.html", [](Context& c, const Form& f) { return game::start(c, f, kBean); });
  r.add("/app/t9d/gNb/gNb_end.html", [](Context& c, const Form& f) { return game::end(c, f, kBean); });
}

}  // namespace service
