#pragma once
// Adds the word-study pages to the page machine: the run (page 1) and the chooser (page 14).
void registerVocaStudyPages();
