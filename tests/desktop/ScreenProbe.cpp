// Reads the X screen as a person sees it, for the desktop tests:
//   screen_probe save FILE.png        the whole screen into a picture
//   screen_probe box RRGGBB [X Y W H] the bounding box "x y width height" of every pixel that
//                                     is not that colour, on the screen or in that area
//   screen_probe blocks X Y W H N     how many N by N blocks of the area, from (X, Y), are not
//                                     of one colour
//   screen_probe colour X Y           the colour of a pixel, as RRGGBB
//   screen_probe row X Y STEP N       the colours of N pixels from (X, Y), STEP apart to the
//                                     right, on one line
//   screen_probe below RRGGBB X Y     the first y from Y down at which (X, y) is that colour,
//                                     or -1
//   screen_probe window ID FILE       one window's own pixels, without its frame, into a picture
//   screen_probe differs ID FILE      how many of a window's own pixels differ from a picture
//                                     of it saved before
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QImage screenPicture() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

QImage windowPicture(WId window) {
    return QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(
        QImage::Format_RGB32);
}

int usage() {
    std::fprintf(
        stderr,
        "usage: screen_probe save FILE | box RRGGBB [X Y W H] | blocks X Y W H N | "
        "colour X Y | row X Y STEP N | below RRGGBB X Y | window ID FILE | differs ID FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        return usage();
    }
    const std::string what = argv[1];
    const QImage shown = screenPicture();
    if (what == "save" && argc == 3) {
        return shown.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (what == "box" && (argc == 3 || argc == 7)) {
        const QRgb colour = 0xff000000u | static_cast<QRgb>(std::strtoul(argv[2], nullptr, 16));
        const QRect area = argc == 7 ? QRect(std::atoi(argv[3]), std::atoi(argv[4]),
                                             std::atoi(argv[5]), std::atoi(argv[6]))
                                           .intersected(shown.rect())
                                     : shown.rect();
        int left = shown.width(), top = shown.height(), right = -1, bottom = -1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (shown.pixel(x, y) != colour) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
        return 0;
    }
    if (what == "blocks" && argc == 7) {
        const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]), w = std::atoi(argv[4]),
                  h = std::atoi(argv[5]), n = std::atoi(argv[6]);
        int mixed = 0;
        for (int by = y0; by + n <= y0 + h; by += n) {
            for (int bx = x0; bx + n <= x0 + w; bx += n) {
                const QRgb first = shown.pixel(bx, by);
                bool same = true;
                for (int y = by; y < by + n && same; ++y) {
                    for (int x = bx; x < bx + n && same; ++x) {
                        same = shown.pixel(x, y) == first;
                    }
                }
                mixed += same ? 0 : 1;
            }
        }
        std::printf("%d\n", mixed);
        return 0;
    }
    if (what == "colour" && argc == 4) {
        std::printf("%06x\n", shown.pixel(std::atoi(argv[2]), std::atoi(argv[3])) & 0xffffffu);
        return 0;
    }
    if (what == "row" && argc == 6) {
        const int x0 = std::atoi(argv[2]), y = std::atoi(argv[3]), step = std::atoi(argv[4]),
                  n = std::atoi(argv[5]);
        for (int i = 0; i < n; ++i) {
            std::printf("%s%06x", i == 0 ? "" : " ", shown.pixel(x0 + i * step, y) & 0xffffffu);
        }
        std::printf("\n");
        return 0;
    }
    if (what == "below" && argc == 5) {
        const QRgb colour = 0xff000000u | static_cast<QRgb>(std::strtoul(argv[2], nullptr, 16));
        const int x = std::atoi(argv[3]);
        int found = -1;
        for (int y = std::atoi(argv[4]); y < shown.height() && found < 0; ++y) {
            found = shown.pixel(x, y) == colour ? y : -1;
        }
        std::printf("%d\n", found);
        return 0;
    }
    if ((what == "window" || what == "differs") && argc == 4) {
        const QImage window = windowPicture(std::strtoul(argv[2], nullptr, 0));
        const QString file = QString::fromLocal8Bit(argv[3]);
        if (what == "window") {
            return window.save(file) ? 0 : 1;
        }
        const QImage saved = QImage(file).convertToFormat(QImage::Format_RGB32);
        int differing = saved.size() == window.size() ? 0 : -1;
        for (int y = 0; y < window.height() && differing >= 0; ++y) {
            for (int x = 0; x < window.width(); ++x) {
                differing += window.pixel(x, y) != saved.pixel(x, y) ? 1 : 0;
            }
        }
        std::printf("%d\n", differing);
        return 0;
    }
    return usage();
}
