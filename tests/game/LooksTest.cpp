// What the player sees, pixel for pixel: the game's own built-in pictures and its windows,
// compared with pictures in tests/fixtures that were checked by eye.
#include <QPainter>
#include <QTest>

#include "GameFixture.h"
#include "game/Art.h"

namespace {

using game_testing::GameTest;

// The pictures laid side by side on one sheet, each at its top-left corner in a row.
QImage sheetOf(const std::vector<std::vector<QPixmap>>& rows) {
    int width = 0, height = 0;
    for (const auto& row : rows) {
        int rowWidth = 0, rowHeight = 0;
        for (const QPixmap& picture : row) {
            rowWidth += picture.width() + 2;
            rowHeight = std::max(rowHeight, picture.height());
        }
        width = std::max(width, rowWidth);
        height += rowHeight + 2;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(Qt::magenta);
    QPainter painter(&sheet);
    int y = 0;
    for (const auto& row : rows) {
        int x = 0, rowHeight = 0;
        for (const QPixmap& picture : row) {
            painter.drawPixmap(x, y, picture);
            x += picture.width() + 2;
            rowHeight = std::max(rowHeight, picture.height());
        }
        y += rowHeight + 2;
    }
    return sheet;
}

TEST(GameArt, TheBuiltInPicturesMatchTheCheckedSheet) {
    const QSize cursor(32, 32);
    const QImage sheet = sheetOf({
        {game::playerFirstSprite(), game::playerSprite(game::Facing::up),
         game::playerSprite(game::Facing::down), game::playerSprite(game::Facing::left),
         game::playerSprite(game::Facing::right), game::markerPicture(),
         game::windowCursor().pixmap(), game::boardCursor().pixmap(),
         game::windowIcon().pixmap(cursor)},
        {game::gradePicture(1), game::gradePicture(2), game::gradePicture(3)},
        {game::chooserFace(QStringLiteral("показать"), QColor(255, 255, 192), QSize(181, 37)),
         game::chooserFace(QStringLiteral("играть"), QColor(255, 224, 192), QSize(181, 37))},
    });
    testing_support::expectMatchesFixture(sheet, QStringLiteral("game-art"));
}

// A click lands where the pointer points: the window pointer's hot spot is the tip of its arrow,
// on the top row of its ink, and the board pointer's is the centre of its ring.
TEST(GameArt, EachPointerClicksWhereItPoints) {
    const auto inkedBounds = [](const QImage& image) {
        QRect bounds;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) > 128) {
                    bounds |= QRect(x, y, 1, 1);
                }
            }
        }
        return bounds;
    };
    const QCursor window = game::windowCursor();
    const QImage arrow = window.pixmap().toImage();
    const QRect arrowInk = inkedBounds(arrow);
    // The outline's antialiased edge spills a pixel to the left of the tip.
    EXPECT_EQ(window.hotSpot().y(), arrowInk.top());
    EXPECT_LE(std::abs(window.hotSpot().x() - arrowInk.left()), 1);
    EXPECT_GT(qAlpha(arrow.pixel(window.hotSpot())), 128);

    const QCursor board = game::boardCursor();
    const QRect ringInk = inkedBounds(board.pixmap().toImage());
    EXPECT_LE(std::abs(board.hotSpot().x() - (ringInk.left() + ringInk.right()) / 2.0), 0.5);
    EXPECT_LE(std::abs(board.hotSpot().y() - (ringInk.top() + ringInk.bottom()) / 2.0), 0.5);
}

// The game's own pointers: the arrow over each of its windows, the ring over the board.
TEST_F(GameTest, EachWindowShowsTheGamesPointer) {
    startGame();
    const auto pointer = [](const QCursor& cursor) {
        return std::pair(cursor.pixmap().toImage(), cursor.hotSpot());
    };
    const auto arrow = pointer(game::windowCursor());
    const struct {
        const char* what;
        QWidget* window;
        std::pair<QImage, QPoint> shown;
    } cases[] = {
        {"game", form.get(), arrow},
        {"chooser", &form->form2(), arrow},
        {"options", &form->form3(), arrow},
        {"board", form->Picture3, pointer(game::boardCursor())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(pointer(c.window->cursor()) == c.shown);
    }
}

// The windows as the player meets them: the menu, the board in play with the counter strip,
// and the options window.
TEST_F(GameTest, TheWindowsLookAsChecked) {
    startGame();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    testing_support::expectMatchesFixture(form->grab().toImage(), QStringLiteral("game-menu"));
    startLevel();
    state().heading = game::kRight;
    step();
    h.runtime.dispatch([&] { form->Command5_Click(); });  // the level label stays empty
    testing_support::expectMatchesFixture(form->grab().toImage(), QStringLiteral("game-play"));
    h.runtime.dispatch([&] { form->Command2_Click(); });
    game::Form3& options = form->form3();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    testing_support::expectMatchesFixture(options.grab().toImage(), QStringLiteral("game-options"));
    h.runtime.dispatch([&] { options.Command1->click(); });
    h.runtime.dispatch([&] { form->Command4_Click(); });
    testing_support::expectMatchesFixture(testing_support::chooserWithoutLists(form->form2()),
                                          QStringLiteral("game-chooser"));
}

// The level label as the menu shows the next level: its face, its size and its place in the
// box, as checked by eye.
TEST_F(GameTest, TheLevelLabelLooksAsChecked) {
    writeLevel(QStringLiteral("1.qxm"), {"So"});
    startGame();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    startLevel();
    state().heading = game::kRight;
    step();  // the last food: the menu comes back with the next level
    finishSlide();
    ASSERT_EQ(form->number->text(), QStringLiteral("2"));
    testing_support::expectMatchesFixture(form->number->grab().toImage(),
                                          QStringLiteral("game-level-2"));
}

}  // namespace
