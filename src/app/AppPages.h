#pragma once
// Every folder of the app registers the pages it builds (their builders and descriptors):
// the one list of those folders, for the app and for the tests that run the whole page
// machine. A new folder adds its registration here.
void registerAppPages();
