#pragma once
// The valley game's pages, registered with the page machine: the run page VALLEY_RUNNING
// (the root Valley and its battle page) and the unit chooser VALLEY_PAGE.
void registerValleyPages();
