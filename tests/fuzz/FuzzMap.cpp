// The map readers on any bytes. A map that reads is written again and must read back to the
// same cells and count items.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/Errors.h"
#include "board/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    board::Board game;
    try {
        board::ItemReader reader(bytes, QStringLiteral("fuzz.qxm"));
        board::readMap(reader, game);
    } catch (const board::FileError&) {
    }
    board::Board editor;
    editor(20, 20) = 7;
    board::MapCountItems counts;
    try {
        board::ItemReader reader(bytes, QStringLiteral("fuzz.qxm"));
        counts = board::readMapKeepingCountText(reader, editor);
    } catch (const board::FileError&) {
        return 0;
    }
    board::ItemReader again(board::mapBytes(editor, counts.monsters, counts.food),
                            QStringLiteral("again.qxm"));
    board::Board reread;
    reread(20, 20) = 7;
    const board::MapCountItems rereadCounts = board::readMapKeepingCountText(again, reread);
    if (!(reread == editor) || rereadCounts.monsters != counts.monsters ||
        rereadCounts.food != counts.food) {
        std::abort();
    }
    return 0;
}
