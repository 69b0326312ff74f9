// The item reader on any bytes: each item is taken as text, a 16-bit integer or a single, as
// the first byte of the input says. Errors are reports to the user, never crashes.
#include <cstdint>
#include <string>

#include "Tell.h"
#include "board/core/Errors.h"
#include "board/core/Items.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t plan = data[0];
    board::ItemReader reader(std::string(reinterpret_cast<const char*>(data) + 1, size - 1),
                             QStringLiteral("fuzz.qxm"));
    try {
        for (int i = 0; i < 512; ++i) {
            switch ((plan >> (2 * (i % 4))) & 3) {
                case 0:
                    reader.nextText();
                    break;
                case 1:
                    reader.nextInt16();
                    break;
                default:
                    reader.nextSingle();
                    break;
            }
        }
        fuzz::tell("read 512 items");
    } catch (const board::FileError& error) {
        fuzz::tell(error.what());
    }
    return 0;
}
