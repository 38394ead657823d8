#pragma once
// The four quizzes of word study, each the quiz frame with its parameters and its end of list:
// pre-test 1 (word to meaning, one try), pre-test 2 (meaning to word, one try), test 1 (word to
// meaning, tries until right, hearts) and test 2 (the word in its sentence, tries, hearts).
#include "QuizPage.h"

namespace vocaStudyPac {

class VocaStudy;

class Pretest1 : public QuizPage {
public:
    static QuizParams params();
    explicit Pretest1(VocaStudy& root);

private:
    void finish() override;
    VocaStudy& root_;
};

class Pretest2 : public QuizPage {
public:
    static QuizParams params();
    explicit Pretest2(VocaStudy& root);

private:
    void finish() override;
    VocaStudy& root_;
};

class Test1 : public QuizPage {
public:
    static QuizParams params();
    explicit Test1(VocaStudy& root);

private:
    void finish() override;
    VocaStudy& root_;
};

class Test2 : public QuizPage {
public:
    static QuizParams params();
    explicit Test2(VocaStudy& root);

private:
    void finish() override;
    VocaStudy& root_;
};

}  // namespace vocaStudyPac
