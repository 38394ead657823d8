#pragma once
// Registers the builders of the start-up, login, guest entry, consent, first-genie choice,
// registration, service introduction and notice pages with the page machine.
void registerAccountPages();
