// A map of any bytes chosen in the game and played for a while: the level start reads,
// paints and places it, then player steps and monster ticks run on it. Nothing may end the
// game (every board access outside the board would), crash or read out of bounds.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "OpenWindows.h"
#include "Tell.h"
#include "board/core/Clocks.h"
#include "board/gui/Services.h"
#include "game/Form1.h"
#include "game/Form2.h"
#include "game/play/Sound.h"

namespace {

class NoBox : public board::MessageBoxService {
  public:
    void show(const QString& text) override { fuzz::tell(text.toStdString()); }
    int ask(const QString&, const QStringList& choices, int) override {
        return static_cast<int>(choices.size()) - 1;
    }
};
class NoEnd : public board::ProgramEnd {
  public:
    void end(int) override {}
};

struct Game {
    QTemporaryDir folder;
    board::ManualClock clock;
    NoBox box;
    board::SeededRandom random{7};
    NoEnd end;
    board::Runtime runtime{{clock, box, random, end}};
    game::SilentSound sound;
    std::unique_ptr<testing_support::GameWindow> form;

    Game() {
        QDir().mkpath(folder.filePath(QStringLiteral("graphix")));
        for (const char* name :
             {"wall.jpg", "start.jpg", "options.jpg", "load.jpg", "map select.jpg", "save.jpg",
              "exit.jpg", "walld.jpg", "level n.jpg"}) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            image.save(folder.filePath(QStringLiteral("graphix/") + QString::fromUtf8(name)),
                       "JPEG");
        }
        QFile config(folder.filePath(QStringLiteral("config.qxc")));
        config.open(QIODevice::WriteOnly);
        config.write(" 3 \r\n 70 \r\n 2 \r\n");
        config.close();
        QDir::setCurrent(folder.path());
        form = std::make_unique<testing_support::GameWindow>(runtime, sound);
        runtime.load([this] { form->Form_Load(); });
        form->Form_Shown();
    }
};

Game* session = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    session = new Game;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QFile map(session->folder.filePath(QStringLiteral("fuzz.qxm")));
    map.open(QIODevice::WriteOnly | QIODevice::Truncate);
    map.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    map.close();
    testing_support::GameWindow& form = *session->form;
    // Chosen as a user chooses it: «выбор карты», the name in the chooser, «показать»; the
    // map-start timer then reads it.
    if (!form.form2Exists() || !form.form2().isVisible()) {
        session->runtime.dispatch([&] { form.Command4_Click(); });
    }
    form.form2().Text1->setText(QStringLiteral("fuzz.qxm"));
    session->runtime.dispatch([&] { form.form2().Command1->click(); });
    session->clock.advance(1);
    // The last bytes steer the player; the bonus is on for odd inputs.
    form.state.heading = static_cast<std::int16_t>(10 + (size > 0 ? data[size - 1] % 4 : 0));
    form.state.bonusActive = size % 2 == 1 ? game::kTrue : game::kFalse;
    form.state.level = 2;
    form.Timer2->setEnabled(true);
    form.Timer3->setEnabled(true);
    session->clock.advance(600);
    form.Timer1->setEnabled(false);
    form.Timer2->setEnabled(false);
    form.Timer3->setEnabled(false);
    form.Timer4->setEnabled(false);
    if (session->runtime.ended()) {
        std::abort();  // a handler failed: the game would have ended
    }
    fuzz::tell("played: the player at " + std::to_string(form.state.playerX) + "," +
               std::to_string(form.state.playerY));
    return 0;
}
