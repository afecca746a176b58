// Any bytes as the save file: the reader refuses with a reason or gives contents, and never crashes.
#include "engine/save/SaveFileReader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool silenced = (SilenceLog(), true);
    (void)silenced;
    std::string reason;
    const auto contents = engine::SaveFileReader::Read(AsText(data, size), reason);
    if (!contents && reason.empty()) {
        __builtin_trap(); // a refusal always says why
    }
    return 0;
}
