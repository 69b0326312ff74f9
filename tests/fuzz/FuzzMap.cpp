// The map readers on any bytes. A map that reads is written again and must read back to the
// same cells and count items.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Tell.h"
#include "board/core/Errors.h"
#include "board/core/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    board::Board game;
    try {
        board::ItemReader reader(bytes, QStringLiteral("fuzz.qxm"));
        board::readMap(reader, game);
        fuzz::tell("the game's reader read the map");
    } catch (const board::FileError& error) {
        fuzz::tell(std::string("the game's reader: ") + error.what());
    }
    board::Board editor;
    editor(20, 20) = 7;
    board::MapCountItems counts;
    try {
        board::ItemReader reader(bytes, QStringLiteral("fuzz.qxm"));
        counts = board::readMapKeepingCountText(reader, editor);
    } catch (const board::FileError& error) {
        fuzz::tell(std::string("the editor's reader: ") + error.what());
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
    fuzz::tell("the editor's reader read the map, and it reads back the same");
    return 0;
}
