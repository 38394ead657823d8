/*
 * Shows the leading genie during a run and picks its mood from a fixed table. ofLeader copies the
 * leader's record, addChildMc hangs the picture in a clip, and the holder clip's timeline moves it
 * in and out. situation looks up a keyword for the character, switches the picture to that face
 * and returns the line to show. end() takes the picture off its parent and drops it.
 */
#include "VocaStudyGenie.h"

#include <array>

#include "account/Genie_info.h"
#include "platform/MovieClip.h"
#include "shell/Tamsel.h"

namespace vocaStudyPac {

namespace {

// One situation for six characters: column charID - 1 in both arrays. In "great", character 4
// reads face[3], which is 2, while the others get 1. A row written with {} for its lines holds six
// empty views.
struct Row {
    std::string_view kind;
    std::array<int, 6> face;
    std::array<std::string_view, 6> line;  // empty: the situation has no line
};

// Faces: 1 better, 2 good, 3 normal, 4 bad, 5 worse.
const std::array<Row, 13> kRows{{
    {"hope",
     {2, 2, 2, 3, 3, 3},
     {"친구야!\n빨리 시작하자, 파이팅~!!!", "이정도 쯤이야... -.-+\n실력을 보여주자~!!!",
      "조마조마…\n(잘 할 수 있을 거야!)", "자, 준비는 되었지?\n열심히 해보자고~!!!", "음…\n슬슬 시작해 볼까?",
      "임무를 받았으니\nSTART 버튼을 눌러줘~!!"}},
    {"idle", {3, 3, 3, 3, 3, 3}, {}},
    {"good", {2, 2, 2, 2, 2, 2}, {}},
    {"great", {1, 1, 1, 2, 1, 1}, {}},
    {"bad", {5, 4, 5, 4, 5, 4}, {}},
    {"damage", {5, 5, 5, 5, 4, 5}, {}},
    {"worst", {4, 5, 4, 5, 4, 5}, {}},
    {"excellent", {1, 1, 2, 1, 2, 1}, {}},
    {"fail",
     {5, 5, 5, 5, 5, 5},
     {"음…실패라니~!!\n다음엔 잘해보자 친구야.", "이럴수가...\n목표를 달성하지 못했네 ;;;",
      "우왕~ㅜ-ㅜ\n너무 아까워...", "휴...아쉽지만 다음 기회에\n목표를 달성하자.", "으아...화가 난다.\n다시 해보자!",
      "아이고\n임무를 완수하지 못했네~!!"}},
    {"success",
     {1, 1, 1, 1, 1, 1},
     {"헤헤헤~!!!\n내 친구, 실력 좋은데?", "이정도 쯤이야. ^0^\n가뿐하게 성공하지...",
      "너무 잘했어.\n다음에도 부탁해~!!!", "앗싸~!! 목표 달성!\n히히히, 다음에도 잘해 보자구.",
      "Good~!!\n기대를 저버리지 않는군!", "우헤헤~!!\n성공적으로 임무 완료~!!"}},
    {"not",
     {4, 3, 3, 4, 3, 4},
     {"이런... 보물상자가 없었군!", "앗! 오늘의 학습이 아니었네?", "열심히 했으니\n상자 없다고 실망하지 마요...",
      "어? 오늘의 학습이 아니었네...", "복습은 많이 할 수록 좋은거야!", "에구...\n보물상자가 없는 임무였군~!!"}},
    {"perfect",
     {1, 1, 1, 1, 1, 1},
     {"푸하하~!!!\n퍼펙트라니...내 친구 최고야!", "어쩜……^0^\n이렇게 완벽할 줄이야!",
      "최고예요. @-@\n다음에도 부탁해요~!!!", "앗싸~!! 완벽해!\n다음에도 퍼펙트 부탁해~", "Good~!!\n넌 역시 최고야!",
      "우헤헤~!!\n완벽하게 임무 완료~!!"}},
    {"bonus",
     {2, 1, 2, 2, 2, 1},
     {"잘했어 친구야~!!", "아~ 기분 좋다.", "잘 할 줄 알았어요.", "히히히, 보너스 점수 획득! ", "목표 달성이야!",
      "임무완료~!!\n목표달성 보너스 획득~!!"}},
}};

// Exact, case-sensitive match over the whole table; null means an unknown keyword. The pointer
// stays valid, as the table is a constant that lives as long as the program.
const Row* rowOf(std::string_view kind) {
    for (const Row& r : kRows)
        if (r.kind == kind) return &r;
    return nullptr;
}

}  // namespace

// The character is checked before the index is formed, because charID 0 would wrap around on the
// subtraction. Character 2 in "bad" reads face[1] and gets 4; a failed lookup gives 0, which no
// row uses as a face.
int VocaStudyGenie::faceOf(std::string_view kind, std::uint32_t charID) {
    const Row* r = rowOf(kind);
    return r && validCharID(charID) ? r->face[charID - 1] : 0;
}

// An empty string can mean a situation without a line as well as a failed lookup; faceOf tells the
// two apart, as it gives 0 only for the latter.
std::string VocaStudyGenie::lineOf(std::string_view kind, std::uint32_t charID) {
    const Row* r = rowOf(kind);
    return r && validCharID(charID) ? std::string(r->line[charID - 1]) : std::string();
}

VocaStudyGenie::VocaStudyGenie(const Genie& g, std::shared_ptr<platform::MovieClip> holder)
    : Genie(g.seq, g.charID, g.boss, g.basicFace, g.level, g.exp, g.phy, g.mana, g.dex, g.limitLevel),
      p_mc(std::move(holder)) {
    // Must run before the frame is set below; the picture is still tested for null, as in the
    // other methods.
    drawGenie();
    // The run's genie starts on the normal face, whatever face the player chose.
    if (genie_mc) {
        genie_mc->gotoAndStop(3);
        genie_mc->setX(0);
        genie_mc->setY(0);
    }
}

std::shared_ptr<VocaStudyGenie> VocaStudyGenie::ofLeader(std::shared_ptr<platform::MovieClip> holder) {
    const auto& info = Tamsel::genie_info;
    // Rejects a negative or too large index before the list is read: with two genies, index 2
    // gives null. The entry itself may also be null, which the last line covers.
    if (!info || info->bossGenie_idx < 0 || static_cast<std::size_t>(info->bossGenie_idx) >= info->genie_ar.size())
        return nullptr;
    const auto& leader = info->genie_ar[static_cast<std::size_t>(info->bossGenie_idx)];
    return leader ? std::make_shared<VocaStudyGenie>(*leader, std::move(holder)) : nullptr;
}

void VocaStudyGenie::setXY(double x, double y) {
    if (!genie_mc) return;
    genie_mc->setX(x);
    genie_mc->setY(y);
}

void VocaStudyGenie::initGenie() {
    if (p_mc) p_mc->gotoAndStop(1);
}

void VocaStudyGenie::showGenie() {
    if (p_mc) p_mc->gotoAndPlay("show");
}

void VocaStudyGenie::outGenie() {
    if (p_mc) p_mc->gotoAndPlay("out");
}

std::string VocaStudyGenie::situation(std::string_view kind) {
    const int face = faceOf(kind, charID);
    // A failed lookup leaves the current face as it is. A situation without a line, such as
    // "idle", still changes the face and returns "".
    if (face == 0) return "";
    if (genie_mc) genie_mc->gotoAndStop(face);
    return lineOf(kind, charID);
}

void VocaStudyGenie::addChildMc(const std::shared_ptr<platform::MovieClip>& parent) {
    if (!genie_mc || !parent) return;
    // Kept as a weak pointer, so the genie does not hold its parent clip alive.
    genieParent = parent;
    parent->addChild(genie_mc);
}

void VocaStudyGenie::removeChildMc() {
    auto parent = genieParent.lock();
    if (!parent) return;
    // The picture may have been moved to another clip since addChildMc, so it is removed only if
    // this parent still holds it.
    if (genie_mc && genie_mc->parent() == parent.get()) parent->removeChild(genie_mc);
    genieParent.reset();
}

// A null picture marks an ended genie, which makes a second call do nothing. The picture is
// detached first, because removeChildMc needs genie_mc.
void VocaStudyGenie::end() {
    if (!genie_mc) return;
    removeChildMc();
    genie_mc.reset();
}

}  // namespace vocaStudyPac
