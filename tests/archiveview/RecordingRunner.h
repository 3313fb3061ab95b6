#pragma once

#include <functional>
#include <string>
#include <vector>

#include "archive/ArchiverCommand.h"
#include "archiveview/ArchiverRunner.h"

namespace archivetest {

// Takes the place of the application that runs the archivers: it keeps
// the tail of each command ("/c " and the command line, as the application
// hands it to the command interpreter) and runs it through OnRunCommand
// when a test sets one.
class RecordingRunner : public archiveview::ArchiverRunner {
public:
    void RunArchiver(const archive::ArchiverCommand& command) override
    {
        Tails.push_back("/c " + command.Command);
        if (OnRunCommand)
            OnRunCommand(Tails.back());
    }

    std::vector<std::string> Tails;
    std::function<void(const std::string&)> OnRunCommand;
};

}  // namespace archivetest
