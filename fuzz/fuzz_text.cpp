// Text from outside (a refusal message, a nickname) laid out in a field: the first two bytes
// choose the width and the wrapping, the rest is the text. A short text's first line is also
// drawn, run by run, as the renderer asks for it (fonts mixed where an emoji is in it).
#include <cstddef>
#include <cstdint>
#include <string>

#include <SDL.h>

#include "FuzzHarness.h"
#include "platform/FontEngine.h"
#include "platform/TextField.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::harness();
    if (size < 2) return 0;
    auto tf = platform::make<platform::TextField>();
    tf->setWidth(1 + data[0] * 4);
    tf->setWordWrap(data[1] & 1);
    tf->setMultiline(data[1] & 2);
    if (data[1] & 4) tf->setAutoSize(platform::TextField::AutoSize::Left);
    tf->setText(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    tf->numLines();
    tf->textWidth();
    if (size <= 600 && !tf->lines().empty()) {
        for (const auto& run : tf->lines().front().runs) {
            SDL_Surface* picture = platform::FontEngine::instance().renderRun(run.text, run.format, 1 + (data[1] >> 6));
            SDL_FreeSurface(picture);
        }
    }
    return 0;
}
