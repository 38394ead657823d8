#pragma once
// The beanstalk game's pages, registered with the page machine: the run page BEAN_RUNNING
// (the root BeanStalk and its game page).
void registerBeanStalkPages();
