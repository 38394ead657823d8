#pragma once
// The beanstalk's unit chooser (page BEANSTALK_PAGE): the shared chooser with the beanstalk's
// maps, progress rows and level; a tap goes straight to the study-pack check and the run.
#include "miniGame/UnitChooser.h"
#include "shell/Page.h"

namespace beanStalkPac {

class BeanGamePage : public Page {
public:
    explicit BeanGamePage(Tamsel& tamsel);
    ~BeanGamePage() override;
    void end() override;

    miniGame::UnitChooser& chooser() { return chooser_; }

private:
    miniGame::UnitChooser chooser_;
};

}  // namespace beanStalkPac

// Registers BEANSTALK_PAGE with the page machine.
void registerBeanGamePage();
