#include "beanStalkPac/BeanStalk.h"

#include "beanStalkPac/EndData.h"
#include "beanStalkPac/StudyData.h"
#include "com/tavrin/LoadingEvent.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;

namespace beanStalkPac {

BeanStalk::BeanStalk(Tamsel& t, std::uint32_t lv, std::uint32_t un)
    : GameRunOf(t,
                {"bean_mc", LoadingEvent::BEANSTALK_NEXT_PAGE, "$snd_beanstalk_bgm", t.beanstalkBgm_volume,
                 Tamsel::BEANSTALK_PAGE},
                lv, un) {
    open(level);
}

BeanStalk::~BeanStalk() { end(); }

void BeanStalk::endExchange() {
    if (studydata) studydata->end();
    if (enddata) enddata->end();
}

}  // namespace beanStalkPac
