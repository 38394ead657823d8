// Text from outside (a refusal message, a nickname) laid out in a field: the first two bytes
// choose the width and the wrapping, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzHarness.h"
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
    return 0;
}
