#include "game/play/AddressSpace.h"

#include "board/core/Process.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace game {

namespace {

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

// The configuration file the sound server's client would read, as it looks for one: the
// user's, under the XDG folder or the old one, or else the system's.
std::filesystem::path clientConfigFile() {
    if (const char* chosen = std::getenv("PULSE_CLIENTCONFIG")) {
        return chosen;
    }
    std::vector<std::filesystem::path> candidates;
    const char* home = std::getenv("HOME");
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != 0) {
        candidates.emplace_back(std::filesystem::path(config) / "pulse/client.conf");
    } else if (home != nullptr) {
        candidates.emplace_back(std::filesystem::path(home) / ".config/pulse/client.conf");
    }
    if (home != nullptr) {
        candidates.emplace_back(std::filesystem::path(home) / ".pulse/client.conf");
    }
    candidates.emplace_back("/etc/pulse/client.conf");
    const auto found = std::find_if(candidates.begin(), candidates.end(), isFile);
    return found != candidates.end() ? *found : std::filesystem::path();
}

// The file and, after it, the files of its folder of additions ("client.conf.d"), in the order
// of their names, as the client reads them: a later setting overrides an earlier one.
std::string clientConfiguration(const std::filesystem::path& file) {
    if (file.empty()) {
        return {};
    }
    std::string text = fileText(file) + "\n";
    std::vector<std::filesystem::path> additions;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(file.string() + ".d", error)) {
        if (entry.path().extension() == ".conf" && isFile(entry.path())) {
            additions.push_back(entry.path());
        }
    }
    std::sort(additions.begin(), additions.end());
    for (const auto& addition : additions) {
        text += fileText(addition) + "\n";
    }
    return text;
}

}  // namespace

bool shortOfAddressSpace(std::size_t bytes) {
    if (addressSpaceLimit() == 0) {
        return false;
    }
    void* room =
        mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) {
        return true;
    }
    munmap(room, bytes);
    return false;
}

QString addressSpaceTooSmall() {
    const unsigned long long limit = addressSpaceLimit();
    if (limit == 0 || limit >= kLeastAddressSpace) {
        return {};
    }
    return QStringLiteral(
               "Игре не хватает памяти: ей позволено %1 МиБ адресного пространства, "
               "а нужно не меньше %2 МиБ (ulimit -v).")
        .arg(limit >> 20)
        .arg(kLeastAddressSpace >> 20);
}

QString wantOfMemory(const QString& what) {
    return what + QStringLiteral(
                      ": игре не хватает памяти (ей позволено не больше %1 МиБ "
                      "адресного пространства).")
                      .arg(addressSpaceLimit() >> 20);
}

void keepSoundServerClientWithinAddressLimit() {
    if (addressSpaceLimit() == 0) {
        return;
    }
    const std::string text = clientConfiguration(clientConfigFile()) +
                             "# the game, under an address-space limit\n"
                             "enable-shm = no\n"
                             "shm-size-bytes = 4194304\n";
    // A file of the process's own, gone with it: nothing is left in the user's folders.
    const int fd = memfd_create("glutto-pulse-client.conf", MFD_CLOEXEC);
    if (fd < 0) {
        return;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t step = write(fd, text.data() + written, text.size() - written);
        if (step <= 0) {
            close(fd);
            return;
        }
        written += static_cast<std::size_t>(step);
    }
    setenv("PULSE_CLIENTCONFIG", ("/proc/self/fd/" + std::to_string(fd)).c_str(), 1);
}

}  // namespace game
