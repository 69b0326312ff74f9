#pragma once

#include <QString>
#include <QStringList>

namespace board {

// What a program was started with, after its own name: --help (-h), --version, the game's
// --trial, and the map files to open, each a path (relative to the working directory it was
// started in) or a file:// address.
struct CommandLine {
    bool help = false;
    bool version = false;
    // The map is the editor's board tried in the game: the save and the config are kept in the
    // map's folder, and the game takes orders from its standard input.
    bool trial = false;
    QStringList files;  // absolute local paths, in the order given
    QString unknown;    // the first option neither program knows, if any
};

// How a program is used: its name, what it does with a map, and whether it takes --trial.
struct Usage {
    const char* program;
    const char* withAMap;
    bool takesTrial = false;
};

CommandLine readCommandLine(const QStringList& arguments, bool takesTrial = false);

// What --help prints: the usage line, what the program does with a map, and the options.
QString usageText(const Usage& usage);

// Before the application is made, with no display needed: --help prints the usage and
// --version the version on the standard output. Gives the program's exit status for either,
// or -1 when neither was asked for.
int answerHelpOrVersion(int argc, char** argv, const Usage& usage);

// An option the program does not know: said on the standard error with the usage. Gives the
// exit status 2 for it, or -1 when there is none.
int refuseUnknownOption(const CommandLine& line, const Usage& usage);

// The message for the files after the first, which are not opened: empty when there are none.
QString filesNotOpened(const QStringList& files);

}  // namespace board
