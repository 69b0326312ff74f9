#include "board/core/Paths.h"

namespace board {

QString normalizeSeparators(const QString& path) {
    QString result;
    for (const QChar c : path) {
        const QChar normal = c == u'\\' ? QChar(u'/') : c;
        if (normal == u'/' && result.endsWith(u'/')) {
            continue;
        }
        result += normal;
    }
    return result;
}

QString dataPath(const QString& dataDirectory, const QString& rest) {
    return normalizeSeparators(dataDirectory + rest);
}

}  // namespace board
