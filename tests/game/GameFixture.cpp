#include "GameFixture.h"
#include "OpenWindows.h"

#include <QFileInfo>

namespace game_testing {

namespace {
class RecordingChannel : public game::SoundChannel {
  public:
    // The log is held by reference, so the sound system that owns it must outlive its channels.
    RecordingChannel(QString name, QStringList& log) : name_(std::move(name)), log_(log) {}
    void setFileName(const QString& path) override {
        // Only the last folder and the file name are logged, so the lines don't depend on where
        // the temporary folder lies.
        log_ << name_ + ": file " + QFileInfo(path).dir().dirName() + "/" +
                    QFileInfo(path).fileName();
    }
    void open() override { log_ << name_ + ": open"; }
    void play() override { log_ << name_ + ": play"; }
    void prev() override { log_ << name_ + ": prev"; }

  private:
    QString name_;
    QStringList& log_;
};
}  // namespace

const std::initializer_list<const char*> kWalledCorridor = {
    "####################", "#Soo...............#", "#######............#", "#..................#",
    "#..................#", "#..................#", "#..................#", "#..................#",
    "#..................#", "#..................#", "#..................#", "#..................#",
    "#..................#", "#..................#", "#..................#", "#..................#",
    "#..................#", "#..................#", "#..................#", "####################",
};

std::unique_ptr<game::SoundChannel> RecordingSound::makeChannel(const QString& name,
                                                                std::function<void()> trackEnded) {
    // A channel made without a callback leaves the stored one in place.
    if (trackEnded) {
        musicEnded = std::move(trackEnded);
    }
    return std::make_unique<RecordingChannel>(name, log);
}

QStringList RecordingSound::played() const {
    QStringList result;
    for (const QString& line : log) {
        if (line.endsWith(u": play") && !line.startsWith(u"MMControl1")) {
            // Six characters are ": play", so "start: play" becomes "start".
            result << line.chopped(6);
        }
    }
    return result;
}

GameTest::GameTest() {
    writeDataDirectory();
    QDir::setCurrent(folder.path());
}

void GameTest::writeDataDirectory() {
    const char* pictures[] = {"wall.jpg", "start.jpg",      "options.jpg",
                              "load.jpg", "map select.jpg", "save.jpg",
                              "exit.jpg", "walld.jpg",      "level n.jpg"};
    QDir().mkpath(folder.file(QStringLiteral("graphix")));
    int shade = 0;
    for (const char* name : pictures) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(QColor(200, shade, 40));
        shade += 25;
        // A folder or a FIFO a test put in its place goes first.
        image.save(folder.clear(QStringLiteral("graphix/") + QString::fromUtf8(name)), "JPEG");
    }
    writeConfig(" 3 \r\n 70 \r\n 2 \r\n");
    writeLevel(QStringLiteral("1.qxm"), kWalledCorridor);
    writeLevel(QStringLiteral("2.qxm"), kWalledCorridor);
    writeLevel(QStringLiteral("3.qxm"), kWalledCorridor);
}

GameTest::~GameTest() {
    // The window goes while its data directory is still the working directory.
    form.reset();
    QDir::setCurrent(previousDirectory);
}

void GameTest::startGame() {
    form = std::make_unique<testing_support::GameWindow>(h.runtime, sound);
    h.runtime.load([this] { form->Form_Load(); });
    // As the start-up does once the first frame is on the screen.
    form->Form_Shown();
}

void GameTest::writeConfig(const std::string& bytes) {
    folder.write(QStringLiteral("config.qxc"), bytes);
}

void GameTest::writeLevel(const QString& name, std::initializer_list<const char*> rows,
                          const char* monsterCount, const char* foodCount) {
    // Whatever a test put in the file's place, a folder or a FIFO, goes first.
    testing_support::writeLevelMap(folder.clear(name), rows, monsterCount, foodCount);
}

int GameTest::finishSlide() {
    int ticks = 0;
    // The limit makes a slide that never stops return 1000 instead of hanging the test.
    while (form->Timer1->enabled() && ticks < 1000) {
        h.clock.advance(1);
        ++ticks;
    }
    return ticks;
}

void GameTest::startLevel() {
    h.runtime.dispatch([this] { form->Command1_Click(); });
    finishSlide();
}

void GameTest::step() {
    h.runtime.dispatch([this] { form->Timer2_Timer(); });
}

}  // namespace game_testing
