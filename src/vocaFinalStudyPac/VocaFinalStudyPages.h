#pragma once
// The review's pages, registered from their folder.
void registerVocaFinalStudyPages();
