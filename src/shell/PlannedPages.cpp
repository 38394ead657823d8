// The descriptors of the page ids whose folders are not in the app yet (the word-study and
// review modules and the two games) and of their pack checks. The page
// machine routes them today as the home page asks for them; when a folder lands it
// registers its own descriptors with its builders, which replace these, and takes its
// lines out of this file.
#include "PageRegistry.h"
#include "Tamsel.h"

void describePlannedPages(PageRegistry& registry) {
    using Back = PageDescriptor::Back;
    const auto toMain = PageDescriptor::page(Back::GoTo, Tamsel::MAIN_PAGE);

    // Word study and review.
    registry.describe(Tamsel::VOCA_RUNNING, PageDescriptor::run(0.4));
    registry.describe(Tamsel::VOCASTUDY_PAGE, toMain);
    registry.describe(Tamsel::VOCASTUDY_FILECHECK, PageDescriptor::packCheck(Tamsel::VOCA_RUNNING, true));
    registry.describe(Tamsel::VOCAFINALSTUDY_FILECHECK, PageDescriptor::packCheck(Tamsel::VOCAFINAL_RUNNING, true));

    // The valley and beanstalk games.
    registry.describe(Tamsel::VALLEY_FILECHECK, PageDescriptor::packCheck(Tamsel::VALLEY_RUNNING, false));
    registry.describe(Tamsel::BEANSTALK_FILECHECK, PageDescriptor::packCheck(Tamsel::BEAN_RUNNING, false));
}
