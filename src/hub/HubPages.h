#pragma once
// Registers the builders of the hub's page ids with the page machine: the home page (which
// makes the side menu on its first visit), the gacha, the genie settings and the contact page.
void registerHubPages();
